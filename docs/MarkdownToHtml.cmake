# One Markdown page to a standalone HTML page: cmark's output in a UTF-8 document, links to the
# other pages pointing at their HTML. Usage: cmake -DCMARK=... -DIN=page.md -DOUT=page.html -P ...
execute_process(COMMAND ${CMARK} --unsafe ${IN} OUTPUT_VARIABLE body RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmark failed on ${IN}")
endif()
string(REGEX REPLACE "href=\"([a-z-]+)\\.md" "href=\"\\1.html" body "${body}")
get_filename_component(name ${IN} NAME_WE)
file(WRITE ${OUT} "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>QVRPro: ${name}</title>
<style>body{font-family:sans-serif;max-width:60em;margin:2em auto;line-height:1.45}
table{border-collapse:collapse}td,th{border:1px solid #bbb;padding:.2em .5em}
pre{background:#f4f4f4;padding:.5em;overflow-x:auto}</style></head><body>\n${body}</body></html>\n")

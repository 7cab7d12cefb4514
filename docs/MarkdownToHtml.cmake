# One Markdown page to a standalone HTML page: cmark's output in a UTF-8 document, links to the
# other pages pointing at their HTML. Usage: cmake -DCMARK=... [-DCMARK_EXTENSION=table] -DIN=page.md -DOUT=page.html -P ...
cmake_policy(VERSION 3.25)
# CMARK_EXTENSION (cmark-gfm only): an extension to turn on, such as "table".
set(extension)
if(CMARK_EXTENSION)
  set(extension -e ${CMARK_EXTENSION})
endif()
execute_process(COMMAND ${CMARK} ${extension} --unsafe ${IN} OUTPUT_VARIABLE body RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmark failed on ${IN}")
endif()
string(REGEX REPLACE "href=\"([a-z-]+)\\.md" "href=\"\\1.html" body "${body}")

# Each heading gets the id that the pages' own links use ("## 7.1 Serial ports" -> #71-serial-ports):
# the heading's text in lower case, punctuation dropped, spaces as hyphens, "-1", "-2" on repeats.
set(done "")
set(rest "${body}")
set(used_ids "")
while(rest MATCHES "<h([1-6])>([^\n]*)</h[1-6]>")
  set(heading "${CMAKE_MATCH_0}")
  set(level "${CMAKE_MATCH_1}")
  string(REGEX REPLACE "<[^>]*>" "" slug "${CMAKE_MATCH_2}")
  string(REGEX REPLACE "&[a-z]+;" "" slug "${slug}")
  string(TOLOWER "${slug}" slug)
  string(REGEX REPLACE "[^a-z0-9 _-]" "" slug "${slug}")
  string(REPLACE " " "-" slug "${slug}")
  set(id "${slug}")
  set(n 0)
  while("${id}" IN_LIST used_ids)
    math(EXPR n "${n} + 1")
    set(id "${slug}-${n}")
  endwhile()
  list(APPEND used_ids "${id}")
  string(FIND "${rest}" "${heading}" at)
  string(SUBSTRING "${rest}" 0 ${at} before)
  string(LENGTH "${heading}" length)
  math(EXPR after "${at} + ${length}")
  string(SUBSTRING "${rest}" ${after} -1 rest)
  string(REPLACE "<h${level}>" "<h${level} id=\"${id}\">" heading "${heading}")
  string(APPEND done "${before}${heading}")
endwhile()
set(body "${done}${rest}")
get_filename_component(name ${IN} NAME_WE)
file(WRITE ${OUT} "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>QVRPro: ${name}</title>
<style>body{font-family:sans-serif;max-width:60em;margin:2em auto;line-height:1.45}
table{border-collapse:collapse}td,th{border:1px solid #bbb;padding:.2em .5em}
pre{background:#f4f4f4;padding:.5em;overflow-x:auto}</style></head><body>\n${body}</body></html>\n")

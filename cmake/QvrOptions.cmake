# One INTERFACE target carries the language level and the warnings for every target of ours.
add_library(qvr_options INTERFACE)
target_compile_features(qvr_options INTERFACE cxx_std_20)
target_compile_options(qvr_options INTERFACE -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual)
# tools/build.sh (which CI and every helper script build with) turns warnings into errors; a
# person building by hand sees them as warnings and keeps going.
option(QVR_WERROR "Treat compiler warnings as errors" OFF)
if(QVR_WERROR)
  target_compile_options(qvr_options INTERFACE -Werror)
endif()
target_include_directories(qvr_options INTERFACE ${PROJECT_SOURCE_DIR})
if(QVR_SANITIZE)
  target_compile_options(qvr_options INTERFACE -fsanitize=${QVR_SANITIZE} -fno-omit-frame-pointer)
  target_link_options(qvr_options INTERFACE -fsanitize=${QVR_SANITIZE})
endif()
set(CMAKE_CXX_EXTENSIONS OFF)
if(QVR_FUZZ)
  # Coverage for the fuzzer in every library of ours, not only in the fuzz target itself.
  target_compile_options(qvr_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

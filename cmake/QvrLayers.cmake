# The layer table (tools/layers.txt) read once: which folder builds which target and which
# folders it may use. The include check reads the same file, so a folder's link line and the
# includes it is allowed are one decision.
#
#   QVR_LAYER_FOLDERS            the folders in table order (lowest first)
#   QVR_LAYER_TARGET_<key>       the folder's target ("-" when it has none)
#   QVR_LAYER_USES_<key>         the folders (and "Qt", "*") it uses directly
# where <key> is the folder with "/" and "*" made into "_" (drivers/common -> drivers_common).

function(qvr_layer_key var folder)
  string(REGEX REPLACE "[/*]" "_" key "${folder}")
  set(${var} ${key} PARENT_SCOPE)
endfunction()

file(STRINGS ${PROJECT_SOURCE_DIR}/tools/layers.txt _qvr_layer_lines)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/layers.txt)
set(QVR_LAYER_FOLDERS)
foreach(line IN LISTS _qvr_layer_lines)
  string(REGEX REPLACE "#.*" "" line "${line}")
  string(STRIP "${line}" line)
  if(line STREQUAL "")
    continue()
  endif()
  string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
  list(POP_FRONT fields folder target)
  list(REMOVE_ITEM fields "-")
  qvr_layer_key(key ${folder})
  list(APPEND QVR_LAYER_FOLDERS ${folder})
  set(QVR_LAYER_TARGET_${key} ${target})
  set(QVR_LAYER_USES_${key} ${fields})
endforeach()

# The folders to add to the build, in table order: each listed folder with a CMakeLists.txt
# (or else its parent folder's, once), and for "drivers/*" every such folder under drivers/
# that has no row of its own.
function(qvr_layer_build_folders var)
  set(result)
  foreach(folder IN LISTS QVR_LAYER_FOLDERS)
    get_filename_component(parent ${folder} DIRECTORY)
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${folder}/CMakeLists.txt AND parent
       AND EXISTS ${PROJECT_SOURCE_DIR}/${parent}/CMakeLists.txt)
      if(NOT parent IN_LIST result)
        list(APPEND result ${parent})
      endif()
    elseif(folder STREQUAL "drivers/*")
      file(GLOB subdirs LIST_DIRECTORIES true ${PROJECT_SOURCE_DIR}/drivers/*)
      foreach(dir IN LISTS subdirs)
        file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
        if(NOT rel IN_LIST QVR_LAYER_FOLDERS AND EXISTS ${dir}/CMakeLists.txt)
          list(APPEND result ${rel})
        endif()
      endforeach()
    elseif(EXISTS ${PROJECT_SOURCE_DIR}/${folder}/CMakeLists.txt)
      list(APPEND result ${folder})
    endif()
  endforeach()
  set(${var} ${result} PARENT_SCOPE)
endfunction()

# qvr_link_layer(<target> <folder>): links <target> to the targets of the folders that
# <folder> uses. A used folder that builds no layer library is an error, named at configure
# time; Qt is linked by the folder itself, which knows which Qt modules it needs. A used layer
# may be defined after the user (drivers/ is built before help/), so that its target exists is
# checked once the whole tree is configured.
function(qvr_link_layer target folder)
  qvr_layer_key(key ${folder})
  if(NOT DEFINED QVR_LAYER_TARGET_${key})
    message(FATAL_ERROR "${folder} (linking ${target}) has no row in tools/layers.txt")
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(scope INTERFACE)
  elseif(type STREQUAL "STATIC_LIBRARY")
    set(scope PUBLIC)
  else()
    set(scope PRIVATE) # programs and shared libraries keep what they link to themselves
  endif()
  foreach(used IN LISTS QVR_LAYER_USES_${key})
    if(used STREQUAL "Qt" OR used STREQUAL "*")
      continue()
    endif()
    qvr_layer_key(used_key ${used})
    set(used_target ${QVR_LAYER_TARGET_${used_key}})
    if(NOT used_target OR used_target STREQUAL "-")
      message(FATAL_ERROR "${folder} uses ${used} (tools/layers.txt), which builds no layer library "
                          "for ${target} to link")
    endif()
    target_link_libraries(${target} ${scope} ${used_target})
    # A deferred call reads its arguments when it runs: they are written into it here.
    cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL \
      _qvr_require_layer_target [[${used_target}]] [[${used}]] [[${target}]])")
  endforeach()
endfunction()

function(_qvr_require_layer_target used_target used target)
  if(NOT TARGET ${used_target})
    message(FATAL_ERROR "${target} links ${used_target}, the layer library of ${used} in "
                        "tools/layers.txt, but no CMakeLists.txt of the tree defines that target")
  endif()
endfunction()

# qvr_layer_library(<folder> <STATIC|SHARED>): the folder's layer library under the name the
# table gives it, with the common options and the links the table allows.
function(qvr_layer_library folder kind)
  qvr_layer_key(key ${folder})
  set(target ${QVR_LAYER_TARGET_${key}})
  qvr_add_library(${target} ${kind} ${folder})
  target_link_libraries(${target} ${${target}_SCOPE} qvr_options)
  qvr_link_layer(${target} ${folder})
endfunction()

# qvr_hidden_symbols(<target>): only what the sources mark for export leaves the library.
function(qvr_hidden_symbols target)
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# qvr_shared_library_rules(<target> <soversion>): a shared library of ours exports only what
# its sources mark, carries a SOVERSION, and must resolve every symbol when it is linked
# (so it is known to build on its own, not only inside the programs that use it).
function(qvr_shared_library_rules target soversion)
  qvr_hidden_symbols(${target})
  set_target_properties(${target} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${soversion})
  if(NOT QVR_SANITIZE AND NOT QVR_FUZZ)
    # Sanitizer runtimes are linked into the programs, not into the libraries.
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()

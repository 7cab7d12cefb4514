# qvr_glob_sources(<var> <dir>...): the .cpp files of the given source folders.
# Folders are the unit of ownership here; a file added to a folder joins its target.
function(qvr_glob_sources var)
  set(result)
  foreach(dir ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND result ${found})
  endforeach()
  set(${var} ${result} PARENT_SCOPE)
endfunction()

# qvr_add_library(<name> <SHARED|STATIC> <dir>...): a library of the folders' sources;
# while a folder has no sources yet it is an empty INTERFACE target so that links still resolve.
function(qvr_add_library name kind)
  qvr_glob_sources(sources ${ARGN})
  if(sources)
    add_library(${name} ${kind} ${sources})
    set(${name}_SCOPE PUBLIC PARENT_SCOPE)
  else()
    add_library(${name} INTERFACE)
    set(${name}_SCOPE INTERFACE PARENT_SCOPE)
  endif()
endfunction()

# ardeno_add_sources(<target> [EXCLUDE name.cpp ...])
# Adds every .cpp/.c of the calling folder to <target>. New files need no
# edit of any CMakeLists.txt; re-run cmake after adding one.
function(ardeno_add_sources target)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  foreach(ex ${ARG_EXCLUDE})
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
  endforeach()
  if(srcs)
    target_sources(${target} PRIVATE ${srcs})
  endif()
endfunction()

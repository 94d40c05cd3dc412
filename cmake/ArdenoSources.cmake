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

# ardeno_floor_library(<folder> [LIBRARY <target>] [LINK lib...] [PRIVATE lib...])
# Puts the sources of the calling folder into the static library of its
# floor, ardeno_<folder> unless LIBRARY names another (folders that call each
# other share one), made on first use. LINK names the system libraries the
# folder's code calls, PRIVATE those whose compile options stay inside it.
# A folder without sources makes no library. The libraries of the folders
# below it are linked by ardeno_link_floors, from the floor table.
function(ardeno_floor_library folder)
  cmake_parse_arguments(ARG "" "LIBRARY" "LINK;PRIVATE" ${ARGN})
  set(lib ardeno_${folder})
  if(ARG_LIBRARY)
    set(lib ${ARG_LIBRARY})
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(NOT srcs)
    return()
  endif()
  if(NOT TARGET ${lib})
    add_library(${lib} STATIC)
    target_include_directories(${lib} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  endif()
  target_sources(${lib} PRIVATE ${srcs})
  if(ARG_LINK)
    target_link_libraries(${lib} PUBLIC ${ARG_LINK})
  endif()
  if(ARG_PRIVATE)
    target_link_libraries(${lib} PRIVATE ${ARG_PRIVATE})
  endif()
  ardeno_floor_target(${folder} ${lib})
endfunction()

# ardeno_floor_target(<folder> <target>): <target> holds the folder's code
# (a floor library, or a program's variant).
function(ardeno_floor_target folder target)
  set_property(GLOBAL PROPERTY ARDENO_FLOOR_TARGET_${folder} ${target})
endfunction()

# ardeno_link_floors(<table>): every folder's target links the targets of
# the folders the table lets it include, so a library only ever links the
# floors below it and the link order follows the floors. Folders without a
# target (no sources yet) are left out.
function(ardeno_link_floors table)
  file(STRINGS ${table} lines REGEX "^[a-z0-9_]+:")
  foreach(line ${lines})
    string(REGEX MATCH "^([a-z0-9_]+):(.*)$" _ "${line}")
    set(folder ${CMAKE_MATCH_1})
    string(REGEX MATCHALL "[a-z0-9_]+" below "${CMAKE_MATCH_2}")
    get_property(target GLOBAL PROPERTY ARDENO_FLOOR_TARGET_${folder})
    if(NOT target)
      continue()
    endif()
    foreach(dep ${below})
      get_property(dep_target GLOBAL PROPERTY ARDENO_FLOOR_TARGET_${dep})
      if(dep_target AND NOT dep_target STREQUAL target)
        target_link_libraries(${target} PUBLIC ${dep_target})
      endif()
    endforeach()
  endforeach()
endfunction()

# ardeno_precompile_standard_headers(<host> <target>...): most of the
# parsing of a source file of ours is the standard library's headers. They
# are compiled once, for <host>, and the other targets, whose compile
# options are the same, reuse that (GCC and Clang refuse a precompiled
# header made with other options; -Winvalid-pch says so). Only standard
# headers: what a file may include of ours stays as the floor table says.
set(ARDENO_STANDARD_HEADERS
  <algorithm> <charconv> <cmath> <cstdint> <cstdio> <cstdlib> <cstring>
  <memory> <string> <string_view> <utility> <vector>)
function(ardeno_precompile_standard_headers host)
  set(headers)
  foreach(h ${ARDENO_STANDARD_HEADERS})
    list(APPEND headers "$<$<COMPILE_LANGUAGE:CXX>:${h}>")
  endforeach()
  target_precompile_headers(${host} PRIVATE ${headers})
  foreach(t ${ARGN})
    target_precompile_headers(${t} REUSE_FROM ${host})
  endforeach()
endfunction()

# Run after a test program is built (cmake -P): lists its cases on shared
# screens (instantiated as SharedScreen/..., named by their screen,
# "<manager>_<size>") and writes a CTest file that runs the cases of each
# screen in a few processes, each part's cases sharing its Xvfb and window
# manager (tests/app/shared_screen.h). Every other case of the program is run by
# CTest alone, as gtest_discover_tests lists it.
#
# Variables: PROGRAM (the test program), NAME (its target name), OUT (the
# CTest file written), WORKDIR, LABELS, ENVIRONMENT.
cmake_minimum_required(VERSION 3.20)

execute_process(COMMAND "${PROGRAM}" --gtest_list_tests "--gtest_filter=SharedScreen/*"
  WORKING_DIRECTORY "${WORKDIR}" OUTPUT_VARIABLE listed RESULT_VARIABLE result TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${result}):\n${listed}")
endif()

# "SharedScreen/Suite." lines, then "  Case/<screen>  # GetParam() = ..."
# lines under each: the cases of each screen, by their full names.
string(REPLACE ";" "\\;" listed "${listed}")
string(REPLACE "\n" ";" lines "${listed}")
set(screens "")
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^(SharedScreen/[A-Za-z0-9_]+)\\.")
    set(suite "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^  ([^ #]+/([A-Za-z0-9_]+))( |$)")
    set(screen "${CMAKE_MATCH_2}")
    if(NOT DEFINED cases_${screen})
      set(cases_${screen} "")
      list(APPEND screens "${screen}")
    endif()
    list(APPEND cases_${screen} "${suite}.${CMAKE_MATCH_1}")
  endif()
endforeach()

# A screen's cases run one after another in a process of their own, a
# few at a time: each part starts the screen and its manager once, and no
# part runs as long as a minute.
set(part_size 8)
set(script "")
foreach(screen IN LISTS screens)
  list(LENGTH cases_${screen} count)
  set(part 0)
  set(first 0)
  while(first LESS count)
    math(EXPR part "${part} + 1")
    math(EXPR last "${first} + ${part_size} - 1")
    if(last GREATER_EQUAL count)
      math(EXPR last "${count} - 1")
    endif()
    set(filter "")
    set(n 0)
    foreach(i RANGE ${first} ${last})
      list(GET cases_${screen} ${i} case)
      if(filter STREQUAL "")
        set(filter "${case}")
      else()
        string(APPEND filter ":${case}")
      endif()
      math(EXPR n "${n} + 1")
    endforeach()
    set(test "${NAME}:SharedScreen/${screen}/${part}")
    # As long as a case alone may take, and half a minute more for each.
    math(EXPR timeout "300 + 30 * ${n}")
    # The longest first: a part's cases run one after another.
    math(EXPR cost "${n} * 4")
    string(APPEND script
      "add_test([==[${test}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${filter}]==])\n"
      "set_tests_properties([==[${test}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKDIR}]==]"
      " TIMEOUT ${timeout} COST ${cost} LABELS [==[${LABELS}]==] ENVIRONMENT [==[${ENVIRONMENT}]==])\n")
    math(EXPR first "${last} + 1")
  endwhile()
endforeach()
file(WRITE "${OUT}" "${script}")

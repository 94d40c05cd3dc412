# Run after a test program is built (cmake -P): lists its cases on shared
# screens (instantiated as SharedScreen/..., named by their screen,
# "<manager>_<size>") and writes a CTest file that runs the cases of each
# screen in one process, so that they share its Xvfb and window manager
# (tests/app/shared_screen.h). Every other case of the program is run by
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
# lines under each: the count of cases of each screen.
string(REPLACE ";" "\\;" listed "${listed}")
string(REPLACE "\n" ";" lines "${listed}")
set(screens "")
foreach(line IN LISTS lines)
  if(line MATCHES "^  [^ #]+/([A-Za-z0-9_]+)( |$)")
    set(screen "${CMAKE_MATCH_1}")
    if(NOT DEFINED count_${screen})
      set(count_${screen} 0)
      list(APPEND screens "${screen}")
    endif()
    math(EXPR count_${screen} "${count_${screen}} + 1")
  endif()
endforeach()

set(script "")
foreach(screen IN LISTS screens)
  set(test "${NAME}:SharedScreen/${screen}")
  # As long as a case alone may take, and half a minute more for each.
  math(EXPR timeout "300 + 30 * ${count_${screen}}")
  # The longest first: a screen's cases run one after another.
  math(EXPR cost "${count_${screen}} * 4")
  string(APPEND script
    "add_test([==[${test}]==] [==[${PROGRAM}]==] [==[--gtest_filter=SharedScreen/*/${screen}]==])\n"
    "set_tests_properties([==[${test}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKDIR}]==]"
    " TIMEOUT ${timeout} COST ${cost} LABELS [==[${LABELS}]==] ENVIRONMENT [==[${ENVIRONMENT}]==])\n")
endforeach()
file(WRITE "${OUT}" "${script}")

# Read by ctest before it runs the tests: adds one test per gtest suite of a test program, which runs
# the suite's tests one after another in one process. Starting a test process (the GL driver, the
# Qt application, the sanitizer runtime) costs more than most tests, and every test of a suite starts
# from its fixture, so one process per suite keeps each test while paying that start once.
# Set before including: TEST_PROGRAM, TEST_ENVIRONMENT, TEST_TIMEOUT, TEST_CMAKE (the cmake program) and
# TEST_LAUNCHER (a command the program runs under, or empty).
# Listing needs no display, also in a program that makes its application object first.
execute_process(COMMAND "${TEST_CMAKE}" -E env QT_QPA_PLATFORM=offscreen "${TEST_PROGRAM}" --gtest_list_tests
                OUTPUT_VARIABLE listing ERROR_VARIABLE listing_error RESULT_VARIABLE listed)
get_filename_component(program_name "${TEST_PROGRAM}" NAME)
if(NOT listed EQUAL 0)
  # The program cannot list its tests (not built, or it fails at start): a test that shows why.
  add_test("${program_name}" "${TEST_PROGRAM}" --gtest_list_tests)
  return()
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
foreach(line IN LISTS lines)
  # A suite line is "Suite." or "Prefix/Suite/0.  # TypeParam = ..."; its tests follow, indented.
  if(line MATCHES "^([^ #][^ ]*)\\.")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(count_${suite} 0)
  elseif(line MATCHES "^  [^ ]" AND suite)
    math(EXPR count_${suite} "${count_${suite}} + 1")
  endif()
endforeach()
# The suites with more tests start first (without the times of an earlier run, ctest starts them in
# the order given), so that a long suite does not start last.
foreach(suite IN LISTS suites)
  add_test("${suite}" ${TEST_LAUNCHER} "${TEST_PROGRAM}" "--gtest_filter=${suite}.*" --gtest_also_run_disabled_tests)
  set_tests_properties("${suite}" PROPERTIES ENVIRONMENT "${TEST_ENVIRONMENT}" TIMEOUT "${TEST_TIMEOUT}"
                                             COST "${count_${suite}}")
endforeach()

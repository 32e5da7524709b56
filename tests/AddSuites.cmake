# Read by ctest before it runs the tests: adds one test per gtest suite of a test program, which runs
# the suite's tests one after another in one process. Starting a test process (the GL driver, the
# Qt application, the sanitizer runtime) costs more than most tests, and every test of a suite starts
# from its fixture, so one process per suite keeps each test while paying that start once.
# Set before including: TEST_PROGRAM, TEST_ENVIRONMENT, TEST_TIMEOUT, TEST_CMAKE (the cmake program) and
# TEST_LAUNCHER (a command the program runs under, or empty).
# Listing is not a test run: it asks the program for its test names and nothing else, so nothing of the
# machine it runs on may fail it. It runs without a display (the offscreen platform then loads no GL
# library, also where the caller has a display: ctest itself runs under a virtual X server) and, in the
# sanitizer build, without the leak check at exit: what a program leaves behind is the test runs'
# finding, which run under the launcher that keeps the GL libraries loaded to the end.
set(listing_asan_options "$ENV{ASAN_OPTIONS}")
if(listing_asan_options)
  string(APPEND listing_asan_options ":")
endif()
string(APPEND listing_asan_options "detect_leaks=0")
execute_process(COMMAND "${TEST_CMAKE}" -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen
                        "ASAN_OPTIONS=${listing_asan_options}" "${TEST_PROGRAM}" --gtest_list_tests
                OUTPUT_VARIABLE listing ERROR_VARIABLE listing_error RESULT_VARIABLE listed TIMEOUT 300)
get_filename_component(program_name "${TEST_PROGRAM}" NAME)
if(NOT listed EQUAL 0)
  # The program cannot list its tests (not built, or it fails at start): one test named after it that
  # fails, showing how the listing ended and what it printed.
  set(report "${TEST_PROGRAM}.listing-failed.txt")
  file(WRITE "${report}" "Listing the tests of ${program_name} failed (${listed}):\n${listing}${listing_error}\n")
  add_test("${program_name}" "${TEST_CMAKE}" "-DREPORT=${report}" -P "${CMAKE_CURRENT_LIST_DIR}/ListingFailed.cmake")
  return()
endif()
file(REMOVE "${TEST_PROGRAM}.listing-failed.txt")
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

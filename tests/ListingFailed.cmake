# The test that stands for a test program that could not list its tests: shows the listing's report
# (AddSuites.cmake) and fails.
file(READ "${REPORT}" report)
message(FATAL_ERROR "${report}")

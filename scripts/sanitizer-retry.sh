#!/usr/bin/env bash
# Runs a sanitized program and passes on its output and exit status, with one exception: when the run
# failed only because LeakSanitizer's own tracer crashed while it stopped the process's threads for a
# leak check ("Tracer caught signal" followed by "LeakSanitizer has encountered a fatal error"), which
# is a fault of the checker and no finding of the program, the program runs once more and that run
# counts. A run that also reported anything else (a sanitizer error, a leak, a failed test) is never
# run again.
# usage: sanitizer-retry.sh COMMAND [ARG...]
set -uo pipefail
output=$(mktemp)
trap 'rm -f "$output"' EXIT

"$@" >"$output" 2>&1
status=$?
cat "$output"
if [ "$status" -ne 0 ] &&
  grep -q '^Tracer caught signal' "$output" &&
  grep -q 'LeakSanitizer has encountered a fatal error' "$output" &&
  ! grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer: detected)|runtime error:|^\[  FAILED  \]|^==[0-9]+== *ERROR: libFuzzer|SUMMARY: (AddressSanitizer|UndefinedBehaviorSanitizer)' "$output"; then
  echo "sanitizer-retry: LeakSanitizer's tracer crashed (a fault of the checker, not of the program): running it once more"
  "$@"
  status=$?
fi
exit "$status"

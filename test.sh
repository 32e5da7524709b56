#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test under a virtual X server: the plain suite, the
# same suite under AddressSanitizer and UndefinedBehaviorSanitizer, and a short run of each fuzz target.
# Each build after the first runs while the previous stage's tests run, at a lower priority: the tests
# keep the cores they use and the build takes the ones they leave idle. The fuzz smoke starts as soon
# as its build is done, beside the rest of the sanitizer suite.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
install_missing_packages

export logs
logs=$(mktemp -d)
groups=()
# Background jobs run in process groups of their own (job control is on while one starts), so that an
# early exit stops them whole. They stay in the script's session: a new session would also be a new
# scheduling group, where their lower priority no longer counts against the script's own work.
cleanup() {
  local group
  for group in "${groups[@]}"; do kill -- "-$group" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$logs"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# stage_done NAME: says when NAME ended, counted from the script's start.
export script_start=$EPOCHSECONDS
stage_done() {
  echo "== $1 done at $((EPOCHSECONDS - script_start)) s"
}
export -f stage_done

# in_background NAME COMMAND...: runs COMMAND in the background; its output goes to NAME.log and its
# exit status to NAME.status in the log folder.
in_background() {
  local name=$1
  shift
  set -m
  bash -c '"$@" >"$logs/$0.log" 2>&1; echo $? >"$logs/$0.status"' "$name" "$@" &
  set +m
  groups+=($!)
}
# await NAME: waits for a background job; when it failed, shows its whole output and fails.
await() {
  while [ ! -e "$logs/$1.status" ]; do sleep 1; done
  if [ "$(cat "$logs/$1.status")" -ne 0 ]; then
    cat "$logs/$1.log"
    echo "The $1 job failed." >&2
    return 1
  fi
}

# build_tree NAME NICENESS CMAKE-ARGS...: configures and builds build-NAME at the given niceness; shows
# the build's last line, or its whole output when it failed.
build_tree() {
  local name=$1 niceness=$2
  shift 2
  if ! (cmake -S . -B "build-$name" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" &&
    nice -n "$niceness" cmake --build "build-$name") >"$logs/build-$name.log" 2>&1; then
    cat "$logs/build-$name.log"
    return 1
  fi
  tail -n 1 "$logs/build-$name.log"
  stage_done "$name build"
}
export -f build_tree

run_suite() {
  xvfb-run -a -s "-screen 0 1600x1200x24" ctest --test-dir "$1" --output-on-failure -j "$(nproc)"
}

# The sanitizer build: the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer, in a
# build folder of its own. Any memory error, leak or undefined behaviour stops the test;
# scripts/lsan.supp names the few third-party libraries whose end-of-process leftovers are not ours
# to free. Line tables are enough for its reports.
asan_build() {
  build_tree asan 10 -DBRACKENMOOR_WERROR=ON -DBRACKENMOOR_SANITIZE=ON \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
}
# The fuzz targets, built with clang and the address and undefined-behaviour sanitizers, each run
# for a short while. The smoke needs the plain build's archive writer and sample game.
fuzz_build_and_smoke() {
  build_tree fuzz 10 -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DBRACKENMOOR_FUZZ=ON \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" &&
    scripts/fuzz-smoke.sh build build-fuzz "${FUZZ_SECONDS:-30}" && stage_done "fuzz smoke"
}
export -f asan_build fuzz_build_and_smoke

configure_and_build
stage_done "plain build"

export SDL_AUDIODRIVER=dummy
export QT_QPA_PLATFORM=xcb
in_background asan asan_build
run_suite build
stage_done "plain suite"
await asan
cat "$logs/asan.log"

in_background fuzz fuzz_build_and_smoke
suite_status=0
ASAN_OPTIONS=detect_leaks=1:strict_init_order=1:detect_stack_use_after_return=1 \
LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0" \
UBSAN_OPTIONS=print_stacktrace=1 \
  run_suite build-asan || suite_status=$?
stage_done "sanitizer suite"

fuzz_status=0
await fuzz || fuzz_status=$?
[ "$fuzz_status" -ne 0 ] || cat "$logs/fuzz.log"
[ "$suite_status" -eq 0 ] || echo "The sanitizer suite failed." >&2
[ "$suite_status" -eq 0 ] && [ "$fuzz_status" -eq 0 ]

#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test under a virtual X server: the plain suite, the
# same suite under AddressSanitizer and UndefinedBehaviorSanitizer, and a short run of each fuzz target.
# Each build after the first runs while the previous stage's tests run, at a lower priority: the tests
# keep the cores they use and the build takes the ones they leave idle.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
install_missing_packages
configure_and_build

export SDL_AUDIODRIVER=dummy
export QT_QPA_PLATFORM=xcb
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

# background_build NAME CMAKE-ARGS...: configures and builds build-NAME in the background, at a lower
# priority; its output goes to a log that finish_build shows.
background_build() {
  local name=$1
  shift
  (cmake -S . -B "build-$name" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null &&
    nice -n 10 cmake --build "build-$name") >"$logs/$name.log" 2>&1 &
  build_pid=$!
}
# finish_build NAME: waits for the background build and fails with its whole output when it failed.
finish_build() {
  if ! wait "$build_pid"; then
    cat "$logs/$1.log"
    echo "The $1 build failed." >&2
    exit 1
  fi
  tail -n 1 "$logs/$1.log"
}
run_suite() {
  xvfb-run -a -s "-screen 0 1600x1200x24" ctest --test-dir "$1" --output-on-failure -j "$(nproc)"
}

# The sanitizer build: the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer, in a
# build folder of its own. Any memory error, leak or undefined behaviour stops the test;
# scripts/lsan.supp names the few third-party libraries whose end-of-process leftovers are not ours
# to free. Line tables are enough for its reports.
background_build asan -DBRACKENMOOR_WERROR=ON -DBRACKENMOOR_SANITIZE=ON \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
run_suite build
finish_build asan

# The fuzz targets: clang with the address and undefined-behaviour sanitizers.
background_build fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DBRACKENMOOR_FUZZ=ON
ASAN_OPTIONS=detect_leaks=1:strict_init_order=1:detect_stack_use_after_return=1 \
LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0" \
UBSAN_OPTIONS=print_stacktrace=1 \
  run_suite build-asan
finish_build fuzz
scripts/fuzz-smoke.sh build build-fuzz "${FUZZ_SECONDS:-30}"

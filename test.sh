#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test under a virtual X server.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
install_missing_packages
configure_and_build

export SDL_AUDIODRIVER=dummy
export QT_QPA_PLATFORM=xcb
xvfb-run -a -s "-screen 0 1600x1200x24" \
  ctest --test-dir build --output-on-failure -j "$(nproc)"

# The same suite under AddressSanitizer and UndefinedBehaviorSanitizer, in a build folder of its own.
# Any memory error, leak or undefined behaviour stops the test; scripts/lsan.supp names the few
# third-party libraries whose end-of-process leftovers are not ours to free.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRACKENMOOR_WERROR=ON \
  -DBRACKENMOOR_SANITIZE=ON >/dev/null
cmake --build build-asan
ASAN_OPTIONS=detect_leaks=1:strict_init_order=1:detect_stack_use_after_return=1 \
LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0" \
UBSAN_OPTIONS=print_stacktrace=1 \
  xvfb-run -a -s "-screen 0 1600x1200x24" \
  ctest --test-dir build-asan --output-on-failure -j "$(nproc)"

# Fuzz smoke runs: clang with address and undefined-behaviour sanitizers.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DBRACKENMOOR_FUZZ=ON >/dev/null
cmake --build build-fuzz
scripts/fuzz-smoke.sh build build-fuzz "${FUZZ_SECONDS:-30}"

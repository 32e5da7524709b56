#!/usr/bin/env bash
# Runs every fuzz target for a short while on its seed corpus: the archive targets on archives written
# by the archive writer and the sample game's archives, the scene targets (fuzz_map, fuzz_avatar,
# fuzz_ui) on the sample game's .img files and the inputs kept in fuzz/seeds/<target>. The scene
# targets draw where a display is at hand (under xvfb-run when it is installed and none is set).
# usage: fuzz-smoke.sh BUILD_DIR FUZZ_BUILD_DIR SECONDS
set -euo pipefail
build=$1; fuzzbuild=$2; seconds=$3
here=$(cd "$(dirname "$0")/.." && pwd)
seeds=$(mktemp -d)
trap 'rm -rf "$seeds"' EXIT
"$build/tools/xqwrite/xq-seeds" "$seeds"
# The sample game's archives: whole, well-formed folders of every kind of node.
cp "$build"/sample-game/*.xq "$seeds/corpus/"
"$fuzzbuild/fuzz/fuzz-seeds" "$seeds/img" >/dev/null
display=()
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  display=(xvfb-run -a -s "-screen 0 1024x768x24")
fi
for target in "$fuzzbuild"/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="$seeds/work-$name"
  mkdir -p "$corpus"
  run=()
  case $name in
    fuzz_map | fuzz_avatar | fuzz_ui)
      run=("${display[@]}")
      sources=("$seeds/img/${name#fuzz_}" "$here/fuzz/seeds/$name")
      ;;
    *) sources=("$seeds/corpus") ;;
  esac
  existing=()
  for s in "${sources[@]}"; do [ -d "$s" ] && existing+=("$s"); done
  echo "fuzz smoke: $name for ${seconds}s"
  LSAN_OPTIONS="suppressions=$here/scripts/lsan.supp:print_suppressions=0" \
    "${run[@]}" "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
    "$corpus" "${existing[@]}" 2>&1 | tail -n 12
done

#!/usr/bin/env bash
# Runs every fuzz target for a short while on its seed corpus, all targets at once: the archive
# targets on archives written by the archive writer and the sample game's archives, the scene
# targets (fuzz_map, fuzz_avatar, fuzz_ui) on the sample game's .img files and the inputs kept in
# fuzz/seeds/<target>. The scene targets draw where a display is at hand (one virtual X server for
# all of them when xvfb-run is installed and none is set). Fails when any target fails; a target whose
# only fault was a crash of the leak checker's own tracer runs once more (scripts/sanitizer-retry.sh).
# usage: fuzz-smoke.sh BUILD_DIR FUZZ_BUILD_DIR SECONDS
set -euo pipefail
if [ -z "${DISPLAY:-}" ] && [ -z "${FUZZ_SMOKE_XVFB:-}" ] && command -v xvfb-run >/dev/null; then
  FUZZ_SMOKE_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
build=$1; fuzzbuild=$2; seconds=$3
here=$(cd "$(dirname "$0")/.." && pwd)
seeds=$(mktemp -d)
trap 'rm -rf "$seeds"' EXIT
"$build/tools/xqwrite/xq-seeds" "$seeds"
# The sample game's archives: whole, well-formed folders of every kind of node.
cp "$build"/sample-game/*.xq "$seeds/corpus/"
"$fuzzbuild/fuzz/fuzz-seeds" "$seeds/img" >/dev/null
names=()
pids=()
for target in "$fuzzbuild"/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="$seeds/work-$name"
  mkdir -p "$corpus"
  case $name in
    fuzz_map | fuzz_avatar | fuzz_ui) sources=("$seeds/img/${name#fuzz_}" "$here/fuzz/seeds/$name") ;;
    *) sources=("$seeds/corpus") ;;
  esac
  existing=()
  for s in "${sources[@]}"; do [ -d "$s" ] && existing+=("$s"); done
  echo "fuzz smoke: $name for ${seconds}s"
  LSAN_OPTIONS="suppressions=$here/scripts/lsan.supp:print_suppressions=0" \
    "$here/scripts/sanitizer-retry.sh" "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$seeds/$name-" "$corpus" "${existing[@]}" >"$seeds/$name.log" 2>&1 &
  names+=("$name")
  pids+=($!)
done
failed=0
for i in "${!pids[@]}"; do
  status=0
  wait "${pids[$i]}" || status=$?
  echo "== ${names[$i]} (exit $status)"
  if [ "$status" -eq 0 ]; then
    tail -n 12 "$seeds/${names[$i]}.log"
  else
    cat "$seeds/${names[$i]}.log"
    failed=1
  fi
done
exit "$failed"

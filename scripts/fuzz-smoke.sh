#!/usr/bin/env bash
# Runs every fuzz target for a short while on a seed corpus written by the archive writer.
# usage: fuzz-smoke.sh BUILD_DIR FUZZ_BUILD_DIR SECONDS
set -euo pipefail
build=$1; fuzzbuild=$2; seconds=$3
seeds=$(mktemp -d)
trap 'rm -rf "$seeds"' EXIT
"$build/tools/xqwrite/xq-seeds" "$seeds"
# The sample game's archives: whole, well-formed folders of every kind of node.
cp "$build"/sample-game/*.xq "$seeds/corpus/"
for target in "$fuzzbuild"/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="$seeds/work-$name"
  mkdir -p "$corpus"
  echo "fuzz smoke: $name for ${seconds}s"
  "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
    "$corpus" "$seeds/corpus" 2>&1 | tail -n 12
done

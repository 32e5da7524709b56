#!/usr/bin/env bash
# Installs what is missing, builds (the build also writes the sample game folder) and starts the program.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
install_missing_packages
configure_and_build

if [ -x build/app/brackenmoor ]; then
  exec build/app/brackenmoor "$@"
fi
# Until the desktop program exists: write a demonstration archive and list what it holds.
demo=build/demo
mkdir -p "$demo"
build/tools/xqwrite/xq-seeds "$demo" >/dev/null
exec build/tools/xqwrite/xqls "$demo"/corpus/*

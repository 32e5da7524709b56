#!/usr/bin/env bash
# Installs what is missing, builds the program and the sample game folder (listed in FolderList.dat
# beside the program) and starts the program. Tests, benchmarks and fuzz targets are test.sh's.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
install_missing_packages
configure_and_build brackenmoor sample-game-folder
exec build/app/brackenmoor "$@"

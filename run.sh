#!/usr/bin/env bash
# Installs what is missing, builds (the build also writes the sample game folder and lists it in
# FolderList.dat beside the program) and starts the program.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
install_missing_packages
configure_and_build
exec build/app/brackenmoor "$@"

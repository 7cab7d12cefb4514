#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test with ctest. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"

tools/ensure-packages.sh
tools/build.sh
cd build
ctest --output-on-failure --parallel "$(nproc)" --timeout 600

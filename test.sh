#!/usr/bin/env bash
# Installs what is missing, checks that every #include keeps to the layer table and that every
# C++ file is formatted, builds, and runs every test with ctest, the desktop program's smoke test
# under a virtual X server, then the link and virtual-panel tests again under ThreadSanitizer.
# Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"

tools/ensure-packages.sh
tools/check-layers.py
tools/format.sh --check
tools/build.sh
(cd build && ctest --output-on-failure --parallel "$(nproc)" --timeout 600)
tools/gui-smoke.sh build
tools/tsan.sh

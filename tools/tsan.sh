#!/usr/bin/env bash
# Builds the link and virtual-panel tests with ThreadSanitizer into build-tsan/ and runs them:
# the worker thread, the abort flag and the simulator's threads must stay free of data races, and
# so must several links running at once in one process (the transfers of a deploy).
set -euo pipefail
cd "$(dirname "$0")/.."

# Warnings are already errors in the ordinary build of the same sources; the instrumented build
# keeps them warnings, since GCC's flow warnings change with the sanitizer's instrumentation.
QVR_WERROR=0 tools/build.sh build-tsan -DQVR_SANITIZE=thread -DQVR_BUILD_BENCH=OFF -- \
  --target test_linkcomm test_sim test_transfer qvrpanel-sim
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
build-tsan/bin/test_linkcomm --gtest_brief=1
build-tsan/bin/test_sim --gtest_brief=1
build-tsan/bin/test_transfer --gtest_brief=1 --gtest_filter='SeveralLinks*'

#!/usr/bin/env bash
# Installs what is missing, builds, and runs QVRPro. Until the desktop program exists this runs a
# short demonstration of the command line: a new project, shown as JSON.
set -euo pipefail
cd "$(dirname "$0")"

tools/ensure-packages.sh
tools/build.sh >/dev/null

bin=build/bin
if [ -x "$bin/QVRPro" ]; then
  exec "$bin/QVRPro" "$@"
fi

demo=$(mktemp -d)
trap 'rm -rf "$demo"' EXIT
echo "== qvrctl new $demo/demo.qvr"
"$bin/qvrctl" new "$demo/demo.qvr"
echo "== qvrctl to-json $demo/demo.qvr"
"$bin/qvrctl" to-json "$demo/demo.qvr"

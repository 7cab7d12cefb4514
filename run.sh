#!/usr/bin/env bash
# Installs what is missing, builds, and runs QVRPro. Until the desktop program exists this runs a
# demonstration of the command line against the virtual panel: a project from JSON, the display
# check, a preview picture, a transfer to the virtual panel and a read-back.
set -euo pipefail
cd "$(dirname "$0")"

tools/ensure-packages.sh
tools/build.sh >/dev/null

bin=build/bin
if [ -x "$bin/QVRPro" ]; then
  exec "$bin/QVRPro" "$@"
fi

demo=${TMPDIR:-/tmp}/qvrpro-demo
rm -rf "$demo"
mkdir -p "$demo"
step() { printf '\n== %s\n' "$*"; }

step "qvrctl from-json docs/examples/demo-project.json $demo/demo.qvr"
"$bin/qvrctl" from-json docs/examples/demo-project.json "$demo/demo.qvr"
step "qvrctl check $demo/demo.qvr --json"
"$bin/qvrctl" check "$demo/demo.qvr" --json
step "qvrctl preview $demo/demo.qvr 2 --group 1 --unit 7 --png $demo/message-2.png"
"$bin/qvrctl" preview "$demo/demo.qvr" 2 --group 1 --unit 7 --png "$demo/message-2.png"

step "qvrpanel-sim: a virtual master panel on 127.0.0.1"
"$bin/qvrpanel-sim" --tcp 127.0.0.1:0 --address 0:1 --checksum xor --state "$demo/panel-state.json" \
  >"$demo/sim.out" 2>"$demo/sim.err" &
sim=$!
trap 'kill $sim 2>/dev/null || true' EXIT
for _ in $(seq 50); do grep -q READY "$demo/sim.out" 2>/dev/null && break; sleep 0.1; done
port=$(awk '$1 == "TCP" { print $3 }' "$demo/sim.out")
cat "$demo/sim.out"
link=(--link "tcp:127.0.0.1:$port" --checksum xor --address 0:1 --ethernet-pacing fast)

step "qvrctl ${link[*]} status"
"$bin/qvrctl" "${link[@]}" status
step "qvrctl ${link[*]} --yes transfer $demo/demo.qvr"
"$bin/qvrctl" "${link[@]}" --yes transfer "$demo/demo.qvr"
step "qvrctl ${link[*]} --yes read $demo/read-back.qvr"
"$bin/qvrctl" "${link[@]}" --yes read "$demo/read-back.qvr"
step "qvrctl ${link[*]} clock get"
"$bin/qvrctl" "${link[@]}" clock get

kill "$sim" && wait "$sim" 2>/dev/null || true
trap - EXIT
step "Done. The files are in $demo (the preview picture is message-2.png)."

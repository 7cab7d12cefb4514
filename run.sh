#!/usr/bin/env bash
# Installs what is missing, builds, and starts QVRPro with a virtual master panel (qvrpanel-sim on
# 127.0.0.1) behind it: `--link tcp:127.0.0.1:PORT` points this run's panel link at it without
# changing the saved communication settings.
#   ./run.sh [FILE.qvr]            QVRPro (opening FILE.qvr) with the virtual panel
#   ./run.sh --no-sim [FILE.qvr]   QVRPro with the saved communication settings, no virtual panel
# On a machine without a display it says so and demonstrates the command line instead: a project
# from JSON, the display check, a preview picture, a transfer to the virtual panel, a read-back.
set -euo pipefail
cd "$(dirname "$0")"

tools/ensure-packages.sh
tools/build.sh >/dev/null

bin=build/bin
sim_args=(--tcp 127.0.0.1:0 --address 0:1 --checksum xor)

# Starts qvrpanel-sim in the background; sets sim (its pid) and port.
start_sim() {
  local out=$1
  "$bin/qvrpanel-sim" "${sim_args[@]}" "${@:2}" >"$out" 2>"$out.err" &
  sim=$!
  trap 'kill $sim 2>/dev/null || true' EXIT
  for _ in $(seq 50); do grep -q READY "$out" 2>/dev/null && break; sleep 0.1; done
  port=$(awk '$1 == "TCP" { print $3 }' "$out")
  [ -n "$port" ] || { echo "qvrpanel-sim did not start: $(cat "$out.err")" >&2; exit 1; }
}

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  use_sim=1
  if [ "${1:-}" = "--no-sim" ]; then
    use_sim=0
    shift
  fi
  # Started from the home folder, as a desktop launcher does: the default project folder is the
  # current folder's Project/ (and FILE.qvr is taken as given, so make it absolute first).
  args=()
  for a in "$@"; do [ -e "$a" ] && args+=("$(realpath "$a")") || args+=("$a"); done
  program=$PWD/$bin/QVRPro
  if [ $use_sim -eq 0 ]; then
    cd "$HOME" && exec "$program" "${args[@]}"
  fi
  state=${TMPDIR:-/tmp}/qvrpro-run
  mkdir -p "$state"
  # Its window shows the panel's LED field: a transfer and a Display Message land there.
  start_sim "$state/sim.out" --state "$state/panel-state.json" --display
  echo "Virtual master panel: 127.0.0.1:$port (group 0, unit 1, checksum XOR), in the window beside QVRPro"
  status=0
  (cd "$HOME" && exec "$program" --link "tcp:127.0.0.1:$port" "${args[@]}") || status=$?
  exit $status
fi

echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): demonstrating the command line instead."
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
step "qvrctl print messages $demo/demo.qvr --pdf $demo/messages.pdf"
"$bin/qvrctl" print messages "$demo/demo.qvr" --pdf "$demo/messages.pdf"

step "qvrpanel-sim: a virtual master panel on 127.0.0.1, its LED field in $demo/panel-field.png"
start_sim "$demo/sim.out" --state "$demo/panel-state.json" --snapshot "$demo/panel-field.png"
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
step "qvrctl ${link[*]} display 2"
"$bin/qvrctl" "${link[@]}" display 2

kill "$sim" && wait "$sim" 2>/dev/null || true
trap - EXIT
step "Done. The files are in $demo (the preview picture is message-2.png, what the panel shows panel-field.png, the printout messages.pdf)."

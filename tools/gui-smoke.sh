#!/usr/bin/env bash
# Smoke test of the real desktop program under a virtual X server: QVRPro opens a project, its
# main window appears with the title "QVRPro - [demo.qvr]", a screenshot is saved to
# build/screenshots/qvrpro-smoke.png, and File > Exit (answered No to the save question) ends
# it with exit code 0. Usage: tools/gui-smoke.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

if [ -z "${QVR_SMOKE_INSIDE:-}" ]; then
  export QVR_SMOKE_INSIDE=1
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
"$build/bin/qvrctl" from-json docs/examples/demo-project.json "$work/demo.qvr" >/dev/null

(cd "$work" && exec "$OLDPWD/$build/bin/QVRPro" "$work/demo.qvr") &
app=$!
fail() { echo "gui-smoke: $*" >&2; kill "$app" 2>/dev/null || true; exit 1; }

window=$(timeout 20 xdotool search --sync --name '^QVRPro - \[demo\.qvr\]$' | head -1) ||
  fail "no main window titled \"QVRPro - [demo.qvr]\" appeared"
sleep 1
mkdir -p "$build/screenshots"
import -window root "$build/screenshots/qvrpro-smoke.png"

# File > Exit, then No to "Do you want to save current project? (demo.qvr)".
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers alt+f x
sleep 1
xdotool key --clearmodifiers n
for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.2; done
kill -0 "$app" 2>/dev/null && fail "QVRPro did not close after File > Exit"
wait "$app" || fail "QVRPro ended with exit code $?"
[ -s "$XDG_CONFIG_HOME/QvrPro/1.0.conf" ] || fail "the toolbar layout was not saved on closing"
echo "gui-smoke: QVRPro opened demo.qvr, showed its main window and closed cleanly"

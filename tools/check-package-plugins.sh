#!/usr/bin/env bash
# Part of tools/check-package.sh, run on a virtual X server: QVRPro from an unpacked package
# opens a project of each of the four PLC masters and its Setup > PLC Attributes. The driver's
# dialog must appear, and the plug-in mapped into the program at that moment must be the one in
# the unpacked package (not one of the build tree, nor anything found through the current
# directory). Usage: tools/check-package-plugins.sh ROOT WORK_DIR
set -euo pipefail
root=$1
work=$2
bin=$root/usr/bin
drivers=$root/usr/lib/qvrpro/drivers

fail() { echo "check-package: $*" >&2; exit 1; }
command -v xdotool >/dev/null || fail "xdotool is missing (tools/ensure-packages.sh installs it)"

export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# master  plug-in     the title of its dialog
masters=(
  "7:0 drvkestrel Allen Bradley PLC"
  "8:0 drvheron drvheron Attributes"
  "9:0 drvplover Modicon D908"
  "10:0 drvwren GE Genius Remote I/O"
)
found=0
for row in "${masters[@]}"; do
  read -r master plugin title <<<"$row"
  name=gui-${master/:/-}
  (cd "$work" && env -i PATH=/usr/bin:/bin HOME="$work" "$bin/qvrctl" -q new "$name.qvr" --master "$master") \
    >/dev/null || fail "qvrctl new --master $master"

  (cd "$work" && exec env -i PATH=/usr/bin:/bin HOME="$work" DISPLAY="$DISPLAY" \
    XAUTHORITY="${XAUTHORITY:-}" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" XDG_CONFIG_HOME="$XDG_CONFIG_HOME" \
    "$bin/QVRPro" "$work/$name.qvr") &
  app=$!
  stop() { kill "$app" 2>/dev/null || true; wait "$app" 2>/dev/null || true; }

  window=$(timeout 20 xdotool search --sync --name "^QVRPro - \[$name\.qvr\]$" | head -1) ||
    { stop; fail "QVRPro showed no main window for $name.qvr"; }
  xdotool windowfocus --sync "$window"
  xdotool key --clearmodifiers alt+s p # Setup > PLC Attributes
  timeout 20 xdotool search --sync --name "^$title\$" >/dev/null ||
    { stop; fail "master $master: no \"$title\" dialog (driver $plugin not found)"; }
  mapped=$(grep -o "/[^ ]*/$plugin\.so$" "/proc/$app/maps" | sort -u || true)
  stop
  [ "$mapped" = "$drivers/$plugin.so" ] ||
    fail "master $master: QVRPro mapped \"${mapped:-nothing}\" instead of $drivers/$plugin.so"
  echo "QVRPro $master: \"$title\" from $mapped"
  found=$((found + 1))
done
[ "$found" -eq 4 ] || fail "QVRPro found $found of the four PLC driver plug-ins"

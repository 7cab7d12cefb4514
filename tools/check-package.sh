#!/usr/bin/env bash
# Builds the Debian package from a built tree and checks it as a user would meet it: lintian
# finds no errors, the desktop entry and metainfo validate, the MIME types compile, and the
# package unpacked into an empty root runs qvrctl (which starts without Qt Gui), prints through
# its print module and loads its four PLC driver plug-ins there (so nothing is found through
# the build tree or the current directory); QVRPro started from there finds the same four
# plug-ins.
# Usage: tools/check-package.sh [BUILD_DIR]   (default build/)
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
build=$(cd "${1:-build}" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "check-package: $*" >&2; exit 1; }

# The package, built exactly as `cmake --build BUILD --target package` builds it.
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1) \
  || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$work"/out/*.deb)
echo "package: $(basename "$deb")"
dpkg-deb -f "$deb" Depends | sed 's/^/depends: /'

# lintian: errors fail; the rest is shown. A binary package built outside a Debian source tree
# has no source package to check.
lintian --tag-display-limit 0 --fail-on error "$deb" | tee "$work/lintian.log" \
  || fail "lintian reports errors"

# Desktop entry, metainfo and MIME types.
desktop-file-validate packaging/example.qvrdisplays.QVRPro.desktop
appstreamcli validate --no-net --explain packaging/example.qvrdisplays.QVRPro.metainfo.xml >"$work/as.log" 2>&1 \
  || { cat "$work/as.log" >&2; fail "appstreamcli validate failed"; }
mkdir -p "$work/mime/packages"
cp packaging/example.qvrdisplays.QVRPro.mime.xml "$work/mime/packages/"
update-mime-database -V "$work/mime" >"$work/mime.log" 2>&1 || { cat "$work/mime.log" >&2; fail "MIME types do not compile"; }
grep -q "application/x-qvrpro-project:\*\.qvr" "$work/mime/globs2" || fail "no *.qvr glob"
grep -q "QXJTESKAN" "$work/mime/magic" || fail "no magic for project files"

# The unpacked package, run with an empty environment from an unrelated directory.
root=$work/root
dpkg-deb -x "$deb" "$root"
run() { (cd "$work" && env -i PATH=/usr/bin:/bin HOME="$work" "$@"); }
bin=$root/usr/bin
run "$bin/qvrctl" --version | grep -qx "qvrctl [0-9.]*" || fail "qvrctl --version"
run "$bin/qvrctl" catalog | grep -q "^7:0 .*Allen-Bradley" || fail "qvrctl catalog"
run "$bin/qvrpanel-sim" --help >/dev/null || fail "qvrpanel-sim --help"
for file in "$bin"/* "$root"/usr/lib/qvrpro/*.so* "$root"/usr/lib/qvrpro/drivers/*.so \
  "$root"/usr/lib/qvrpro/modules/*.so; do
  ! ldd "$file" | grep -q "not found" || { ldd "$file" >&2; fail "$file: a library is not found"; }
  ! ldd "$file" | grep -q "$build" || fail "$file: uses a library of the build tree"
done
# No installed file looks for libraries in the current directory.
python3 tools/check-runpath.py "$root/usr" || fail "a search path of the package is empty or relative"
# qvrctl starts without Qt Gui (scripts run it often); only `qvrctl print` loads it, through the
# print module the package puts beside it.
ldd "$bin/qvrctl" >"$work/ldd.log"
! grep -q libQt6Gui "$work/ldd.log" || fail "qvrctl links Qt Gui: every command would load it"
[ -f "$root/usr/lib/qvrpro/modules/qvrctl-print.so" ] || fail "missing qvrctl's print module"
run "$bin/qvrctl" -q new "$work/print.qvr" >/dev/null
for what in messages network; do
  run "$bin/qvrctl" print "$what" "$work/print.qvr" --pdf "$work/$what.pdf" >"$work/print.log" 2>&1 \
    || { cat "$work/print.log" >&2; fail "qvrctl print $what"; }
  head -c 5 "$work/$what.pdf" | grep -q "%PDF-" || fail "qvrctl print $what wrote no PDF"
done
# Each of the four PLC masters: the installed loader finds and loads its driver.
for master in 7:0 8:0 9:0 10:0; do
  project=$work/plc-${master/:/-}.qvr
  run "$bin/qvrctl" -q new "$project" --master "$master" >/dev/null
  run "$bin/qvrctl" plc defaults "$project" >"$work/plc.log" 2>&1 \
    || { cat "$work/plc.log" >&2; fail "no driver found for master $master"; }
done
[ "$(ls "$root"/usr/lib/qvrpro/drivers/*.so | wc -l)" -eq 4 ] || fail "not four driver plug-ins"

# Everything a desktop user gets: manual pages, completion, manual, and the desktop files with
# the program.
for path in usr/share/man/man1/qvrctl.1.gz usr/share/man/man1/qvrpanel-sim.1.gz \
  usr/share/bash-completion/completions/qvrctl usr/share/qvrpro/manual/user-manual.html \
  usr/share/mime/packages/example.qvrdisplays.QVRPro.xml; do
  [ -f "$root/$path" ] || fail "missing /$path"
done
if [ -x "$bin/QVRPro" ]; then
  run env QT_QPA_PLATFORM=offscreen "$bin/QVRPro" --help >/dev/null || fail "QVRPro --help"
  # The desktop program from the package, on a virtual X server, opens the PLC attributes of a
  # project for each of the four masters: the driver's dialog must appear, and the driver
  # mapped into the program must be the one unpacked here, not one of the build tree.
  xvfb-run -a -s "-screen 0 1024x768x24" "$source_dir/tools/check-package-plugins.sh" "$root" "$work" \
    || fail "QVRPro does not find its PLC driver plug-ins in the package"
  for path in usr/share/man/man1/QVRPro.1.gz usr/share/applications/example.qvrdisplays.QVRPro.desktop \
    usr/share/metainfo/example.qvrdisplays.QVRPro.metainfo.xml \
    usr/share/icons/hicolor/scalable/apps/example.qvrdisplays.QVRPro.svg; do
    [ -f "$root/$path" ] || fail "missing /$path"
  done
  for size in 16 22 24 32 48 64 128 256; do
    file "$root/usr/share/icons/hicolor/${size}x${size}/apps/example.qvrdisplays.QVRPro.png" \
      | grep -q "$size x $size" || fail "icon ${size}x${size}"
  done
fi
# The completion loads and completes a command from the unpacked qvrctl.
bash -c 'source /usr/share/bash-completion/bash_completion && source "$1" &&
  COMP_WORDS=(qvrctl export-c) COMP_CWORD=1 COMP_LINE="qvrctl export-c" COMP_POINT=15 &&
  PATH=$2:$PATH _qvrctl && [ "${COMPREPLY[*]}" = export-csv ]' _ \
  "$root/usr/share/bash-completion/completions/qvrctl" "$bin" || fail "bash completion"
echo "check-package: OK"

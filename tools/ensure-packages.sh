#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, only those missing, so a
# second run costs a dpkg query and nothing more. Used by run.sh and test.sh.
set -euo pipefail

packages=(
  # build
  cmake g++ ninja-build pkg-config ccache
  nlohmann-json3-dev libcli11-dev libfmt-dev libpng-dev
  rapidjson-dev
  libxlsxwriter-dev zlib1g-dev libexpat1-dev libfreexl-dev
  # PLC driver dialogs (Qt Widgets); the manuals as HTML for Help
  qt6-base-dev cmark cmark-gfm
  # the desktop program and its printouts
  qt6-base-dev-tools fonts-dejavu-core
  # the serial devices listed in Communication Setup
  qt6-serialport-dev
  # checks, tests, benchmarks, fuzzing
  python3 clang-format
  libgtest-dev libgmock-dev libbenchmark-dev clang-14 libclang-rt-14-dev srecord
  python3-openpyxl
  # the Debian package and its checks; manual pages
  dpkg-dev file lintian desktop-file-utils appstream shared-mime-info bash-completion pandoc
  # the desktop program's smoke test: a virtual X server and its screenshot
  xvfb xauth xdotool imagemagick
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"

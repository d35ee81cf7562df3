#!/usr/bin/env bash
# Installs the Debian 12 packages needed to build, test and run kelvanta, or,
# given package names as arguments, those packages instead (package.sh passes
# what building the Debian package needs).
# Asks dpkg first, so a machine that already has everything never touches apt.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  clang libclang-rt-14-dev clang-format
  libgtk2.0-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth openbox imagemagick desktop-file-utils appstream libxtst-dev
  libatspi2.0-dev at-spi2-core libatk-adaptor dbus-daemon
  fonts-sil-scheherazade
  mplayer xdg-utils
  libarchive-dev zlib1g-dev libbz2-dev liblzma-dev unzip libarchive-tools
  libjson-glib-dev bash-completion
  hunspell-id
  texlive-lang-arabic  # Tanzil's transliteration, which the tests read
)
if (( $# > 0 )); then
  packages=("$@")
fi

missing=()
for pkg in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  if [[ "$status" != "install ok installed" ]]; then
    missing+=("$pkg")
  fi
done

if (( ${#missing[@]} == 0 )); then
  exit 0
fi

echo "deps: installing ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
  sudo_cmd=(sudo)
fi
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y --no-install-recommends "${missing[@]}"

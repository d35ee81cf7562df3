#!/usr/bin/env bash
# Builds the Debian binary package of kelvanta from a copy of this tree in
# build-deb/, checks it with lintian and prints the .deb's path as its last
# line. The test suite is not run here (scripts/test.sh does that).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/deps.sh" build-essential cmake pkg-config libglib2.0-dev libgtk2.0-dev libarchive-dev zlib1g-dev libbz2-dev liblzma-dev \
  libjson-glib-dev bash-completion hunspell-id \
  debhelper dpkg-dev lintian

version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
upstream=${version%-*}
if ! grep -q "^project(kelvanta VERSION $upstream " "$root/CMakeLists.txt"; then
  echo "package: debian/changelog says $version, CMakeLists.txt another version" >&2
  exit 1
fi

# dpkg-buildpackage works in the source folder and writes beside it, so it
# gets a clean copy of the tree, without build folders.
out="$root/build-deb"
src="$out/kelvanta-$upstream"
rm -rf "$out"
mkdir -p "$src"
tar -C "$root" --exclude=./.git --exclude='./build*' --exclude='./obj-*' -cf - . |
  tar -C "$src" -xf -

(cd "$src" &&
  DEB_BUILD_OPTIONS="nocheck noddebs ${DEB_BUILD_OPTIONS:-}" \
  dpkg-buildpackage --build=binary --no-sign -j2) >&2

deb="$out/kelvanta_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).deb"
lintian --info --display-info "$deb" >&2
echo "$deb"

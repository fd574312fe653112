#!/usr/bin/env bash
# Fetches the physics library's source once into a cache folder outside the
# checkout, where CMake builds it (cmake/OurBullet.cmake). The race links this
# build and no binary package: Debian's arm64 library contracts multiply-adds
# into FMA and drives a lap differently from the x86-64 one.
# Prints the folder. Usage: scripts/fetch-bullet-source.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/bullet-version.sh

if [ -f "$bullet_source/src/btBulletDynamicsAll.cpp" ]; then
  echo "$bullet_source"
  exit 0
fi

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

# APT hands out source packages only with a deb-src entry: one beside each
# binary entry, with the same URIs, suites, components and key.
if ! apt-cache showsrc "bullet=$bullet_version" 2>/dev/null | grep -q '^Package: bullet'; then
  entries=$(mktemp)
  trap 'rm -f "$entries"' EXIT
  scripts/source-entries.py /etc/apt/sources.list /etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list >"$entries"
  if [ ! -s "$entries" ]; then
    echo "Keine Debian-Quelle in /etc/apt/sources.list* gefunden; bullet $bullet_version lässt sich nicht holen." >&2
    exit 1
  fi
  "${sudo_cmd[@]}" install -m 644 "$entries" /etc/apt/sources.list.d/kriechrennen-src.sources
  "${sudo_cmd[@]}" apt-get update >&2
fi

# apt verifies the files against the signed index; dpkg-source then unpacks
# them and applies Debian's patches. A half-unpacked folder is never left at
# the final path: unpack beside it, then rename.
mkdir -p "$bullet_cache"
work=$(mktemp -d "$bullet_cache/fetch.XXXXXX")
trap 'rm -rf "$work"' EXIT
(cd "$work" && apt-get source --download-only "bullet=$bullet_version" >&2 &&
  dpkg-source --no-check -x ./*.dsc unpacked >&2)
rm -rf "$bullet_source"
mv "$work/unpacked" "$bullet_source"
echo "$bullet_source"

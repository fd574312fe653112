#!/usr/bin/env bash
# Installs the Debian packages the game, its tests and its tools need.
# Idempotent: asks apt only when something is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ccache
  libbullet-dev libglfw3-dev libglew-dev libglm-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool x11-utils imagemagick fonts-dejavu-core
  clang libclang-rt-14-dev valgrind groff ghostscript python3
  libopenal-dev sox
  libcpp-httplib-dev nlohmann-json3-dev libsqlite3-dev libpq-dev libssl-dev postgresql
  libcurl4-openssl-dev chromium wrk
  dpkg-dev g++-aarch64-linux-gnu qemu-user-static libboost-dev nginx
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update
  "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The physics is built from source (cmake/OurBullet.cmake): fetched once into a
# cache folder outside the checkout.
"$(dirname "$0")/fetch-bullet-source.sh" >/dev/null

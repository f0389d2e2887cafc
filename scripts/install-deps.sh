#!/usr/bin/env bash
# Installs the Debian packages Lanesplit needs to build, test and play, and only those missing.
# Safe to run again: with everything present it changes nothing. With --fuzz it also installs
# clang and its libFuzzer runtime, which only the fuzz preset (`make fuzz`) uses.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libx11-dev libepoxy-dev libgles-dev libegl-dev libgl1-mesa-dri
  libopenal-dev libopenal-data
  libbullet-dev libglm-dev nlohmann-json3-dev libsqlite3-dev
  libfreetype-dev fonts-dejavu-core libfmt-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libglx-mesa0 libegl-mesa0 python3
  chromium  # opens the analytics page headless in its test (about 6 s to install)
  dpkg-dev lintian man-db
)
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#packages[@]} packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo_cmd=()
elif command -v sudo >/dev/null 2>&1; then
  sudo_cmd=(sudo)
else
  echo "install-deps: missing packages (${missing[*]}) and no root rights or sudo to install them" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq || true
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"

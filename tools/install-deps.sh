#!/usr/bin/env bash
# Installs the Debian packages Stackfort builds, runs and tests with, when they are missing.
# Idempotent: a machine that has them all installs nothing and says so.
set -euo pipefail

packages=(
  build-essential cmake pkg-config clang-format python3
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libsdl2-dev libepoxy-dev libimgui-dev libglm-dev libbullet-dev libopenal-dev
  nlohmann-json3-dev libcli11-dev libstb-dev libtweeny-dev fonts-dejavu-core
  xvfb xauth libgl1-mesa-dri
  mono-mcs mono-runtime
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: every package is installed"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"

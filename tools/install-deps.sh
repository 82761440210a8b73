#!/usr/bin/env bash
# Installs the Debian packages Stackfort needs, when they are missing, for one of two profiles:
#   tools/install-deps.sh play   the compiler, CMake and the libraries the game builds and runs with,
#                                and matplotlib for the plots of `stackfort simulate`
#   tools/install-deps.sh test   (the default) also the test, benchmark and check tools
# Idempotent: a machine that has them all installs nothing and says so.
set -euo pipefail

profile=${1:-test}
# mold links the programs in seconds where GNU ld takes minutes (the build falls back to lld or
# GNU ld when it is missing).
play_packages=(
  build-essential cmake pkg-config mold
  libsdl2-dev libepoxy-dev libimgui-dev libglm-dev libbullet-dev libopenal-dev
  nlohmann-json3-dev libcli11-dev libstb-dev libtweeny-dev fonts-dejavu-core libgl1-mesa-dri
  python3-matplotlib
)
# GoogleTest and Google Benchmark, the virtual display for the window tests, Mono for the
# save-file interop tests, clang-format and Python for the checks.
test_packages=(
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth mono-mcs mono-runtime clang-format python3
)
case "$profile" in
  play) packages=("${play_packages[@]}") ;;
  test) packages=("${play_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "install-deps: unknown profile \"$profile\" (expected play or test)" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: every package of the $profile profile is installed"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those missing.
# Safe to run again and again; runs apt only when something is absent.
# --bench adds the load tools bench/http/run.sh drives (wrk, and nginx as its anchor);
# neither the build nor the tests need them.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core
  libcurl4-openssl-dev libssl-dev nlohmann-json3-dev libstb-dev
  libsqlite3-dev libfftw3-dev libcpp-httplib-dev libboost-dev
  libsndfile1-dev libsamplerate0-dev
  libpq-dev postgresql redis-server libhiredis-dev haproxy
  libgtest-dev libgmock-dev libbenchmark-dev
  python3 clang clang-format
  espeak-ng
)
if [ "${1:-}" = "--bench" ]; then
  packages+=(wrk nginx)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# Installs the Debian packages that a build needs, when they are missing.
# Usage: scripts/deps.sh build|test|run|headless
# As root it runs apt-get; otherwise it prints the one line to run and fails.
set -euo pipefail

build_pkgs=(build-essential cmake pkg-config libcurl4-openssl-dev
            libwxgtk3.2-dev libgtk-3-dev libx11-dev)
test_pkgs=(libgtest-dev libgmock-dev libbenchmark-dev nginx-light locales clang libclang-rt-14-dev
           xvfb libxfixes-dev libxtst-dev imagemagick twm shared-mime-info)
# Without a display, scripts/run.sh runs the program on a private X server.
run_pkgs=()
headless_pkgs=(xvfb xdotool imagemagick)

case "${1:-build}" in
  build) wanted=("${build_pkgs[@]}") ;;
  test)  wanted=("${build_pkgs[@]}" "${test_pkgs[@]}") ;;
  run)   wanted=("${build_pkgs[@]}" "${run_pkgs[@]}") ;;
  headless) wanted=("${build_pkgs[@]}" "${headless_pkgs[@]}") ;;
  *) echo "usage: $0 build|test|run|headless" >&2; exit 2 ;;
esac

missing=()
for pkg in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
else
  echo "Missing packages. Run:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

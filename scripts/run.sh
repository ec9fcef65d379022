#!/usr/bin/env bash
# Builds everything and starts the desktop program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh run
cmake -S . -B build/main -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/main -j "$(nproc)"
if [ -x build/main/app/quendrix ]; then
  exec build/main/app/quendrix "$@"
fi
echo "Built the engine and Ferrule; the desktop program QUENDRIX is not there yet."

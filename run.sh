#!/usr/bin/env bash
# Installs what is missing, builds the viewer, creates demo databases beside
# it when none exist, and starts it.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"

bin=build/bin
if [ ! -f "$bin/wheelhubwf.db" ]; then
    "$bin/rimscan-demo-db" "$bin"
fi
exec "$bin/rimscan-viewer"

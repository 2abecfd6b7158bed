#!/usr/bin/env bash
# Installs what is missing, builds the viewer and the demo database tool
# (optimised, without the tests and benchmarks) in build-run/, creates demo
# databases beside the viewer when none exist, and starts it. The tests build
# in build/ (test.sh), so neither rebuilds the other's objects.
# RIMSCAN_JOBS=N runs at most N compilers at once; default: one a core.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
jobs=${RIMSCAN_JOBS:-$(nproc)}
build_dir=build-run
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build "$build_dir" -j"$jobs" --target rimscan-viewer rimscan_translations rimscan-demo-db

bin=$build_dir/bin
if [ ! -f "$bin/wheelhubwf.db" ]; then
    "$bin/rimscan-demo-db" "$bin"
fi
exec "$bin/rimscan-viewer"

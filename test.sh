#!/usr/bin/env bash
# Installs what is missing, builds everything with the tests (Debug, in
# build/, apart from run.sh's build-run/) and runs every test offscreen.
# RIMSCAN_SANITIZE=ON ./test.sh runs them under address and undefined-behaviour
# sanitizers, in build-sanitize/.
# RIMSCAN_JOBS=N runs at most N compilers (and tests) at once; default: one a core.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
jobs=${RIMSCAN_JOBS:-$(nproc)}
sanitize=${RIMSCAN_SANITIZE:-OFF}
build_dir=build
if [ "$sanitize" = ON ]; then
    build_dir=build-sanitize
fi
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRIMSCAN_SANITIZE="$sanitize"
cmake --build "$build_dir" -j"$jobs"

export QT_QPA_PLATFORM=offscreen
cd "$build_dir"
ctest --output-on-failure -j"$jobs"

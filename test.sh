#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test offscreen.
# RIMSCAN_SANITIZE=ON ./test.sh runs them under address and undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
sanitize=${RIMSCAN_SANITIZE:-OFF}
build_dir=build
if [ "$sanitize" = ON ]; then
    build_dir=build-sanitize
fi
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRIMSCAN_SANITIZE="$sanitize"
cmake --build "$build_dir" -j"$(nproc)"

export QT_QPA_PLATFORM=offscreen
cd "$build_dir"
ctest --output-on-failure -j"$(nproc)"

#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks and runs each of them with
# its default sizes, one after another so that they do not disturb each
# other's figures.
#
#   scripts/benchmarks.sh                          every benchmark
#   scripts/benchmarks.sh bench_export ...         only those named
#   scripts/benchmarks.sh bench_paging -- 100000 --no-images
#                                                  those named, each given the
#                                                  arguments after "--"
#
# The figures stand beside the sqlite3 shell's, so they come from an optimised
# build of their own; RIMSCAN_BUILD_DIR chooses its folder (default: build-bench).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
build_dir=${RIMSCAN_BUILD_DIR:-build-bench}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build_dir" -j"${RIMSCAN_JOBS:-$(nproc)}" --target benchmarks

export QT_QPA_PLATFORM=offscreen
names=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    names+=("$1")
    shift
done
[ $# -gt 0 ] && shift   # the "--"; what follows goes to each benchmark

status=0
while IFS= read -r benchmark; do
    name=$(basename "$benchmark")
    if [ ${#names[@]} -gt 0 ] && ! printf '%s\n' "${names[@]}" | grep -qx "$name"; then
        continue
    fi
    echo "== $name"
    if ! (cd "$(dirname "$benchmark")" && "$benchmark" "$@"); then
        echo "== $name FAILED"
        status=1
    fi
done < "$build_dir/benchmarks/list.txt"
exit $status

#!/usr/bin/env bash
# Takes the README's screenshots again, in Chinese and in English: builds what
# is missing, writes a demo database of 200,000 records over a week (once),
# and runs the real window under Xvfb through rimscan-screenshots, which
# saves docs/<shot>_zh.png and docs/<shot>_en.png (the shift report's PDF
# page as docs/report_zh.png and docs/report_en.png).
# It builds in test.sh's folder build/, with its configuration, so that the
# one reuses the other's objects; RIMSCAN_BUILD=folder uses another folder.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$(realpath -m "${RIMSCAN_BUILD:-build}")

scripts/install-deps.sh xvfb xauth
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRIMSCAN_SANITIZE=OFF
fi
cmake --build "$build" -j"$(nproc)" --target rimscan-screenshots rimscan-demo-db rimscan_translations

days=7
data=$build/screenshots
if [ ! -f "$data/wheelhubwf.db" ]; then
    "$build/bin/rimscan-demo-db" "$data" --records 200000 --days "$days"
fi

# shoot LANGUAGE SUFFIX: the window in LANGUAGE, its shots named *_SUFFIX.png.
shoot() {
    local run=$data/$1
    mkdir -p "$run"
    cat > "$run/rimscan.ini" <<INI
[General]
language=$1
database=../wheelhubwf.db
models=../pattern/modelTemplate.db
exportFolder=$data
INI
    (cd "$run" && xvfb-run -a -s "-screen 0 1600x1000x24" \
        "$build/bin/rimscan-screenshots" "$root/docs" "$2" "$days")
}

shoot Chinese zh
shoot English en

# The shift reports' first pages as pictures beside the window's shots.
for suffix in zh en; do
    pdftoppm -png -r 60 -singlefile "docs/report_$suffix.pdf" "docs/report_$suffix"
    rm "docs/report_$suffix.pdf"
done

#!/usr/bin/env bash
# Runs the screenshot tour offscreen on a small demo database, so that a
# renamed button or a dialog that no longer opens shows here and not first
# in scripts/screenshots.sh.
# Usage: check_tour.sh BIN_DIR SCRATCH_DIR
set -euo pipefail
bin=$1
scratch=$2

rm -rf "$scratch"
mkdir -p "$scratch/run"
"$bin/rimscan-demo-db" "$scratch" --records 2000 --days 2 > /dev/null
cat > "$scratch/run/rimscan.ini" <<INI
[General]
language=English
database=../wheelhubwf.db
models=../pattern/modelTemplate.db
exportFolder=$scratch
INI
(cd "$scratch/run" && QT_QPA_PLATFORM=offscreen "$bin/rimscan-screenshots" "$scratch/shots" en 2)
for shot in production timedlg savedlg imageview statistics logs quality; do
    if [ ! -s "$scratch/shots/${shot}_en.png" ]; then
        echo "the tour did not save ${shot}_en.png"
        exit 1
    fi
done
if ! pdftotext "$scratch/shots/report_en.pdf" - | grep -q "2000"; then
    echo "the tour's report does not hold the period's 2000 records"
    exit 1
fi
echo "the tour saved every shot"

#!/usr/bin/env bash
# Installs the build into a fresh prefix, starts the installed viewer offscreen
# with the English interface, and waits until it has installed its English
# translation from share/rimscan-viewer/language beside its bin/ folder.
# Usage: check_installed_viewer.sh CMAKE BUILD_DIR SCRATCH_DIR
set -euo pipefail
cmake=$1
build=$2
scratch=$3

rm -rf "$scratch"
mkdir -p "$scratch/prefix" "$scratch/run/pattern"
scratch=$(realpath "$scratch")
prefix=$scratch/prefix
"$cmake" --install "$build" --prefix "$prefix" > /dev/null

# The databases go into the scratch folder, not beside the installed executable.
cat > "$scratch/run/rimscan.ini" <<'INI'
[General]
language=English
database=wheelhubwf.db
models=pattern/modelTemplate.db
INI

log=$scratch/viewer.log
(cd "$scratch/run" && QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="rimscan.language.debug=true" \
    exec "$prefix/bin/rimscan-viewer") 2> "$log" &
viewer=$!
trap 'kill "$viewer" 2> /dev/null || true' EXIT

expected="installed translation \"$prefix/share/rimscan-viewer/language/English/rimscan_en.qm\""
deadline=$((SECONDS + 60))
while ((SECONDS < deadline)); do
    if grep -qF "$expected" "$log"; then
        echo "the installed viewer loaded its English translation"
        exit 0
    fi
    if grep -q "rimscan.language: no " "$log"; then
        echo "the installed viewer did not find its English translation:"
        cat "$log"
        exit 1
    fi
    if ! kill -0 "$viewer" 2> /dev/null; then
        echo "the installed viewer ended before loading its English translation:"
        cat "$log"
        exit 1
    fi
    sleep 0.1
done
echo "the installed viewer did not load its English translation within a minute:"
cat "$log"
exit 1

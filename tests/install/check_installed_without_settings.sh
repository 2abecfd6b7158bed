#!/usr/bin/env bash
# Installs the build into a fresh prefix and starts the installed viewer
# offscreen without any settings file: it must say where it looked for the
# station's database and how to name it, and make no file in its program
# folder.
# Usage: check_installed_without_settings.sh CMAKE BUILD_DIR SCRATCH_DIR
set -euo pipefail
cmake=$1
build=$2
scratch=$3

rm -rf "$scratch"
mkdir -p "$scratch/prefix" "$scratch/run" "$scratch/home"
scratch=$(realpath "$scratch")
prefix=$scratch/prefix
"$cmake" --install "$build" --prefix "$prefix" > /dev/null
before=$(ls -A "$prefix/bin")

log=$scratch/viewer.log
(cd "$scratch/run" && unset XDG_CONFIG_HOME XDG_DATA_HOME && HOME="$scratch/home" \
    QT_QPA_PLATFORM=offscreen exec "$prefix/bin/rimscan-viewer") 2> "$log" &
viewer=$!
trap 'kill "$viewer" 2> /dev/null || true' EXIT

expected="没有找到站点的数据库：$prefix/bin/wheelhubwf.db 不存在，也不会新建。请在设置文件 $scratch/home/.config/rimscan-viewer/rimscan.ini 中用 database=文件路径 写明站点的数据库 wheelhubwf.db"
deadline=$((SECONDS + 60))
while ((SECONDS < deadline)); do
    if grep -qF "$expected" "$log"; then
        after=$(ls -A "$prefix/bin")
        if [[ "$after" != "$before" ]]; then
            echo "the installed viewer made files in its program folder:"
            echo "$after"
            exit 1
        fi
        echo "the installed viewer said how to name the station's database and made no file"
        exit 0
    fi
    if ! kill -0 "$viewer" 2> /dev/null; then
        echo "the installed viewer ended before saying where it looked:"
        cat "$log"
        exit 1
    fi
    sleep 0.1
done
echo "the installed viewer did not say where it looked within a minute:"
cat "$log"
exit 1

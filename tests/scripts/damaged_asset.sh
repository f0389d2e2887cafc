#!/usr/bin/env bash
# A resources folder with one damaged asset: `lanesplit sim` and the window both refuse to start,
# exit non-zero and name the file and the field; the intact copy of the same folder runs.
set -euo pipefail
binary=${1:?usage: damaged_asset.sh LANESPLIT_BINARY SOURCE_DIR}
source_dir=${2:?usage: damaged_asset.sh LANESPLIT_BINARY SOURCE_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$source_dir/resources" "$work/resources"
echo '{ "seed": 1, "fps": 30, "duration": 1, "scene": 2, "prefs": { "currentMode": 2 } }' \
  >"$work/run.json"

sim() { LANESPLIT_RESOURCES="$work/resources" ALSOFT_DRIVERS=null timeout 60 "$binary" sim \
  "$work/run.json" >"$work/out" 2>"$work/err"; }

sim || { cat "$work/err"; echo "damaged_asset: the intact copy did not run"; exit 1; }

sed -i 's/"fogEnd": 400/"fogEnd": -1/' "$work/resources/weathers.json"
status=0
sim || status=$?
want='resources/weathers.json: weathers[0].fogEnd'
if [ "$status" -eq 0 ]; then
  echo "damaged_asset: sim ran on a fog end of -1 (exit 0)"; exit 1
fi
grep -qF "$want" "$work/err" \
  || { cat "$work/err"; echo "damaged_asset: sim's message does not name $want"; exit 1; }
[ "$(wc -l <"$work/err")" -eq 1 ] \
  || { cat "$work/err"; echo "damaged_asset: sim said more than one line"; exit 1; }

# the window checks before it looks for a display, so no display is needed to see the refusal
status=0
LANESPLIT_RESOURCES="$work/resources" DISPLAY= timeout 60 "$binary" --frames 1 --data-dir "$work/data" \
  --config-dir "$work/config" >"$work/out" 2>"$work/err" || status=$?
if [ "$status" -eq 0 ]; then
  echo "damaged_asset: the window started on a fog end of -1"; exit 1
fi
grep -qF "$want" "$work/err" \
  || { cat "$work/err"; echo "damaged_asset: the window's message does not name $want"; exit 1; }
echo "damaged_asset: both refuse, naming $want"

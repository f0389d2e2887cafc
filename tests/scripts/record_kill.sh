#!/usr/bin/env bash
# Records a windowed run on a virtual display, kills the game with SIGKILL in the middle of it,
# and replays what it left: the recording holds every frame up to the kill and `sim` reads it.
set -euo pipefail
binary=${1:?usage: record_kill.sh LANESPLIT_BINARY [SOURCE_DIR]}
work=$(mktemp -d)
game=
trap '[ -n "$game" ] && kill -9 "$game" 2>/dev/null; rm -rf "$work"' EXIT

command -v xvfb-run >/dev/null || { echo "record_kill: xvfb-run is missing (scripts/install-deps.sh installs it)"; exit 1; }

ALSOFT_DRIVERS=null LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1280x720x24" \
  "$binary" --data-dir "$work/data" --record "$work/run.json" >"$work/log" 2>&1 &
runner=$!
# the game itself, not xvfb-run: its pid is the holder written into the data folder's lock file
for _ in $(seq 600); do
  [ -s "$work/data/lanesplit.lock" ] && [ -s "$work/run.json" ] && break
  sleep 0.1
done
game=$(tr -d '\n' <"$work/data/lanesplit.lock" 2>/dev/null || true)
[ -n "$game" ] || { cat "$work/log"; echo "record_kill: the game did not start recording"; exit 1; }
# some frames into the run, however fast this machine draws them
for _ in $(seq 1200); do
  [ "$(grep -c '^{"dt"' "$work/run.json" || true)" -ge 100 ] && break
  sleep 0.1
done
kill -9 "$game"
wait "$runner" 2>/dev/null || true
game=

frames=$(grep -c '^{"dt"' "$work/run.json" || true)
[ "$frames" -ge 100 ] || { cat "$work/log"; echo "record_kill: only $frames frames were recorded"; exit 1; }
ALSOFT_DRIVERS=null timeout 120 "$binary" sim "$work/run.json" >"$work/summary" 2>"$work/sim.log" \
  || { cat "$work/sim.log"; echo "record_kill: the recording left by the kill does not replay"; exit 1; }
python3 - "$work/summary" "$work/run.json" <<'PY'
import json, sys
summary = json.loads(open(sys.argv[1]).read())
text = open(sys.argv[2]).read()
whole = text[:text.rfind('\n') + 1]
frames = sum(1 for line in whole.splitlines() if line.startswith('{"dt"'))
assert summary['frames'] == frames, (summary['frames'], frames)
print('record_kill: killed after %d recorded frames, all of them replayed' % frames)
PY

#!/usr/bin/env bash
# Rides the autopilot through MINUTES of game time in each mode (the stored "currentMode" 0, 1
# and 2, one process each, side by side) and checks that every run ended clean: exit status 0,
# no sanitizer report, no log line above a warning, and a trace that reaches its end line.
#   scripts/soak.sh LANESPLIT_BINARY MINUTES
set -euo pipefail
binary=${1:?usage: soak.sh LANESPLIT_BINARY MINUTES}
minutes=${2:?usage: soak.sh LANESPLIT_BINARY MINUTES}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

pids=()
for mode in 0 1 2; do
  cat >"$work/mode$mode.json" <<JSON
{"seed": $((11 + mode)), "duration": $((minutes * 60)), "scene": 2, "autopilot": true,
 "sample_every": 10, "prefs": {"currentMode": $mode}}
JSON
  ( start=$(date +%s)
    ALSOFT_DRIVERS=null "$binary" sim "$work/mode$mode.json" --trace "$work/mode$mode.jsonl" \
      >"$work/mode$mode.summary" 2>"$work/mode$mode.log"
    echo $? >"$work/mode$mode.status"
    echo $(( $(date +%s) - start )) >"$work/mode$mode.wall" ) &
  pids+=($!)
done
wait "${pids[@]}"

failed=0
for mode in 0 1 2; do
  status=$(cat "$work/mode$mode.status")
  problems=$(grep -cE 'ERROR|runtime error|SUMMARY: |\[error\]|\[fatal\]' "$work/mode$mode.log" || true)
  ended=$(grep -c '"kind":"end"' "$work/mode$mode.jsonl" || true)
  summary=$(cat "$work/mode$mode.summary")
  if [ "$status" -ne 0 ] || [ "$problems" -ne 0 ] || [ "$ended" -ne 1 ]; then
    failed=1
    echo "soak: mode $mode FAILED (exit $status, $problems problem lines, end line: $ended)"
    grep -E 'ERROR|runtime error|SUMMARY: |\[error\]|\[fatal\]' "$work/mode$mode.log" | head -20
    tail -5 "$work/mode$mode.log"
    continue
  fi
  python3 - "$mode" "$minutes" "$(cat "$work/mode$mode.wall")" "$summary" <<'PY'
import json, sys
mode, minutes, wall, summary = sys.argv[1], float(sys.argv[2]), sys.argv[3], json.loads(sys.argv[4])
assert summary['simSeconds'] >= minutes * 60 - 0.1, summary
print('soak: mode %s: %.1f min of game time, %d frames, %d crashes, %d near misses, %.2f km, clean (%s s)'
      % (mode, summary['simSeconds'] / 60, summary['frames'], summary['crashes'], summary['nearMisses'],
         summary['distance'], wall))
PY
done
exit $failed

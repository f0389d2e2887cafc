#!/usr/bin/env bash
# How fair the career's opening is: the autopilot rides each of the first levels once (headless,
# with traffic, one seed) and the table shows whether it won and with how much time left. A
# level the autopilot loses is one a new player will find hard.
#
#   scripts/career-curve.sh [BINARY] [LEVELS] [SEED]
set -euo pipefail
binary=${1:-build/release/lanesplit}
levels=${2:-10}
seed=${3:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '%-6s %-12s %-5s %-10s %s\n' level kind won time_left crashes
for ((level = 0; level < levels; level++)); do
  cat >"$work/s.json" <<JSON
{ "seed": $seed, "fps": 60, "duration": 300, "scene": 2,
  "prefs": { "currentMode": 1, "currentCareerLevel": $level, "currentFakeCareerLevel": $level,
             "numOfDiamonds": 0 },
  "traffic": true, "autopilot": true, "sample_every": 60 }
JSON
  ALSOFT_DRIVERS=null "$binary" sim "$work/s.json" --trace "$work/t.jsonl" >"$work/log" 2>&1 \
    || { cat "$work/log"; exit 1; }
  python3 - "$work/t.jsonl" "$level" <<'PY'
import json, sys
events = [e for e in map(json.loads, open(sys.argv[1])) if e['kind'] == 'event']
start = next(e for e in events if e['name'] == 'level_started')
end = next((e for e in events if e['name'] in ('level_won', 'level_failed')), None)
won = end is not None and end['name'] == 'level_won'
left = '%.1f s' % end['timeLeft'] if won else '-'
crashes = sum(1 for e in events if e['name'] == 'crash' and (end is None or e['t'] <= end['t']))
print('%-6d %-12s %-5s %-10s %d' % (int(sys.argv[2]) + 1, start['type'], 'won' if won else 'lost',
                                   left, crashes))
PY
done

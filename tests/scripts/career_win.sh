#!/usr/bin/env bash
# The autopilot wins the first career level (a checkpoint level) with traffic: two checkpoint
# bonuses, the win at the last one, the results and Continue to the menu. Checks the trace for
# the moments and design events of that road, in order, and the stored career and wallet.
set -euo pipefail
binary=${1:?usage: career_win.sh LANESPLIT_BINARY SOURCE_DIR}
source_dir=${2:?usage: career_win.sh LANESPLIT_BINARY SOURCE_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ALSOFT_DRIVERS=null timeout 120 "$binary" sim "$source_dir/tests/scripts/scenarios/career_win.json" \
  --trace "$work/trace.jsonl" >"$work/log" 2>&1 \
  || { cat "$work/log"; echo "career_win: the run did not finish"; exit 1; }

python3 - "$work/trace.jsonl" <<'PY'
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1])]
events = [l for l in lines if l['kind'] == 'event']
def label(e):
    if e['name'] == 'design_event': return 'design:' + e['event']
    if e['name'] == 'sound': return 'sound:' + e['cue']
    if e['name'] in ('scene_loaded', 'load_scene'): return '%s:%d' % (e['name'], e['index'])
    return e['name']
seen = [label(e) for e in events]
want = ['design:GameStarted_Mode_Career_0', 'level_started', 'race_started', 'checkpoint',
        'checkpoint', 'sound:PlayMissionComplete', 'level_won', 'design:CareerLevel_1_Completed',
        'sound:PlayCashCount', 'sound:PlayButtonTapSound', 'load_scene:1', 'scene_loaded:1']
pos = 0
for w in want:
    try:
        pos = seen.index(w, pos) + 1
    except ValueError:
        sys.exit('career_win: missing or out of order: %s\nseen: %s' % (w, seen))
assert 'revive_offer' not in seen and 'level_failed' not in seen, seen
start = next(e for e in events if e['name'] == 'level_started')
checkpoints = [e for e in events if e['name'] == 'checkpoint']
won = next(e for e in events if e['name'] == 'level_won')
assert start['type'] == 'checkpoints' and start['level'] == 0, start
assert [c['index'] for c in checkpoints] == [1, 2], 'the last checkpoint pays no bonus'
third = start['distance'] / 3
for c in checkpoints:
    assert abs(c['z'] - third * c['index']) < 1, c
    assert c['bonus'] > 0
assert won['shown'] == 1 and won['revives'] == 0 and won['timeLeft'] > 0, won
assert won['coins'] == won['total'] > 0, won
end = next(l for l in lines if l['kind'] == 'end')['prefs']
assert end['currentCareerLevel'] == 1 and end['currentFakeCareerLevel'] == 1, end
assert end['numOfCoins'] == 40 + won['coins'], end
print('career_win: won level 1 at %.1f s with %.1f s left, %d checkpoints, %d coins'
      % (won['t'], won['timeLeft'], len(checkpoints), won['coins']))
PY

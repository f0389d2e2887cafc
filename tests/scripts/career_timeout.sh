#!/usr/bin/env bash
# A first career level ridden without the throttle: the clock runs out, the revive offer opens,
# Yes without diamonds toasts, No fails the level, Home leaves for the menu. Checks the trace for
# those moments and design events, in order, and that the career and the wallet are unchanged.
set -euo pipefail
binary=${1:?usage: career_timeout.sh LANESPLIT_BINARY SOURCE_DIR}
source_dir=${2:?usage: career_timeout.sh LANESPLIT_BINARY SOURCE_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ALSOFT_DRIVERS=null timeout 120 "$binary" sim \
  "$source_dir/tests/scripts/scenarios/career_timeout.json" --trace "$work/trace.jsonl" \
  >"$work/log" 2>&1 || { cat "$work/log"; echo "career_timeout: the run did not finish"; exit 1; }

python3 - "$work/trace.jsonl" <<'PY'
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1])]
events = [l for l in lines if l['kind'] == 'event']
def label(e):
    if e['name'] == 'design_event': return 'design:' + e['event']
    if e['name'] == 'toast': return 'toast:' + e['text']
    if e['name'] in ('scene_loaded', 'load_scene'): return '%s:%d' % (e['name'], e['index'])
    return e['name']
seen = [label(e) for e in events]
want = ['design:GameStarted_Mode_Career_0', 'level_started', 'race_started', 'revive_offer',
        'design:CareerLevel_Timeout_Yes_Clicked', 'toast:Not Enough Diamonds!', 'level_failed',
        'design:CareerLevel_0Failed', 'design:CareerLevel_Timeout_No_Clicked', 'load_scene:1',
        'scene_loaded:1']
pos = 0
for w in want:
    try:
        pos = seen.index(w, pos) + 1
    except ValueError:
        sys.exit('career_timeout: missing or out of order: %s\nseen: %s' % (w, seen))
for never in ('level_won', 'revive', 'design:CareerLevel_Timeout_Yes_DiamondSpent'):
    assert never not in seen, never
start = next(e for e in events if e['name'] == 'level_started')
offer = next(e for e in events if e['name'] == 'revive_offer')
failed = next(e for e in events if e['name'] == 'level_failed')
# no checkpoint was reached at base speed, so the clock ran exactly the level's budget
assert abs(offer['t'] - start['t'] - start['time']) < 0.1, (start, offer)
assert offer['seconds'] == 10
assert 0 < failed['t'] - offer['t'] < 10, 'the decline came before the countdown ended'
assert failed['shown'] == 0 and failed['revives'] == 0, failed
end = next(l for l in lines if l['kind'] == 'end')['prefs']
assert end['currentCareerLevel'] == 0 and end['currentFakeCareerLevel'] == 0, end
assert end['numOfCoins'] == 40 and end['numOfDiamonds'] == 0, end
print('career_timeout: the clock ran out at %.1f s, declined %.1f s into the offer'
      % (offer['t'], failed['t'] - offer['t']))
PY

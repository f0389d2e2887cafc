#!/usr/bin/env bash
# An endless run with traffic: near misses, a crash, Yes without diamonds, the decline, the
# results panel and Home. Checks the trace for the moments and design events of that road, in
# order, that the stored best is the run's score, and that the coins the results pay from the
# run's tallies reach the wallet.
set -euo pipefail
binary=${1:?usage: endless_decline.sh LANESPLIT_BINARY SOURCE_DIR}
source_dir=${2:?usage: endless_decline.sh LANESPLIT_BINARY SOURCE_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ALSOFT_DRIVERS=null timeout 120 "$binary" sim "$source_dir/tests/scripts/scenarios/endless_decline.json" \
  --trace "$work/trace.jsonl" >"$work/log" 2>&1 \
  || { cat "$work/log"; echo "endless_decline: the run did not finish"; exit 1; }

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
want = ['design:GameStarted_Mode_Endless', 'race_started', 'near_miss', 'revive_offer',
        'design:EndlessLevel_Timeout_Yes_Clicked', 'toast:Not Enough Diamonds!',
        'design:Endless_Level_Crashed', 'results', 'design:EndlessLevel_Timeout_No_Clicked',
        'load_scene:1', 'scene_loaded:1']
pos = 0
for w in want:
    try:
        pos = seen.index(w, pos) + 1
    except ValueError:
        sys.exit('endless_decline: missing or out of order: %s\nseen: %s' % (w, seen))
assert 'design:EndlessLevel_Timeout_Yes_DiamondSpent' not in seen, 'a diamond was spent'
offer = next(e for e in events if e['name'] == 'revive_offer')
results = next(e for e in events if e['name'] == 'results')
near = [e for e in events if e['name'] == 'near_miss' and e['t'] < offer['t']]
assert near, 'no near miss before the crash'
assert results['t'] - offer['t'] < 10, 'the decline did not end the run before the countdown'
assert results['score'] == offer['score'] == results['best'], (offer, results)
assert results['score'] > sum(e['points'] for e in near), 'the score has no distance in it'
lines_paid = [results[k] for k in ('distance', 'speeding', 'retrograde', 'overtake')]
assert results['coins'] == sum(lines_paid) and results['distance'] > 0, results
assert results['overtake'] > 0, 'the near misses paid nothing'
end = next(l for l in lines if l['kind'] == 'end')
assert end['prefs']['numOfCoins'] == results['coins'], (end['prefs'], results)
assert end['prefs']['endlessHighscore'] == results['score'], (end['prefs'], results)
assert end['prefs']['numOfDiamonds'] == 0
print('endless_decline: %d near misses, score %d, %d coins, results %.1f s after the crash'
      % (len(near), results['score'], results['coins'], results['t'] - offer['t']))
PY

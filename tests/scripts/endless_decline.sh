#!/usr/bin/env bash
# An endless run with traffic: near misses, a crash, Yes without diamonds, the decline, the
# results panel and Home. Checks the trace for the moments and design events of that road, in
# order, that the stored best is the run's score, and that the coins the results pay from the
# run's tallies reach the wallet.
source "$(dirname "$0")/lib/play_scenario.sh"

python3 - "$trace" <<'PY'
import sys
from trace_checks import end_prefs, expect_in_order, label, read
lines, events = read(sys.argv[1])
seen = [label(e) for e in events]
want = ['design:GameStarted_Mode_Endless', 'race_started', 'near_miss', 'revive_offer',
        'design:EndlessLevel_Timeout_Yes_Clicked', 'toast:Not Enough Diamonds!',
        'design:Endless_Level_Crashed', 'results', 'design:EndlessLevel_Timeout_No_Clicked',
        'load_scene:1', 'scene_loaded:1']
expect_in_order('endless_decline', seen, want)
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
end = end_prefs(lines)
assert end['numOfCoins'] == results['coins'], (end, results)
assert end['endlessHighscore'] == results['score'], (end, results)
assert end['numOfDiamonds'] == 0
print('endless_decline: %d near misses, score %d, %d coins, results %.1f s after the crash'
      % (len(near), results['score'], results['coins'], results['t'] - offer['t']))
PY

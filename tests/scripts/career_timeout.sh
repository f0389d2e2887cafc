#!/usr/bin/env bash
# A first career level ridden without the throttle: the clock runs out, the revive offer opens,
# Yes without diamonds toasts, No fails the level, Home leaves for the menu. Checks the trace for
# those moments and design events, in order, and that the career and the wallet are unchanged.
source "$(dirname "$0")/lib/play_scenario.sh"

python3 - "$trace" <<'PY'
import sys
from trace_checks import end_prefs, expect_in_order, label, read
lines, events = read(sys.argv[1])
seen = [label(e) for e in events]
want = ['design:GameStarted_Mode_Career_0', 'level_started', 'race_started', 'revive_offer',
        'design:CareerLevel_Timeout_Yes_Clicked', 'toast:Not Enough Diamonds!', 'level_failed',
        'design:CareerLevel_0Failed', 'design:CareerLevel_Timeout_No_Clicked', 'load_scene:1',
        'scene_loaded:1']
expect_in_order('career_timeout', seen, want)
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
end = end_prefs(lines)
assert end['currentCareerLevel'] == 0 and end['currentFakeCareerLevel'] == 0, end
assert end['numOfCoins'] == 40 and end['numOfDiamonds'] == 0, end
print('career_timeout: the clock ran out at %.1f s, declined %.1f s into the offer'
      % (offer['t'], failed['t'] - offer['t']))
PY

#!/usr/bin/env bash
# The autopilot wins the first career level (a checkpoint level) with traffic: two checkpoint
# bonuses, the win at the last one, the results and Continue to the menu. Checks the trace for
# the moments and design events of that road, in order, and the stored career and wallet.
source "$(dirname "$0")/lib/play_scenario.sh"

python3 - "$trace" <<'PY'
import sys
from trace_checks import end_prefs, expect_in_order, label, read
lines, events = read(sys.argv[1])
seen = [label(e) for e in events]
want = ['design:GameStarted_Mode_Career_0', 'level_started', 'race_started', 'checkpoint',
        'checkpoint', 'sound:PlayMissionComplete', 'level_won', 'design:CareerLevel_1_Completed',
        'sound:PlayCashCount', 'sound:PlayButtonTapSound', 'load_scene:1', 'scene_loaded:1']
expect_in_order('career_win', seen, want)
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
end = end_prefs(lines)
assert end['currentCareerLevel'] == 1 and end['currentFakeCareerLevel'] == 1, end
assert end['numOfCoins'] == 40 + won['coins'], end
print('career_win: won level 1 at %.1f s with %.1f s left, %d checkpoints, %d coins'
      % (won['t'], won['timeLeft'], len(checkpoints), won['coins']))
PY

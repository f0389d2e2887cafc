#!/usr/bin/env bash
# An endless run revived by a rewarded video, end to end through the simulated mediation
# network: its first rewarded load fails and is retried 2 s later, the rider crashes, "WATCH A
# VIDEO" puts the ad on screen, it pays its impression, runs to the end and grants the revive,
# and closing it asks for the next ad. Checks the trace for that road, in order, and that the
# offer's countdown held while the video covered the game.
source "$(dirname "$0")/lib/play_scenario.sh"

python3 - "$trace" <<'PY'
import sys
from trace_checks import end_prefs, expect_in_order, read
lines, events = read(sys.argv[1])
def label(e):
    n = e['name']
    if n.startswith('ad_') or n == 'paid_impression':
        extra = ':' + e['stage'] if n == 'ad_failed' else ''
        return '%s:%s/%s%s' % (n, e['format'], e['network'], extra)
    if n == 'reward': return 'reward:' + e['type']
    return n
seen = [label(e) for e in events if e['name'] not in ('sound', 'spike_block', 'road_segment')]
want = ['ad_requested:rewarded/Max', 'ad_failed:rewarded/Max:load', 'ad_requested:rewarded/Max',
        'ad_loaded:rewarded/Max', 'crash', 'revive_offer',
        'ad_shown:rewarded/Max', 'paid_impression:rewarded/Max', 'reward:ReviveEndless', 'revive',
        'ad_closed:rewarded/Max', 'ad_requested:rewarded/Max']
expect_in_order('endless_rewarded_revive', seen, want)
def one(name, **fields):
    return next(e for e in events if e['name'] == name and all(e.get(k) == v for k, v in fields.items()))
failed = one('ad_failed', format='rewarded', network='Max')
retried = [e for e in events if e['name'] == 'ad_requested' and e['format'] == 'rewarded'
           and e['network'] == 'Max' and e['t'] > failed['t']][0]
assert failed['retry'] == 2 and abs(retried['t'] - failed['t'] - 2) < 0.05, (failed, retried)
offer, shown = one('revive_offer'), one('ad_shown', format='rewarded')
paid, reward = one('paid_impression', format='rewarded'), one('reward')
revive = one('revive')
assert paid['value'] == 0.0125, paid
assert revive['t'] == reward['t'] and revive['by'] == 'rewarded_video', revive
watched = reward['t'] - shown['t']
assert 14.9 < watched < 15.2, 'the reward came %.2f s into the video' % watched
assert reward['t'] - offer['t'] > 10, 'the offer ran out while the video played'
assert not any(e['name'] == 'results' for e in events), 'the run ended instead of reviving'
end = end_prefs(lines)
assert end['numOfDiamonds'] == 0, 'a diamond was spent'
print('endless_rewarded_revive: retried after %.1f s, reward %.1f s after the crash, paid %s'
      % (retried['t'] - failed['t'], reward['t'] - offer['t'], paid['value']))
PY

#!/usr/bin/env bash
# An endless run revived by a rewarded video, end to end through the simulated mediation
# network: its first rewarded load fails and is retried 2 s later, the rider crashes, "WATCH A
# VIDEO" puts the ad on screen, it pays its impression, runs to the end and grants the revive,
# and closing it asks for the next ad. Checks the trace for that road, in order, and that the
# offer's countdown held while the video covered the game.
set -euo pipefail
binary=${1:?usage: endless_rewarded_revive.sh LANESPLIT_BINARY SOURCE_DIR}
source_dir=${2:?usage: endless_rewarded_revive.sh LANESPLIT_BINARY SOURCE_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ALSOFT_DRIVERS=null timeout 120 "$binary" sim \
  "$source_dir/tests/scripts/scenarios/endless_rewarded_revive.json" \
  --trace "$work/trace.jsonl" >"$work/log" 2>&1 \
  || { cat "$work/log"; echo "endless_rewarded_revive: the run did not finish"; exit 1; }

python3 - "$work/trace.jsonl" <<'PY'
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1])]
events = [l for l in lines if l['kind'] == 'event']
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
pos = 0
for w in want:
    try:
        pos = seen.index(w, pos) + 1
    except ValueError:
        sys.exit('endless_rewarded_revive: missing or out of order: %s\nseen: %s' % (w, seen))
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
end = next(l for l in lines if l['kind'] == 'end')
assert end['prefs']['numOfDiamonds'] == 0, 'a diamond was spent'
print('endless_rewarded_revive: retried after %.1f s, reward %.1f s after the crash, paid %s'
      % (retried['t'] - failed['t'], reward['t'] - offer['t'], paid['value']))
PY

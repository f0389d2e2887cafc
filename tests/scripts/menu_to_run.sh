#!/usr/bin/env bash
# From the splash through the main menu into the garage (a bike bought and upgraded by its
# buttons' names), on through the mode selection to an endless run on that bike, paused by its
# button and left by the pause panel's home for the mode selection. Checks the trace for the
# menu's moments in order and that the end prefs keep the bike, its upgrade and the coins left.
set -euo pipefail
binary=${1:?usage: menu_to_run.sh LANESPLIT_BINARY SOURCE_DIR}
source_dir=${2:?usage: menu_to_run.sh LANESPLIT_BINARY SOURCE_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ALSOFT_DRIVERS=null timeout 120 "$binary" sim "$source_dir/tests/scripts/scenarios/menu_to_run.json" \
  --trace "$work/trace.jsonl" >"$work/log" 2>&1 \
  || { cat "$work/log"; echo "menu_to_run: the run did not finish"; exit 1; }

python3 - "$work/trace.jsonl" "$source_dir/resources/bikes.json" <<'PY'
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1])]
text = open(sys.argv[2]).read()
bikes = json.loads(text[text.index('{'):])['bikes']
events = [l for l in lines if l['kind'] == 'event']
def label(e):
    n = e['name']
    if n == 'menu_panel': return 'panel:' + e['panel']
    if n in ('scene_loaded', 'load_scene'): return '%s:%d' % (n, e['index'])
    if n == 'toast': return 'toast:' + e['text']
    if n in ('garage_opened',): return n + ':' + e['from']
    if n in ('garage_closed',): return n + ':' + e['to']
    return n
seen = [label(e) for e in events]
want = ['panel:main_menu', 'scene_loaded:1', 'garage_opened:main_menu', 'bike_selected',
        'bike_bought', 'toast:Bike Purchased Successfully!.', 'bike_upgraded',
        'garage_closed:mode_selection', 'panel:mode_selection', 'menu_mode', 'menu_start',
        'scene_loaded:2', 'race_started', 'paused', 'load_scene:1', 'panel:mode_selection',
        'scene_loaded:1']
pos = 0
for w in want:
    try:
        pos = seen.index(w, pos) + 1
    except ValueError:
        sys.exit('menu_to_run: missing or out of order: %s\nseen: %s' % (w, seen))
assert next(e for e in events if e['name'] == 'paused')['cause'] == 'button'
bought = next(e for e in events if e['name'] == 'bike_bought')
upgraded = next(e for e in events if e['name'] == 'bike_upgraded')
bike = bikes[bought['index']]
assert bought['price'] == bike['baseCost'], bought
assert upgraded['index'] == bought['index'] and upgraded['level'] == 1, upgraded
assert upgraded['price'] == bike['upgradeCosts'][0], upgraded
assert upgraded['coins'] == bought['coins'] - upgraded['price'], (bought, upgraded)
end = next(l for l in lines if l['kind'] == 'end')['prefs']
i = bought['index']
assert end['bike_%d' % i] == 1 and end['Bike%d_UpgradeLevel' % i] == 1, end
assert end['selectedPlayerBike'] == i, end
assert end['numOfCoins'] == upgraded['coins'], end
# the run rides the bought bike at its upgrade: its top speed is that bike's at level 1
rating = bike['powerBase'] + bike.get('perUpgradeIncrement', 5)
ride = [l for l in lines if l['kind'] == 'sample' and l.get('scene') == 2]
assert ride and abs(ride[-1]['bike']['maxSpeed'] - (rating * 0.9 + 84) * 0.4) < 1e-3, ride[-1]
print('menu_to_run: bought %s for %d, upgraded for %d, %d coins left, rode it'
      % (bike['bikeName'], bought['price'], upgraded['price'], end['numOfCoins']))
PY

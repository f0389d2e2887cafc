#!/usr/bin/env bash
# From the splash through the main menu into the garage (a bike bought and upgraded by its
# buttons' names), on through the mode selection to an endless run on that bike, paused by its
# button and left by the pause panel's home for the mode selection. Checks the trace for the
# menu's moments in order and that the end prefs keep the bike, its upgrade and the coins left.
source "$(dirname "$0")/lib/play_scenario.sh"

python3 - "$trace" "$source_dir/resources/bikes.json" <<'PY'
import json, sys
import trace_checks
from trace_checks import end_prefs, expect_in_order, read
lines, events = read(sys.argv[1])
text = open(sys.argv[2]).read()
bikes = json.loads(text[text.index('{'):])['bikes']
def label(e):
    n = e['name']
    if n == 'menu_panel': return 'panel:' + e['panel']
    if n in ('garage_opened',): return n + ':' + e['from']
    if n in ('garage_closed',): return n + ':' + e['to']
    if n == 'sound': return n
    return trace_checks.label(e)
seen = [label(e) for e in events]
want = ['panel:main_menu', 'scene_loaded:1', 'garage_opened:main_menu', 'bike_selected',
        'bike_bought', 'toast:Bike Purchased Successfully!.', 'bike_upgraded',
        'garage_closed:mode_selection', 'panel:mode_selection', 'menu_mode', 'menu_start',
        'scene_loaded:2', 'race_started', 'paused', 'load_scene:1', 'panel:mode_selection',
        'scene_loaded:1']
expect_in_order('menu_to_run', seen, want)
assert next(e for e in events if e['name'] == 'paused')['cause'] == 'button'
bought = next(e for e in events if e['name'] == 'bike_bought')
upgraded = next(e for e in events if e['name'] == 'bike_upgraded')
bike = bikes[bought['index']]
assert bought['price'] == bike['baseCost'], bought
assert upgraded['index'] == bought['index'] and upgraded['level'] == 1, upgraded
assert upgraded['price'] == bike['upgradeCosts'][0], upgraded
assert upgraded['coins'] == bought['coins'] - upgraded['price'], (bought, upgraded)
end = end_prefs(lines)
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

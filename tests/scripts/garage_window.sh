#!/usr/bin/env bash
# Opens the garage in a window on a virtual display (the main menu's garage button pressed by
# name) and checks the picture: the flat backdrop gives way to the 3D view, so the turntable's
# amber rim and the red paint of the first bike show between the upgrade box and the ride button.
set -euo pipefail
binary=${1:?usage: garage_window.sh LANESPLIT_BINARY SOURCE_DIR}
source_dir=${2:?usage: garage_window.sh LANESPLIT_BINARY SOURCE_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

command -v xvfb-run >/dev/null || { echo "garage_window: xvfb-run is missing (scripts/install-deps.sh installs it)"; exit 1; }

ALSOFT_DRIVERS=null LP_NUM_THREADS=2 timeout 120 \
  xvfb-run -a -s "-screen 0 1280x720x24" \
  "$binary" --data-dir "$work/data" --count-from menu --press GarageButton \
  --screenshot "$work/shot.png" --frames 150 >"$work/log" 2>&1 \
  || { cat "$work/log"; echo "garage_window: the game did not run to the end"; exit 1; }

python3 - "$work/shot.png" "$source_dir/tests/scripts" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])
import png_pixels
width, height, rows = png_pixels.read(sys.argv[1])
assert (width, height) == (1280, 720), (width, height)
def count(x0, x1, y0, y1, test):
    return sum(1 for y in range(y0, y1, 2) for x in range(x0, x1, 2)
               if test(rows[y][x * 4], rows[y][x * 4 + 1], rows[y][x * 4 + 2]))
# the 3D view between the panels: the bike's paint (red) and the turntable's rim (amber)
red = count(440, 900, 150, 460, lambda r, g, b: r > 170 and g < 90 and b < 90)
amber = count(420, 940, 380, 560, lambda r, g, b: r > 150 and 60 < g < 200 and b < 60)
assert red > 200, 'no bike paint in the view: %d pixels' % red
assert amber > 100, 'no turntable rim in the view: %d pixels' % amber
print('garage_window: %d paint and %d rim pixels in the 3D view' % (red, amber))
PY

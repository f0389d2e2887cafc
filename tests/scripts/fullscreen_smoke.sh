#!/usr/bin/env bash
# Fullscreen on a display without a window manager (a bare Xvfb larger than the window): the
# frame is the display's size and fills it, the interface included. Without the window taking
# the display's place itself, SDL reports the display's size while the window keeps its own, and
# the picture is cut off at the window's 1280x720 with the rest left undrawn.
set -euo pipefail
binary=${1:?usage: fullscreen_smoke.sh LANESPLIT_BINARY SOURCE_DIR}
source_dir=${2:?usage: fullscreen_smoke.sh LANESPLIT_BINARY SOURCE_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
command -v xvfb-run >/dev/null || { echo "fullscreen_smoke: xvfb-run is missing (scripts/install-deps.sh installs it)"; exit 1; }

ALSOFT_DRIVERS=null LP_NUM_THREADS=2 timeout 120 \
  xvfb-run -a -s "-screen 0 1600x900x24" \
  "$binary" --data-dir "$work/data" --fullscreen --weather day --screenshot "$work/shot.png" --frames 120 \
  >"$work/log" 2>&1 || { cat "$work/log"; echo "fullscreen_smoke: the game did not run to the end"; exit 1; }

PYTHONPATH="$source_dir/tests/scripts" python3 - "$work/shot.png" <<'PY'
import sys
import png_pixels
width, height, rows = png_pixels.read(sys.argv[1])
def share(x0, x1, y0, y1, test):
    seen = [test(*rows[y][x * 4:x * 4 + 3]) for y in range(y0, y1, 4) for x in range(x0, x1, 4)]
    return sum(seen) / len(seen)
sky = lambda r, g, b: b > r + 20 and b >= g
drawn = lambda r, g, b: (r, g, b) != (255, 255, 255) and (r, g, b) != (0, 0, 0)
# beyond 1280x720: the sky at the top right (below the banner, left of the pause button),
# anything drawn at the bottom right (the speed text and the pedals live there)
top_right = share(1290, 1450, 70, 130, sky)
bottom_right = share(1300, 1600, 740, 900, drawn)
print(f'fullscreen_smoke: {width}x{height}, sky at the top right {top_right:.0%}, '
      f'drawn at the bottom right {bottom_right:.0%}')
assert (width, height) == (1600, 900), 'the frame is not the display\'s size'
assert top_right > 0.9, 'no sky at the top right: the frame does not fill the display'
assert bottom_right > 0.9, 'nothing drawn at the bottom right: the frame does not fill the display'
PY

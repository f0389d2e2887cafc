#!/usr/bin/env bash
# Opens the game in a window on a virtual display, rides 300 frames of a day run past the splash
# and the loading panel (5 s of the run, the countdown over: the same moment on every machine),
# writes a screenshot and checks it is the riding view: the right size, many colours, no colour
# covering most of it, a blue sky above the trees, asphalt beside the rider and the red rider in
# the middle.
set -euo pipefail
binary=${1:?usage: window_smoke.sh LANESPLIT_BINARY [SOURCE_DIR]}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

command -v xvfb-run >/dev/null || { echo "window_smoke: xvfb-run is missing (scripts/install-deps.sh installs it)"; exit 1; }

ALSOFT_DRIVERS=null LP_NUM_THREADS=2 timeout 120 \
  xvfb-run -a -s "-screen 0 1280x720x24" \
  "$binary" --data-dir "$work/data" --weather day --screenshot "$work/shot.png" --frames 300 >"$work/log" 2>&1 \
  || { cat "$work/log"; echo "window_smoke: the game did not run to the end"; exit 1; }
[ -s "$work/shot.png" ] || { cat "$work/log"; echo "window_smoke: no screenshot"; exit 1; }

python3 - "$work/shot.png" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
assert data[:8] == b'\x89PNG\r\n\x1a\n', 'not a PNG file'
pos, idat, width, height = 8, b'', 0, 0
while pos < len(data):
    length, kind = struct.unpack('>I4s', data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    if kind == b'IHDR':
        width, height, depth, colour = struct.unpack('>IIBB', body[:10])
        assert depth == 8 and colour == 6, 'expected 8-bit RGBA'
    elif kind == b'IDAT':
        idat += body
    pos += 12 + length
raw, stride = zlib.decompress(idat), width * 4
rows, prev = [], bytearray(stride)
for y in range(height):
    f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - 4] if i >= 4 else 0
        b, c = prev[i], prev[i - 4] if i >= 4 else 0
        if f == 1: line[i] = (line[i] + a) & 255
        elif f == 2: line[i] = (line[i] + b) & 255
        elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
        elif f == 4:
            p = a + b - c; pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    rows.append(bytes(line)); prev = line
def pixel(x, y):
    return rows[y][x * 4:x * 4 + 3]
def share(x0, x1, y0, y1, test):
    seen = [test(*pixel(x, y)) for y in range(y0, y1, 4) for x in range(x0, x1, 4)]
    return sum(seen) / len(seen)
luma = lambda r, g, b: 0.3 * r + 0.59 * g + 0.11 * b
counts = {}
for row in rows[::4]:
    for x in range(0, stride, 16):
        px = row[x:x + 3]
        counts[px] = counts.get(px, 0) + 1
top = max(counts.values()) / sum(counts.values())
# regions of the 1280x720 riding view: sky left of the score panel and right of the distance,
# below the banner at the top, asphalt right of and below the rider, the rider in the middle
sky = share(250, 500, 60, 110, lambda r, g, b: b > r + 20 and b >= g and luma(r, g, b) > 150)
road = share(680, 800, 600, 700, lambda r, g, b: max(r, g, b) - min(r, g, b) < 30 and 40 < luma(r, g, b) < 120)
rider = share(600, 680, 320, 540, lambda r, g, b: r > 150 and g < 90 and b < 90)
print(f'window_smoke: {width}x{height}, {len(counts)} colours sampled, largest colour {top:.0%}, '
      f'sky {sky:.0%}, road {road:.0%}, rider {rider:.0%}')
assert (width, height) == (1280, 720), 'wrong size'
assert len(counts) >= 50, 'too few colours: blank or flat picture'
assert top < 0.6, 'one colour covers most of the picture (the loading panel?)'
assert sky > 0.9, 'no day sky at the top: not the riding view'
assert road > 0.9, 'no road beside the rider: not the riding view'
assert rider > 0.03, 'no rider in the middle of the picture'
PY

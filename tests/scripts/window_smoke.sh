#!/usr/bin/env bash
# Opens the game in a window on a virtual display, draws frames, writes a screenshot and checks it
# is a real picture: the right size, many colours, no colour covering almost all of it, and both
# a bright sky and a dark road in it.
set -euo pipefail
binary=${1:?usage: window_smoke.sh LANESPLIT_BINARY [SOURCE_DIR]}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

command -v xvfb-run >/dev/null || { echo "window_smoke: xvfb-run is missing (scripts/install-deps.sh installs it)"; exit 1; }

ALSOFT_DRIVERS=null LP_NUM_THREADS=2 timeout 120 \
  xvfb-run -a -s "-screen 0 1280x720x24" \
  "$binary" --data-dir "$work/data" --screenshot "$work/shot.png" --frames 120 >"$work/log" 2>&1 \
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
counts = {}
for row in rows[::4]:
    for x in range(0, stride, 16):
        px = row[x:x + 3]
        counts[px] = counts.get(px, 0) + 1
samples = sum(counts.values())
top = max(counts.values()) / samples
luma = lambda p: 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2]
bright = sum(n for p, n in counts.items() if luma(p) > 150) / samples
dark = sum(n for p, n in counts.items() if luma(p) < 90) / samples
print(f'window_smoke: {width}x{height}, {len(counts)} colours sampled, largest colour {top:.0%}, '
      f'bright {bright:.0%}, dark {dark:.0%}')
assert (width, height) == (1280, 720), 'wrong size'
assert len(counts) >= 50, 'too few colours: blank or flat picture'
assert top < 0.6, 'one colour covers most of the picture'
assert bright > 0.05 and dark > 0.05, 'no sky or no road in the picture'
PY

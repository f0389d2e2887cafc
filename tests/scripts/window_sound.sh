#!/usr/bin/env bash
# Plays 300 frames of a day run in a window with OpenAL Soft writing its mix to a wave file, and
# checks that the run is heard to its end: the window hands every clip to OpenAL and keeps no copy
# of its own, so a clip that could not be played again would leave silence behind.
set -euo pipefail
binary=${1:?usage: window_sound.sh LANESPLIT_BINARY [SOURCE_DIR]}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

command -v xvfb-run >/dev/null || { echo "window_sound: xvfb-run is missing (scripts/install-deps.sh installs it)"; exit 1; }

printf '[wave]\nfile=%s\n' "$work/mix.wav" >"$work/alsoft.conf"
ALSOFT_CONF="$work/alsoft.conf" ALSOFT_DRIVERS=wave LP_NUM_THREADS=2 timeout 120 \
  xvfb-run -a -s "-screen 0 1280x720x24" \
  "$binary" --data-dir "$work/data" --weather day --screenshot "$work/shot.png" --frames 300 >"$work/log" 2>&1 \
  || { cat "$work/log"; echo "window_sound: the game did not run to the end"; exit 1; }
if grep -q "plays silent" "$work/log"; then
  cat "$work/log"; echo "window_sound: a clip had no samples left to play"; exit 1
fi

python3 - "$work/mix.wav" <<'PY'
import array, math, struct, sys
data = open(sys.argv[1], 'rb').read()
assert data[:4] == b'RIFF' and data[8:12] == b'WAVE', 'not a wave file'
pos, fmt, samples = 12, None, b''
while pos + 8 <= len(data):
    kind, length = struct.unpack('<4sI', data[pos:pos + 8])
    if kind == b'fmt ':
        fmt = data[pos + 8:pos + 8 + length]
    elif kind == b'data':
        samples = data[pos + 8:pos + 8 + length] if length else data[pos + 8:]
        break
    pos += 8 + length
channels, rate = struct.unpack('<HI', fmt[2:8])
bits = struct.unpack('<H', fmt[14:16])[0]
values = array.array('f' if bits == 32 else 'h')
values.frombytes(samples[:len(samples) // values.itemsize * values.itemsize])
scale = 1.0 if bits == 32 else 32768.0
second = rate * channels
def rms(part):
    return math.sqrt(sum(float(v) * v for v in part) / max(len(part), 1)) / scale
seconds = len(values) / second
whole, last = rms(values), rms(values[-second:])
print(f'window_sound: {seconds:.1f} s mixed, RMS {whole:.3f} over all, {last:.3f} in the last second')
assert seconds > 2, 'the mix is too short to judge'
assert whole > 0.01, 'the run was silent'
assert last > 0.005, 'the sound died before the run ended'
PY

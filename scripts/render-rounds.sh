#!/usr/bin/env bash
# Drawing speed per phase of a run, measured twice: by `bench render` itself and by Mesa's own
# frame counter (GALLIUM_HUD), in rounds interleaved with the race of Extreme Tux Racer when it
# is installed (apt-get install extremetuxracer xdotool), all under the same virtual display,
# 1280x720 on llvmpipe with two threads. Prints, per phase, the median over the rounds of each
# round's median, the fragment shader runs a frame the counter saw, and the ratio to the
# 100 fps budget; then the peer's race and the ride's ratio to it by either counter.
#
#   scripts/render-rounds.sh [BINARY] [ROUNDS]
#
# The counter samples every 0.1 s; the bench pauses 2 s before each phase's measured frames, so
# the sample that holds a pause counts almost nothing and marks where the phase begins.
set -euo pipefail
binary=${1:-build/release/lanesplit}
rounds=${2:-3}
peer=/usr/games/etr
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
screen="-screen 0 1280x720x24"

ours() {  # round
  local dir="$work/ours$1"
  mkdir -p "$dir/hud"
  ALSOFT_DRIVERS=null LP_NUM_THREADS=2 GALLIUM_HUD=fps,ps-invocations GALLIUM_HUD_VISIBLE=false \
    GALLIUM_HUD_PERIOD=0.1 GALLIUM_HUD_DUMP_DIR="$dir/hud" \
    xvfb-run -a -s "$screen" "$binary" bench render --pause 2 >"$dir/out" 2>"$dir/log" \
    || { cat "$dir/log"; echo "render-rounds: bench render failed"; exit 1; }
}

# The peer from its first screen to a practice race, by the mouse: the player, the practice
# menu, its race button; then 16 s of loading and racing.
peer_race() {  # round
  local dir="$work/peer$1"
  mkdir -p "$dir/hud"
  ALSOFT_DRIVERS=null LP_NUM_THREADS=2 GALLIUM_HUD=fps GALLIUM_HUD_VISIBLE=false \
    GALLIUM_HUD_PERIOD=0.5 GALLIUM_HUD_DUMP_DIR="$dir/hud" \
    xvfb-run -a -s "$screen" bash -c '
      "$0" >/dev/null 2>&1 & game=$!
      sleep 5; xdotool mousemove 638 465 click 1
      sleep 2; xdotool mousemove 640 353 click 1
      sleep 2; xdotool mousemove 777 631 click 1
      sleep 16; kill $game; wait $game || true' "$peer" >"$dir/log" 2>&1 || true
}

for ((round = 1; round <= rounds; round++)); do
  ours "$round"
  if [ -x "$peer" ] && command -v xdotool >/dev/null; then peer_race "$round"; fi
  echo "render-rounds: round $round of $rounds done" >&2
done

python3 - "$work" "$rounds" <<'PY'
import os, statistics, sys
work, rounds = sys.argv[1], int(sys.argv[2])
phases = ['menu', 'garage', 'ride', 'crash', 'offer', 'results']
PERIOD, GAP = 0.1, 15.0  # s a sample; fewer fps than this: a sample that holds a pause

def frames_in(samples):
    # a sample ends at the first frame after its period, half a frame late on average
    return sum(f * PERIOD + 0.5 for f in samples)

def numbers(path):
    return [float(l) for l in open(path) if l.strip()] if os.path.exists(path) else []

def counted(directory, frames):
    """Per phase: the counter's samples that lie within its measured frames."""
    fps = numbers(os.path.join(directory, 'hud', 'fps'))
    ps = numbers(os.path.join(directory, 'hud', 'ps_invocations'))
    low = [i for i, f in enumerate(fps) if f < GAP]  # pauses, and stalls such as a scene's loading
    # From the last phase back, its pause is the latest low sample after which its measured
    # frames fit before the next phase's pause: a stall on the way to the next phase is not.
    gaps, end = {}, len(fps)
    for phase in reversed(phases):
        before = [i for i in low if i < end and
                  frames_in(fps[i + 1:end]) >= 0.6 * frames[phase]]
        if not before:
            print('render-rounds: no pause before the %s among the low samples %s'
                  % (phase, ['%d:%.1f' % (i, fps[i]) for i in low]), file=sys.stderr)
            return None
        gaps[phase] = end = before[-1]
    out = {}
    for phase in phases:
        taken, seen = [], 0.0
        for i in range(gaps[phase] + 1, len(fps)):
            seen += frames_in([fps[i]])
            if seen > frames[phase] or fps[i] < GAP:
                break  # past the measured frames: the sample holds the way to the next phase
            taken.append(i)
        out[phase] = ([fps[i] for i in taken], [ps[i] for i in taken if i < len(ps)])
    return out

ours = {p: [] for p in phases}
mesa = {p: [] for p in phases}
shaded = {p: [] for p in phases}
peer = []
unsplit = 0
for r in range(1, rounds + 1):
    figures = {}
    for line in open(os.path.join(work, 'ours%d' % r, 'out')):
        w = line.split()
        if len(w) == 3 and w[0] in phases:
            figures[(w[0], w[1])] = float(w[2])
    for p in phases:
        ours[p].append(figures[(p, 'fps_median')])
    samples = counted(os.path.join(work, 'ours%d' % r), {p: figures[(p, 'frames')] for p in phases})
    if samples is None:
        unsplit += 1
    else:
        for p in phases:
            f, s = samples[p]
            if f: mesa[p].append(statistics.median(f))
            if s: shaded[p].append(statistics.median(s))
    race = numbers(os.path.join(work, 'peer%d' % r, 'hud', 'fps'))
    # the last 10 s of the race (samples of 0.5 s), leaving out the one cut short by the end
    if len(race) > 30:
        peer.append(statistics.median(race[-21:-1]))

def med(values):
    return statistics.median(values) if values else float('nan')

print('%-8s %9s %9s %13s %12s' % ('phase', 'bench_fps', 'mesa_fps', 'shaded_M/frm', 'budget_ratio'))
for p in phases:
    print('%-8s %9.1f %9.1f %13.2f %12.2f' % (p, med(ours[p]), med(mesa[p]), med(shaded[p]) / 1e6,
                                              med(ours[p]) / 100))
if unsplit:
    print('the counter\'s samples of %d round(s) could not be told apart by phase' % unsplit)
if peer:
    print('peer race fps (mesa) %.1f over %d rounds; ride / race: %.2f (bench), %.2f (mesa)'
          % (med(peer), len(peer), med(ours['ride']) / med(peer), med(mesa['ride']) / med(peer)))
else:
    print('no peer race measured (install extremetuxracer and xdotool)')
print('rounds %d' % rounds)
PY

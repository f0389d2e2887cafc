#!/usr/bin/env bash
# Makes the README's pictures with the game's own capture, under a virtual display:
#   docs/gameplay-day.png, gameplay-night.png    the ride by day and by night (--screenshot)
#   docs/gameplay-crash.png
#       a run the autopilot rides until it is told to crash: the revive offer counting down
#       (--autopilot --crash-after --capture --trace, the frame picked by the trace's events)
#   docs/look-crash.png, look-results.png
#       an endless run the autopilot rides from a fresh save until it rides into the car ahead:
#       the crash as the tumbling camera faces the road and the car hit, before the revive offer
#       comes into view, and the results with the run's earnings and its new best (frames picked
#       by the trace's events)
#   docs/look-wheelie.png
#       an endless run seen by the close-up camera, which travels level beside the bike: the
#       autopilot's first wheelie, front wheel high (the frame picked by the wheelie's end)
#   docs/look-rider.png, look-seat-view.png
#       the rider close up (--view closeup) and the seat view with its instruments (--view seat)
#   docs/gameplay-ride.gif
#       3 s of a ride, every 4th frame (--capture), made an animated GIF by ImageMagick
#   docs/look-rain.png, look-fog.png     the first seconds of a stormy and a cloudy run, each with
#                                        its effect named (--weather stormy+rain, cloudy+fog)
#   docs/look-headlight.png              the night road under the headlight, once the rain is over
#   docs/look-title.png                  the splash's title card (--count-from splash)
#   docs/ad-banner.png, ad-interstitial.png, ad-rewarded.png
#       the banner over a ride; the interstitial after an endless run's results; the rewarded
#       video an endless rider watches to revive (--watch-video), frames picked by the trace's
#       ad_shown events
# The autopilot hardly ever crashes by itself: the runs that need a crash ask for one with
# --crash-after, a minute or so into the ride, when the run has earned something to show.
# Every frame is 1/60 s of the run, so the same build makes the same pictures on any machine.
# Needs xvfb-run and ImageMagick's convert (apt-get install xvfb imagemagick).
set -euo pipefail
cd "$(dirname "$0")/.."
binary=${1:-build/release/lanesplit}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for tool in xvfb-run convert python3; do
  command -v "$tool" >/dev/null || { echo "make-docs: $tool is missing"; exit 1; }
done
game() {
  ALSOFT_DRIVERS=null LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1280x720x24" \
    "$binary" --data-dir "$work/data" "$@" >>"$work/log" 2>&1 || { cat "$work/log"; exit 1; }
}

game --weather day --screenshot docs/gameplay-day.png --frames 300
game --weather night --screenshot docs/gameplay-night.png --frames 300

# 45 s in, it rides into a car and the offer shows over the road (at 30 or 40 s into the edge)
game --mode endless --weather day --autopilot --crash-after 45 --capture "$work/run" \
  --capture-every 30 --frames 3600 --trace "$work/run.jsonl"
python3 - "$work/run.jsonl" "$work/run" <<'PY'
import json, pathlib, shutil, sys
events = [e for e in map(json.loads, open(sys.argv[1])) if e['kind'] == 'event']
frames = sorted(int(p.stem.split('-')[1]) for p in pathlib.Path(sys.argv[2]).glob('frame-*.png'))
def after(name, wait):
    at = next(e['frame'] for e in events if e['name'] == name)
    return next(f for f in frames if f >= at + wait)
# the panels slide in: a couple of seconds after each opens
for name, wait, out in (('revive_offer', 120, 'docs/gameplay-crash.png'),):
    shutil.copy(pathlib.Path(sys.argv[2]) / f'frame-{after(name, wait):06d}.png', out)
    print(f'make-docs: {out} from frame {after(name, wait)}')
PY

rm -rf "$work/data"  # a fresh save: the run before set the best this one would match
game --mode endless --weather day --autopilot --crash-after 60 --capture "$work/look" \
  --capture-every 6 --frames 5400 --trace "$work/look.jsonl"
python3 - "$work/look.jsonl" "$work/look" <<'PY'
import json, pathlib, shutil, sys
events = [e for e in map(json.loads, open(sys.argv[1])) if e['kind'] == 'event']
frames = sorted(int(p.stem.split('-')[1]) for p in pathlib.Path(sys.argv[2]).glob('frame-*.png'))
def at(frame):
    return next(f for f in frames if f >= frame)
# the crash camera tumbles at 720 degrees a second: 0.4 s in it looks down the road at the car
crash = next(e['frame'] for e in events if e['name'] == 'crash')
results = next(e['frame'] for e in events if e['name'] == 'results')
for frame, out in ((crash + 24, 'docs/look-crash.png'), (results + 300, 'docs/look-results.png')):
    shutil.copy(pathlib.Path(sys.argv[2]) / f'frame-{at(frame):06d}.png', out)
    print(f'make-docs: {out} from frame {at(frame)}')
PY

# the autopilot's first wheelie of a day run ends near frame 1800
game --mode endless --weather day --autopilot --view closeup --capture "$work/wheelie" \
  --capture-every 6 --frames 2400 --trace "$work/wheelie.jsonl"
python3 - "$work/wheelie.jsonl" "$work/wheelie" <<'PY'
import json, pathlib, shutil, sys
events = [e for e in map(json.loads, open(sys.argv[1])) if e['kind'] == 'event']
frames = sorted(int(p.stem.split('-')[1]) for p in pathlib.Path(sys.argv[2]).glob('frame-*.png'))
# a full wheelie rises for about a second and comes down in 0.7 s: 1.9 s before it lands the
# front wheel is at its highest
wheelie_end = next(e['frame'] for e in events if e.get('cue') == 'PlayWheelieEnd')
frame = next(f for f in frames if f >= wheelie_end - 114)
shutil.copy(pathlib.Path(sys.argv[2]) / f'frame-{frame:06d}.png', 'docs/look-wheelie.png')
print(f'make-docs: docs/look-wheelie.png from frame {frame}')
PY

game --mode endless --weather evening --autopilot --view closeup --screenshot docs/look-rider.png \
  --frames 600
game --mode endless --weather evening --autopilot --view seat --screenshot docs/look-seat-view.png \
  --frames 600
game --weather stormy+rain --autopilot --screenshot docs/look-rain.png --frames 420
game --weather cloudy+fog --autopilot --screenshot docs/look-fog.png --frames 420
game --weather night --autopilot --screenshot docs/look-headlight.png --frames 1200
game --count-from splash --screenshot docs/look-title.png --frames 60

game --weather evening --autopilot --capture "$work/gif" --capture-every 4 --frames 480
frames=$(ls "$work"/gif/frame-*.png | tail -n 45)
convert -delay 7 -loop 0 $frames -resize 480x270 -fuzz 2% -layers Optimize docs/gameplay-ride.gif
# each on a save of its own, as a first start
ads_game() {
  rm -rf "$work/adsdata"
  ALSOFT_DRIVERS=null LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1280x720x24" \
    "$binary" --data-dir "$work/adsdata" "$@" >>"$work/log" 2>&1 || { cat "$work/log"; exit 1; }
}
ads_game --weather cloudy --screenshot docs/ad-banner.png --frames 420
ads_game --weather day --mode endless --autopilot --crash-after 60 --capture "$work/inter" \
  --capture-every 30 --frames 6000 --trace "$work/inter.jsonl"
ads_game --weather day --mode endless --autopilot --crash-after 60 --watch-video \
  --capture "$work/video" --capture-every 30 --frames 5100 --trace "$work/video.jsonl"
python3 - "$work" <<'PY'
import json, pathlib, shutil, sys
work = pathlib.Path(sys.argv[1])
for run, fmt, wait, out in (('inter', 'interstitial', 90, 'docs/ad-interstitial.png'),
                            ('video', 'rewarded', 300, 'docs/ad-rewarded.png')):
    events = [e for e in map(json.loads, open(work / f'{run}.jsonl')) if e['kind'] == 'event']
    at = next(e['frame'] for e in events if e['name'] == 'ad_shown' and e['format'] == fmt)
    frames = sorted(int(p.stem.split('-')[1]) for p in (work / run).glob('frame-*.png'))
    frame = next(f for f in frames if f >= at + wait)
    shutil.copy(work / run / f'frame-{frame:06d}.png', out)
    print(f'make-docs: {out} from frame {frame}')
PY

ls -l docs/gameplay-day.png docs/gameplay-night.png docs/gameplay-crash.png docs/look-wheelie.png \
  docs/look-rider.png docs/look-seat-view.png docs/look-crash.png docs/look-results.png docs/gameplay-ride.gif docs/look-rain.png docs/look-fog.png \
  docs/look-headlight.png docs/look-title.png \
  docs/ad-banner.png docs/ad-interstitial.png docs/ad-rewarded.png

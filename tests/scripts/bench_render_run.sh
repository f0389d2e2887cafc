#!/usr/bin/env bash
# bench render must measure a whole run: from a first start (privacy step) it reaches every
# phase in order and draws it: the menu's interface, the garage's turntable, the road with the
# bike and the traffic, and the road behind the crash, the offer and the results panel; not a
# panel over an empty screen.
set -euo pipefail
binary=${1:?usage: bench_render_run.sh LANESPLIT_BINARY [SOURCE_DIR]}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

command -v xvfb-run >/dev/null || { echo "bench_render_run: xvfb-run is missing"; exit 1; }
ALSOFT_DRIVERS=null LP_NUM_THREADS=2 timeout 240 xvfb-run -a -s "-screen 0 1280x720x24" \
  "$binary" bench render --frames 20 --warmup 5 >"$work/out" 2>"$work/log" \
  || { cat "$work/log" "$work/out"; echo "bench_render_run: the benchmark did not run"; exit 1; }

# phase, fewest triangles a frame that shows its 3D view
awk '
  BEGIN { split("menu 0 garage 100 ride 1000 crash 500 offer 500 results 500", w, " ")
          for (i = 1; i < 12; i += 2) { order[++n] = w[i]; least[w[i]] = w[i + 1] } }
  $2 == "frames" { frames[$1] = $3; seen[++m] = $1 }
  $2 == "triangles" { triangles[$1] = $3 }
  $2 == "draw_calls" { calls[$1] = $3 }
  END {
    bad = 0
    for (i = 1; i <= n; ++i) {
      p = order[i]
      if (seen[i] != p) { printf "phase %d is %s, not %s\n", i, seen[i], p; bad = 1; continue }
      if (frames[p] < 1) { printf "%s: no frame measured\n", p; bad = 1 }
      if (calls[p] < 1) { printf "%s: nothing drawn\n", p; bad = 1 }
      if (triangles[p] < least[p]) { printf "%s: %d triangles a frame, not its view\n", p, triangles[p]; bad = 1 }
    }
    exit bad
  }' "$work/out" || { cat "$work/out"; echo "bench_render_run: a phase is missing or not drawn"; exit 1; }
awk '$2 == "triangles" { printf "%s %s triangles; ", $1, $3 } END { print "" }' "$work/out"

#!/usr/bin/env bash
# bench render must measure the ride: from a first start (privacy step, menu) it reaches the
# gameplay scene and draws the road, the bike and the traffic, not a panel over an empty screen.
set -euo pipefail
binary=${1:?usage: bench_render_rides.sh LANESPLIT_BINARY [SOURCE_DIR]}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

command -v xvfb-run >/dev/null || { echo "bench_render_rides: xvfb-run is missing"; exit 1; }
ALSOFT_DRIVERS=null LP_NUM_THREADS=2 timeout 120 xvfb-run -a -s "-screen 0 1280x720x24" \
  "$binary" bench render --frames 30 --warmup 5 >"$work/out" 2>"$work/log" \
  || { cat "$work/log" "$work/out"; echo "bench_render_rides: the benchmark did not run"; exit 1; }
grep -q '^scene gameplay$' "$work/out" || { cat "$work/out"; echo "bench_render_rides: not the gameplay scene"; exit 1; }
triangles=$(awk '$1 == "triangles" { print $2 }' "$work/out")
[ "${triangles:-0}" -gt 1000 ] \
  || { cat "$work/out"; echo "bench_render_rides: $triangles triangles a frame: the ride is not drawn"; exit 1; }
echo "bench_render_rides: $triangles triangles a frame"

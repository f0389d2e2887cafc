#!/usr/bin/env bash
# How much memory the game holds in its window: starts it ROUNDS times (one after another) under a
# virtual display, from the splash through the menu into an autopilot ride, samples the process's
# resident set (VmRSS) and its peak (VmHWM) every second for SECONDS, and prints each round's last
# sample and the medians, in MB and as a share of the 120 MB budget.
#   scripts/window-memory.sh LANESPLIT_BINARY [SECONDS [ROUNDS]]
# Extra options for the game go in LANESPLIT_ARGS (e.g. "--mode endless"). With MAPPINGS=N each
# round also says where its last sample's pages were: the resident set split into anonymous,
# file-backed and shared pages, and the N mappings (by file, [heap] or [anon]) holding the most.
set -euo pipefail
binary=${1:?usage: window-memory.sh LANESPLIT_BINARY [SECONDS [ROUNDS]]}
seconds=${2:-150}
rounds=${3:-3}
budget_kb=$((120 * 1024))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

field() {  # field NAME PID: the kB figure of /proc/PID/status, empty once the process is gone
  awk -v name="$1:" '$1 == name { print $2 }' "/proc/$2/status" 2>/dev/null || true
}

mappings() {  # mappings PID N: the resident kB of the N largest mappings, and their anonymous part
  awk '/^[0-9a-f]+-[0-9a-f]+ / { name = $6 == "" ? "[anon]" : $6 }
       /^Rss:/ { rss[name] += $2 }
       /^Anonymous:/ { anon[name] += $2 }
       END { for (n in rss) printf "%8d %8d  %s\n", rss[n], anon[n], n }' "/proc/$1/smaps" |
    sort -rn | head -n "$2" >"$work/mappings.top"
  {
    printf '  VmRSS split: RssAnon %s kB, RssFile %s kB, RssShmem %s kB\n' \
      "$(field RssAnon "$1")" "$(field RssFile "$1")" "$(field RssShmem "$1")"
    echo "  resident kB, anonymous kB, mapping:"
    cat "$work/mappings.top"
  } >"$work/mappings"
}

for round in $(seq "$rounds"); do
  # a long --frames keeps the ride going; the loop below ends the process when time is up
  # shellcheck disable=SC2086
  xvfb-run -a -s "-screen 0 1280x720x24" sh -c 'echo $$ >"$0"; exec "$@"' "$work/pid" \
    env LP_NUM_THREADS=2 ALSOFT_DRIVERS=null "$binary" --autopilot --frames 1000000 \
    --data-dir "$work/data$round" ${LANESPLIT_ARGS:-} >"$work/out$round" 2>&1 &
  runner=$!
  while [ ! -s "$work/pid" ]; do sleep 0.1; done
  pid=$(cat "$work/pid")
  rm -f "$work/pid"
  rss=0 hwm=0
  for second in $(seq "$seconds"); do
    sleep 1
    now=$(field VmRSS "$pid")
    if [ -z "$now" ]; then
      wait "$runner" 2>/dev/null || true
      tail -5 "$work/out$round"
      echo "window-memory: the game ended before $seconds s (round $round)"
      exit 1
    fi
    rss=$now
    hwm=$(field VmHWM "$pid")
    # read once, at the last sample: a walk of every mapping takes the process's memory lock
    if [ -n "${MAPPINGS:-}" ] && [ "$second" = "$seconds" ]; then mappings "$pid" "$MAPPINGS"; fi
  done
  kill "$pid" 2>/dev/null || true
  wait "$runner" 2>/dev/null || true
  echo "$rss $hwm" >>"$work/samples"
  awk -v r="$round" -v b="$budget_kb" '{ printf "round %d: VmRSS %.1f MB (%.3f of budget), VmHWM %.1f MB (%.3f)\n", r, $1 / 1024, $1 / b, $2 / 1024, $2 / b }' \
    <(tail -1 "$work/samples")
  if [ -n "${MAPPINGS:-}" ]; then cat "$work/mappings"; fi
done

median() { sort -n | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
rss=$(cut -d' ' -f1 "$work/samples" | median)
hwm=$(cut -d' ' -f2 "$work/samples" | median)
awk -v r="$rss" -v h="$hwm" -v b="$budget_kb" -v n="$rounds" -v s="$seconds" 'BEGIN {
  printf "median of %d rounds of %d s: VmRSS %.1f MB = %.3f of 120 MB, VmHWM %.1f MB = %.3f\n",
         n, s, r / 1024, r / b, h / 1024, h / b }'

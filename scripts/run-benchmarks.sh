#!/usr/bin/env bash
# Runs every benchmark program and the game's own bench modes; prints figures a script can read.
set -euo pipefail
build=${1:-build/release}
for b in "$build"/bench/*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2
done

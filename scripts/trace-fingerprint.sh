#!/usr/bin/env bash
# Prints a checksum of the trace of each fixed scenario under tests/scripts/scenarios/fingerprint:
# an endless ride with traffic and the autopilot, an edge scrape, a crash and a revive.
# A change that only restructures code must leave every line the same; compare the output of
# two builds with diff.   Usage: scripts/trace-fingerprint.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for scenario in tests/scripts/scenarios/fingerprint/*.json; do
  name=$(basename "$scenario" .json)
  ALSOFT_DRIVERS=null "$build/lanesplit" sim "$scenario" --trace "$work/$name.jsonl" >"$work/$name.log" 2>&1 \
    || { cat "$work/$name.log"; echo "trace-fingerprint: $name did not run"; exit 1; }
  printf '%s  %s\n' "$(sha256sum <"$work/$name.jsonl" | cut -c1-16)" "$name"
done

# Sourced by a script that plays one scenario and checks its trace: the script's own name names
# the scenario (career_win.sh plays scenarios/career_win.json). Takes the script's arguments
# (LANESPLIT_BINARY SOURCE_DIR), plays the scenario into "$trace" in a temporary folder that
# goes with the script, and lets the script's Python checks `import trace_checks`.
set -euo pipefail
scenario=$(basename "$0" .sh)
binary=${1:?usage: $scenario.sh LANESPLIT_BINARY SOURCE_DIR}
source_dir=${2:?usage: $scenario.sh LANESPLIT_BINARY SOURCE_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
trace=$work/trace.jsonl
export PYTHONPATH="$source_dir/tests/scripts/lib${PYTHONPATH:+:$PYTHONPATH}"

ALSOFT_DRIVERS=null timeout 120 "$binary" sim "$source_dir/tests/scripts/scenarios/$scenario.json" \
  --trace "$trace" >"$work/log" 2>&1 \
  || { cat "$work/log"; echo "$scenario: the run did not finish"; exit 1; }

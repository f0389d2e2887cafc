# Checks shared by the install and the package tests, sourced by both.
#
# check_installed_tree PREFIX SOURCE_DIR BUILD_BINARY WORK: the tree under PREFIX holds the
# game's files, its binary reads PREFIX's resources, and a headless scenario run from there
# gives the same trace, byte for byte, as the build tree's binary.
check_installed_tree() {
  local prefix=$1 source_dir=$2 build_binary=$3 work=$4
  local binary=$prefix/games/lanesplit
  [ -x "$binary" ] || fail "no executable at $binary"
  [ -f "$prefix/share/lanesplit/bikes.json" ] || fail "the resources are not under share/lanesplit"

  # Hide the environment's own choice so the binary shows where it looks by itself.
  local resources
  resources=$(env -u LANESPLIT_RESOURCES "$binary" paths | sed -n 's/^resources: //p')
  [ "$(realpath "$resources")" = "$(realpath "$prefix/share/lanesplit")" ] \
    || fail "the installed binary reads '$resources', not its own share/lanesplit"

  local scenario=$source_dir/tests/scripts/scenarios/fingerprint/endless_autopilot.json
  env -u LANESPLIT_RESOURCES ALSOFT_DRIVERS=null timeout 60 \
    "$binary" sim "$scenario" --trace "$work/installed.jsonl" >"$work/sim.log" 2>&1 \
    || { cat "$work/sim.log"; fail "the installed binary did not ride the scenario"; }
  env -u LANESPLIT_RESOURCES ALSOFT_DRIVERS=null timeout 60 \
    "$build_binary" sim "$scenario" --trace "$work/built.jsonl" >/dev/null 2>&1 \
    || fail "the build tree's binary did not ride the scenario"
  cmp -s "$work/installed.jsonl" "$work/built.jsonl" \
    || fail "the installed binary rode another run than the build tree's"
  grep -q '"name":"near_miss"' "$work/installed.jsonl" || fail "the scenario's run has no near miss: did it ride?"
}

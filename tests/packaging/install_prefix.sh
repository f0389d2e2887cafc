#!/usr/bin/env bash
# Installs the build into a temporary prefix and plays a scenario with the installed binary: it
# must read the resources installed beside it (not the source tree the build came from) and ride
# exactly the run the build tree rides.
set -euo pipefail
cmake=${1:?usage: install_prefix.sh CMAKE BUILD_DIR SOURCE_DIR}
build_dir=${2:?usage: install_prefix.sh CMAKE BUILD_DIR SOURCE_DIR}
source_dir=${3:?usage: install_prefix.sh CMAKE BUILD_DIR SOURCE_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "install_prefix: $*"; exit 1; }

"$cmake" --install "$build_dir" --prefix "$prefix" >"$work/install.log" 2>&1 \
  || { cat "$work/install.log"; fail "the install failed"; }

source "$source_dir/tests/packaging/installed_tree.sh"
check_installed_tree "$prefix" "$source_dir" "$build_dir/lanesplit" "$work"
echo "install_prefix: $(find "$prefix" -type f | wc -l) files installed, the scenario rides the same from the prefix"

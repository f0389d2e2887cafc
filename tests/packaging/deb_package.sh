#!/usr/bin/env bash
# Builds the .deb with CPack, has lintian check it (no error may remain), unpacks it with
# dpkg-deb -x into a temporary folder and plays a scenario from the unpacked tree. Also checks
# what a desktop reads of it: the menu entry names the installed command and icon, and each icon
# size sits in the folder of its size.
set -euo pipefail
cpack=${1:?usage: deb_package.sh CPACK BUILD_DIR SOURCE_DIR}
build_dir=${2:?usage: deb_package.sh CPACK BUILD_DIR SOURCE_DIR}
source_dir=${3:?usage: deb_package.sh CPACK BUILD_DIR SOURCE_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "deb_package: $*"; exit 1; }
for tool in dpkg-deb lintian; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh installs it)"
done

"$cpack" --config "$build_dir/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; fail "cpack failed"; }
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb: ${debs[*]}"
deb=${debs[0]}

# Lintian says "E:" for what Debian's policy forbids; warnings are printed but do not fail.
lintian "$deb" >"$work/lintian.log" 2>&1 || true
grep -v '^running with root privileges' "$work/lintian.log" || true
if grep -q '^E: ' "$work/lintian.log"; then fail "lintian found errors in $(basename "$deb")"; fi

dpkg-deb -x "$deb" "$work/root"
root=$work/root/usr
source "$source_dir/tests/packaging/installed_tree.sh"
check_installed_tree "$root" "$source_dir" "$build_dir/lanesplit" "$work"

version=$(dpkg-deb -f "$deb" Version)
changelog_version=$(zcat "$root/share/doc/lanesplit/changelog.gz" | head -1 | sed -n 's/^lanesplit (\([^)]*\)).*/\1/p')
[ "$version" = "$changelog_version" ] \
  || fail "the package is version $version but its changelog's last entry is '$changelog_version'"

entry=$root/share/applications/lanesplit.desktop
grep -qx 'Exec=lanesplit' "$entry" || fail "the menu entry does not start the lanesplit command"
grep -qx 'Icon=lanesplit' "$entry" || fail "the menu entry does not name the lanesplit icon"
[ -f "$root/share/man/man6/lanesplit.6.gz" ] || fail "no manual page"
python3 - "$root/share/icons/hicolor" <<'PY'
import pathlib, struct, sys
theme = pathlib.Path(sys.argv[1])
sizes = []
for png in sorted(theme.glob('*/apps/lanesplit.png')):
    data = png.read_bytes()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', f'{png} is not a PNG'
    width, height = struct.unpack('>II', data[16:24])
    want = png.parent.parent.name
    assert f'{width}x{height}' == want, f'{png}: {width}x{height} in the {want} folder'
    sizes.append(width)
for size in (16, 32, 48, 64, 128, 256):
    assert size in sizes, f'no {size}x{size} icon'
PY
echo "deb_package: $(basename "$deb"), $(stat -c %s "$deb") bytes, $(dpkg-deb -c "$deb" | grep -vc '/$') files; lintian finds no error; the unpacked tree rides the scenario"

#!/usr/bin/env bash
# The manual page keeps up with the command line: every command and every option that
# `lanesplit --help` lists is in it, and man renders it without a warning.
set -euo pipefail
binary=${1:?usage: man_page.sh LANESPLIT_BINARY MAN_PAGE}
page=${2:?usage: man_page.sh LANESPLIT_BINARY MAN_PAGE}
fail() { echo "man_page: $*"; exit 1; }

warnings=$(man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man warns about $page: $warnings"

# The page's own text with roff's escaped hyphens and font changes undone.
text=$(sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' "$page")
help=$("$binary" --help)
missing=()
while read -r option; do
  grep -qe "$option" <<<"$text" || missing+=("$option")
done < <(grep -oE -- '--[a-z][a-z-]*' <<<"$help" | sort -u)
while read -r command; do
  grep -qE "^\.B[I]? $command( |\$)" <<<"$text" || missing+=("command '$command'")
done < <(sed -n 's/^  lanesplit \([a-z][a-z ]*[a-z]\)\( .*\)\?$/\1/p' <<<"$help" | sed 's/ \(\[\|[A-Z]\).*//' | sort -u)
[ ${#missing[@]} -eq 0 ] || fail "not in the manual page: ${missing[*]}"
echo "man_page: every command and option of --help is in the manual page"

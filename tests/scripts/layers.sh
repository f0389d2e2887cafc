#!/usr/bin/env bash
# The layers of the game, as the build keeps them: game/core includes no other game folder, and
# nothing in game/ includes content/ (content builds on the game). Prints every include that
# breaks a rule and fails.   Usage: layers.sh LANESPLIT_BINARY SOURCE_DIR
set -euo pipefail
cd "$2"
broken=0
report() {
  if [ -n "$2" ]; then
    echo "layers: $1:"
    echo "$2"
    broken=1
  fi
}
report "game/core includes another game folder" \
  "$(grep -rnE '#include "game/[^"/]+/' game/core | grep -vE '#include "game/core/' || true)"
report "game/ includes content/" "$(grep -rnE '#include "content/' game || true)"
[ "$broken" -eq 0 ] && echo "layers: game/core stands alone; game/ includes no content/"
exit "$broken"

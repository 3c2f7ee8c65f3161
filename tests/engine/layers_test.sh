#!/usr/bin/env bash
# The engine's folders stack: each may include only the folders below it, so no two of them
# ever include each other, directly or through a third, and the engine never includes the
# game. docs/architecture.md says what each layer is for.
set -u
root=${1:?usage: layers_test.sh SOURCE_DIR}
# From the bottom up.
LAYERS=(input core resources audio animation physics ui render platform)

rank() {
  local i
  for i in "${!LAYERS[@]}"; do [ "${LAYERS[$i]}" = "$1" ] && { echo "$i"; return; }; done
  echo -1
}

fail=0
for dir in "$root"/engine/*/; do
  name=$(basename "$dir")
  [ "$(rank "$name")" -ge 0 ] || { echo "FAIL: engine/$name is in no layer (add it to LAYERS)"; fail=1; }
done
while IFS=: read -r file line text; do
  from=${file#"$root"/engine/}
  from=${from%%/*}
  path=$(sed -E 's/.*#\s*include "([^"]+)".*/\1/' <<<"$text")
  top=${path%%/*}
  folder=${path#*/}
  folder=${folder%%/*}
  if [ "$top" = game ]; then
    echo "FAIL: ${file#"$root"/}:$line: the engine includes the game"
    fail=1
  elif [ "$top" = engine ] && [ "$folder" != "$from" ] &&
    [ "$(rank "$folder")" -ge "$(rank "$from")" ]; then
    echo "FAIL: ${file#"$root"/}:$line: engine/$from includes engine/$folder, which is not below it"
    fail=1
  fi
done < <(grep -rnE '^\s*#\s*include "(engine|game)/' "$root/engine" --include='*.cpp' --include='*.hpp')
[ "$fail" -eq 0 ] && echo "ok: every include of the engine points down its layers: ${LAYERS[*]}"
exit "$fail"

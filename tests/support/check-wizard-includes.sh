#!/usr/bin/env bash
# Fails when a file of the wizard library includes Qt, the SQL client or a
# platform header, or when a folder includes one above it. The folders from
# the top down: a folder may include itself and the folders after it.
set -u
src=$1
order=(startup duplication naming structure wizard pdm form files text)
status=0

hits=$(grep -rnE '^\s*#\s*include\s*[<"](Q[A-Za-z]+|qt|soci|toml\+\+|nlohmann|fs/|sql/|cad/|host/|install/|qt/|\.\./)' "$src" || true)
if [ -n "$hits" ]; then
  echo "The wizard library includes what it must not:"
  echo "$hits"
  status=1
fi

rank() {
  local i
  for i in "${!order[@]}"; do [ "${order[$i]}" = "$1" ] && { echo "$i"; return; }; done
  echo -1
}

for dir in "$src"/*/; do
  folder=$(basename "$dir")
  own=$(rank "$folder")
  if [ "$own" -lt 0 ]; then
    echo "src/$folder is not in the folder order of the house"
    status=1
    continue
  fi
  while IFS= read -r line; do
    [ -z "$line" ] && continue
    target=$(sed -E 's/.*#\s*include\s*"([a-z]+)\/.*/\1/' <<<"${line#*:*:}")
    other=$(rank "$target")
    if [ "$other" -lt "$own" ]; then
      echo "src/$folder includes a folder above it: ${line#"$src"/}"
      status=1
    fi
  done < <(grep -rnE '^\s*#\s*include\s*"[a-z]+/' "$dir" || true)
done
exit $status

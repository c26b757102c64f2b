#!/usr/bin/env bash
# Fails when a file of the wizard library includes Qt, the SQL client, or a
# platform header.
set -u
hits=$(grep -rnE '^\s*#\s*include\s*[<"](Q[A-Za-z]+|qt|soci|toml\+\+|nlohmann|fs/|sql/|cad/|host/|install/|qt/|\.\./)' "$1" || true)
if [ -n "$hits" ]; then
  echo "The wizard library includes what it must not:"
  echo "$hits"
  exit 1
fi

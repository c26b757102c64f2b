#!/usr/bin/env bash
# Times "Simulate Duplication" on generated products of growing size, in a
# Release build without sanitizers. The times should grow about linearly.
#   bench/simulate-scale.sh [SIZES...]        default: 1000 2000 4000 8000
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
./dev setup
build=build/release
[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_SANITIZE=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target dupwiz dupwiz-vault >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000 2000 4000 8000)
for n in "${sizes[@]}"; do
  "$build/app/dupwiz-vault/dupwiz-vault" generate "$work/p$n" --documents "$n" >/dev/null
  hyperfine --runs 3 --export-markdown "$work/p$n.md" \
    "$build/app/dupwiz/dupwiz --installation $work/p$n --select 1000 simulate" >/dev/null
  printf '%6d documents: %s\n' "$n" "$(sed -n 3p "$work/p$n.md" | cut -d'|' -f3 | xargs) s"
done

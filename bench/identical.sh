#!/usr/bin/env bash
# bench/identical.sh REV: are the working tree's results byte for byte those
# of REV? Builds REV and the working tree in Release (build/identical/rev and
# build/identical/tree), makes the sample installation and a few generated
# products with each build, runs "simulate" plain, with --json and with
# --report, and "duplicate --register" on a copy of the installation, and
# compares the outputs, every file of both installations afterwards and the
# database rows (dumped and sorted). Only what differs between two runs of
# the same build is set aside: the minute a report was written, and when a
# run was recorded with the inode, device and time each copy got. That is
# checked first: the working tree's build runs twice, and those two runs must
# agree, or the check says what still differs and fails.
# Exit status: 0 identical, 1 a difference (the first one is shown), 2 usage
# or a failed build.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."

if [ $# -ne 1 ]; then
  echo "usage: bench/identical.sh REV" >&2
  exit 2
fi
rev=$(git rev-parse --verify "$1^{commit}") || {
  echo "identical: $1 is not a commit" >&2
  exit 2
}
root=build/identical
jobs=${VELMORA_JOBS:-$(nproc)}
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

# build SOURCE FOLDER: a Release build without sanitizers or tests.
build() {
  cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_SANITIZE=OFF -DVELMORA_BUILD_TESTS=OFF \
    -DVELMORA_BUILD_QT=OFF "${launcher[@]}" >/dev/null
  if ! cmake --build "$2" -j "$jobs" --target dupwiz dupwiz-vault >"$2.log" 2>&1; then
    tail -n 30 "$2.log" >&2
    echo "identical: the build in $2 failed" >&2
    exit 2
  fi
}
mkdir -p "$root"
rm -rf "$root/rev-source"
mkdir -p "$root/rev-source"
git archive "$rev" | tar -x -C "$root/rev-source"
echo "identical: building $(git log -1 --format='%h %s' "$rev") and the working tree"
build "$root/rev-source" "$root/rev"
build . "$root/tree"

# The installations lie at the same place for every build, so that no path
# in an output tells the builds apart; blanks and accents in the folders and
# in the new names.
run="$PWD/$root/run/Prüfung Ω"
suffix=" Kopie é€"
# case NAME: how each build makes the installation (dupwiz-vault's arguments).
declare -A made=(
  [sample]="init --sample"
  [reused-1k]="generate --levels 5x4x49 --reuse 5 --drawings-per-assembly 1"
  [little-reuse-1k]="generate --levels 5x4x49 --reuse 1 --drawings-per-assembly 1"
  [reused-10k]="generate --levels 10x20x49 --reuse 5 --drawings-per-assembly 1"
  [little-reuse-2k]="generate --levels 5x8x49 --reuse 1 --drawings-per-assembly 1"
)
cases=(sample reused-1k little-reuse-1k reused-10k little-reuse-2k)

# files FOLDER: every file below FOLDER with its SHA-256, the database as its
# sorted rows instead.
files() {
  (cd "$1" && find . -type f ! -name velmora.db -print0 | sort -z | xargs -0 -r sha256sum)
}
rows() { sqlite3 "$1/velmora.db" .dump | sort; }

# The record of a finished run says when it ran and which inode, device and
# modification time each copy got: those fields alone are set aside, in place,
# before the files are compared.
set_aside_run_times() {
  local record
  for record in "$1"/runs/*.record; do
    [ -f "$record" ] || continue
    awk -F '\t' -v OFS='\t' '
      $1 == "when" { $2 = "(set aside)" }
      $1 == "dir" { $3 = $4 = "(set aside)" }
      $1 == "copy" { $4 = $5 = $7 = "(set aside)" }
      { print }' "$record" >"$record.sans-times"
    mv "$record.sans-times" "$record"
  done
}

# results LABEL BUILD: runs every case with BUILD and keeps what it gave in
# $root/results/LABEL.
results() {
  local label=$1 bin=$2 out name installation copy
  out="$root/results/$label"
  rm -rf "$out"
  for name in "${cases[@]}"; do
    mkdir -p "$out/$name"
    rm -rf "$run"
    mkdir -p "$run"
    installation="$run/$name installation"
    copy="$run/$name copy"
    # shellcheck disable=SC2086 # the arguments of the case, split as written
    "$bin/app/dupwiz-vault/dupwiz-vault" ${made[$name]%% *} "$installation" ${made[$name]#* } \
      >"$out/$name/made.out" 2>&1
    local dupwiz=("$bin/app/dupwiz/dupwiz" --installation "$installation" --select 1000)
    "${dupwiz[@]}" simulate --suffix "$suffix" >"$out/$name/simulate.out" 2>"$out/$name/simulate.err" ||
      echo "exit $?" >>"$out/$name/simulate.err"
    "${dupwiz[@]}" simulate --suffix "$suffix" --json >"$out/$name/json.out" 2>"$out/$name/json.err" ||
      echo "exit $?" >>"$out/$name/json.err"
    "${dupwiz[@]}" simulate --suffix "$suffix" --report "$run/report.html" >"$out/$name/report.out" \
      2>"$out/$name/report.err" || echo "exit $?" >>"$out/$name/report.err"
    # The page's footer says when it was written, to the minute.
    if [ -f "$run/report.html" ]; then
      sed -E 's/(<footer>Written by .* on )[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}( UTC<\/footer>)/\1(set aside)\2/' \
        "$run/report.html" >"$out/$name/report.html"
      rm "$run/report.html"
    fi
    cp -a "$installation" "$copy"
    "$bin/app/dupwiz/dupwiz" --installation "$copy" --select 1000 duplicate --suffix "$suffix" --register \
      >"$out/$name/duplicate.out" 2>"$out/$name/duplicate.err" || echo "exit $?" >>"$out/$name/duplicate.err"
    files "$installation" >"$out/$name/installation.files"
    rows "$installation" >"$out/$name/installation.rows"
    set_aside_run_times "$copy"
    files "$copy" >"$out/$name/copy.files"
    rows "$copy" >"$out/$name/copy.rows"
  done
  rm -rf "$run"
}

# differ A B: nothing when the results agree; otherwise the first file that
# differs and its first differing lines.
differ() {
  local first
  first=$(diff -rq "$1" "$2" | head -n 1) || true
  [ -z "$first" ] && return 0
  echo "$first"
  local a b
  read -r _ a _ b _ <<<"$first" || true
  if [ -f "$a" ] && [ -f "$b" ]; then diff "$a" "$b" | head -n 12; fi
  return 1
}

results tree "$root/tree"
results tree-again "$root/tree"
if ! differ "$root/results/tree" "$root/results/tree-again"; then
  echo "identical: two runs of the same build differ beyond what is set aside (above); no comparison made" >&2
  exit 1
fi
results rev "$root/rev"
if differ "$root/results/rev" "$root/results/tree"; then
  echo "identical: $(git rev-parse --short "$rev") and the working tree give the same results" \
    "(${#cases[@]} installations: plans, JSON, reports, copies, rows)"
else
  echo "identical: $(git rev-parse --short "$rev") and the working tree differ (first difference above;" \
    "the results are in $root/results/rev and $root/results/tree)"
  exit 1
fi

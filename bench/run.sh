#!/usr/bin/env bash
# The benchmark table: "Simulate Duplication" on products of reused
# sub-assemblies from 1,000 to 50,000 occurrences, the 10,000-occurrence
# product beside the same with 1,000,000 unrelated rows, the duplication of a
# 2,000-document product beside cp -r of its files, the registrations' commits
# on SQLite with their one sync beside the same commits each synced, the
# recovery of a killed run of 30,000 copies, and the window filling the
# 50,000-occurrence plan. A Release build without sanitizers in build/bench;
# the installations lie in build/bench/work, on the checkout's own disk. Every
# figure is the median of VELMORA_BENCH_RUNS runs (default 5), the cases taking
# turns round by round so that they share the machine's ups and downs.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."

runs=${VELMORA_BENCH_RUNS:-5}
build=build/bench
work=$build/work
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_SANITIZE=OFF -DVELMORA_BUILD_TESTS=OFF >/dev/null
targets=(dupwiz dupwiz-vault bench_commit_sync)
if grep -q '^bench_window:' <(ninja -C "$build" -t targets all 2>/dev/null); then targets+=(bench_window); fi
cmake --build "$build" -j "${VELMORA_JOBS:-$(nproc)}" --target "${targets[@]}" >/dev/null
vault=$build/app/dupwiz-vault/dupwiz-vault
dupwiz=$build/app/dupwiz/dupwiz
window=$build/bench/bench_window
commitsync=$build/bench/bench_commit_sync
rm -rf "$work"
mkdir -p "$work"

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
now() { date +%s.%N; }
calc() { awk "BEGIN { print $* }"; }

# measure NAME COMMAND...: one run; appends the wall time (s) and the peak
# resident memory (KB) to $work/NAME.time and $work/NAME.memory.
measure() {
  local name=$1 start end
  shift
  start=$(now)
  if ! /usr/bin/time -f %M -o "$work/rss" "$@" >"$work/$name.out" 2>"$work/$name.err"; then
    echo "bench: $name failed:" >&2
    cat "$work/$name.err" >&2
    exit 1
  fi
  end=$(now)
  calc "$end - $start" >>"$work/$name.time"
  tail -n 1 "$work/rss" >>"$work/$name.memory"
}
figure() { median <"$work/$1.$2"; }

# The simulated products: top -> assemblies -> sub-assemblies used 5 times ->
# 49 parts each, a drawing of every assembly; no assembly uses a component twice.
declare -A shape=([1k]=5x4x49 [5k]=5x20x49 [10k]=10x20x49 [50k]=20x50x49)
sizes=(1k 5k 10k 50k)
declare -A occurrences documents
generate() {
  local name=$1
  shift
  local said
  said=$("$vault" generate "$work/$name" --drawings-per-assembly 1 "$@")
  documents[$name]=$(sed -E 's/.* with ([0-9]+) documents.*/\1/' <<<"$said")
  occurrences[$name]=$(sed -E 's/.*\(([0-9]+) occurrences\).*/\1/' <<<"$said")
}
for size in "${sizes[@]}"; do generate "$size" --levels "${shape[$size]}" --reuse 5; done
generate 10k-unrelated --levels "${shape[10k]}" --reuse 5 --unrelated 1000000
# verify's links and references of one parent with many children.
"$vault" generate "$work/verify-100k" --levels 100000 >/dev/null

# simulate NAME [PRODUCT]: the product NAME names unless given.
simulate() {
  local name=$1 product=${2:-$1}
  VELMORA_HOST_STATISTICS="$work/$name.statistics" measure "sim-$name" "$dupwiz" --installation "$work/$product" \
    --select 1000 simulate
  # The same start without the simulation: what the process costs besides it.
  measure "start-$name" "$dupwiz" --installation "$work/$product" --select 1000 state
}

# Without $XDG_RUNTIME_DIR the sessions' temporary folders lie in the
# installation's tmp on its disk; the 50k product once more with them in
# memory, as a desktop session's runtime directory has them.
ram=""
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  ram=$(mktemp -d /dev/shm/velmora-bench-XXXXXX)
  trap 'rm -rf "$ram"' EXIT
  occurrences[50k-ram]=${occurrences[50k]}
  documents[50k-ram]=${documents[50k]}
fi
simulated=("${sizes[@]}" 10k-unrelated)
[ -n "$ram" ] && simulated+=(50k-ram)

# The duplication: a fresh product of 2,042 documents (top -> 40 assemblies
# -> 49 parts each, a drawing of every assembly) in files of 256 KB each
# round, beside cp -r of the same files to the same disk, and beside cp -r
# followed by sync, which leaves the copies on the disk as the duplication
# leaves them before it registers them.
duplication_round() {
  rm -rf "$work/dup" "$work/copy"
  generate dup --levels 40x49 --payload 262144
  sync
  measure copy cp -r "$work/dup/vault" "$work/copy"
  sync
  rm -rf "$work/copy"
  sync
  measure copy-sync sh -c 'cp -r "$1" "$2" && sync' copy "$work/dup/vault" "$work/copy"
  sync
  measure duplicate "$dupwiz" --installation "$work/dup" --select 1000 duplicate --suffix _B --register
  sync
}

# The recovery of a run of about 30,000 copies killed as its registration
# began (every copy made, pointed at the others and synced): the run is made
# afresh each round (a copied installation would hold other objects than its
# journal records), and dupwiz-vault recover, which removes them all, is
# measured.
recovery_round() {
  rm -rf "$work/rec"
  "$vault" generate "$work/rec" --documents 30000 --fanout 20 --payload 4096 >/dev/null
  # The shell's own word on the kill goes with the run's output.
  if (VELMORA_TEST_KILL_AT=registration:1 "$dupwiz" --installation "$work/rec" --select 1000 duplicate --suffix _B \
    --register --no-open >"$work/rec-run.out" 2>&1; exit $?) 2>/dev/null; then
    echo "bench: the run to recover was not killed" >&2
    exit 1
  fi
  grep -c '^copied' "$work"/rec/journal/*.journal >"$work/rec.copies"
  sync
  measure recover "$vault" recover "$work/rec"
  grep -q '^A duplication was interrupted' "$work/recover.out"
}

# The plan report of the 50k product: the simulation with --report beside the
# simulation alone, and headless Chromium taking a screenshot of the page
# beside the same of a page of one line (the browser's own start).
report=false
if command -v chromium >/dev/null; then report=true; fi
shot=(chromium --headless --disable-gpu --no-first-run --user-data-dir="$work/chromium" --window-size=1200,900
      --screenshot="$work/shot.png")
[ "$(id -u)" -eq 0 ] && shot+=(--no-sandbox)
report_round() {
  measure report-write "$dupwiz" --installation "$work/50k" --select 1000 simulate --report "$work/50k.html"
  echo '<!DOCTYPE html><p>one line</p>' >"$work/blank.html"
  measure report-blank "${shot[@]}" "file://$(readlink -f "$work/blank.html")"
  measure report-open "${shot[@]}" "file://$(readlink -f "$work/50k.html")"
}

for ((round = 1; round <= runs; ++round)); do
  for size in "${sizes[@]}"; do simulate "$size"; done
  simulate 10k-unrelated
  if [ -n "$ram" ]; then XDG_RUNTIME_DIR=$ram simulate 50k-ram 50k; fi
  duplication_round
  # The registrations' commits of the same number of documents, their one
  # sync before the journal ends, and the same commits each synced.
  "$commitsync" "$work/commits" "${documents[dup]}" >"$work/commit-sync.out"
  for key in commits sync full; do sed -n "s/^$key=//p" "$work/commit-sync.out" >>"$work/commit-sync.$key"; done
  measure verify "$vault" verify "$work/verify-100k"
  recovery_round
  if [ -x "$window" ]; then
    QT_QPA_PLATFORM=offscreen measure window "$window" "$work/50k" 1000
    grep -E '^filled ' "$work/window.out" | awk '{ print $2 }' >>"$work/window.fill"
  fi
  if $report; then report_round; fi
done

statistic() { sed -n "s/^$2=//p" "$work/$1.statistics"; }
printf '| Case | Occurrences | Documents | Time (s) | Time per occurrence (µs) | The same without the start (µs) | Peak memory (MB) | Host commands per occurrence | FetchByUid per distinct (document, field) |\n'
printf '|---|---:|---:|---:|---:|---:|---:|---:|---:|\n'
for name in "${simulated[@]}"; do
  t=$(figure "sim-$name" time)
  m=$(figure "sim-$name" memory)
  printf '| simulate %s | %d | %d | %.2f | %.1f | %.1f | %.0f | %.2f | %.2f |\n' "$name" "${occurrences[$name]}" "${documents[$name]}" \
    "$t" "$(calc "$t * 1000000 / ${occurrences[$name]}")" \
    "$(calc "($t - $(figure "start-$name" time)) * 1000000 / ${occurrences[$name]}")" "$(calc "$m / 1024")" \
    "$(calc "$(statistic "$name" commands) / ${occurrences[$name]}")" \
    "$(calc "$(statistic "$name" fetches) / $(statistic "$name" 'distinct fetches')")"
done
echo
t1=$(figure sim-1k time)
t50=$(figure sim-50k time)
s1=$(figure start-1k time)
s50=$(figure start-50k time)
printf -- '- time per occurrence, 50k against 1k: %+.0f %%; without the start (dupwiz state): %+.0f %%\n' \
  "$(calc "($t50 / ${occurrences[50k]}) / ($t1 / ${occurrences[1k]}) * 100 - 100")" \
  "$(calc "(($t50 - $s50) / ${occurrences[50k]}) / (($t1 - $s1) / ${occurrences[1k]}) * 100 - 100")"
printf -- '- 10k with 1,000,000 unrelated rows against without: %.2f\n' \
  "$(calc "$(figure sim-10k-unrelated time) / $(figure sim-10k time)")"
printf -- '- duplication with registration of %s documents (256 KB files): %.2f s, cp -r of the files: %.2f s, ratio %.2f\n' \
  "${documents[dup]}" "$(figure duplicate time)" "$(figure copy time)" \
  "$(calc "$(figure duplicate time) / $(figure copy time)")"
printf -- '- the same beside cp -r followed by sync (the copies on the disk, as the duplication has them before it registers them): %.2f s, ratio %.2f\n' \
  "$(figure copy-sync time)" "$(calc "$(figure duplicate time) / $(figure copy-sync time)")"
printf -- '- registration on SQLite, %s commits of one row each: %.2f s; the one sync of the database before the journal ends: %.1f ms; every commit synced instead (synchronous=FULL): %.2f s\n' \
  "${documents[dup]}" "$(figure commit-sync commits)" "$(calc "$(figure commit-sync sync) * 1000")" \
  "$(figure commit-sync full)"
printf -- '- verify of one parent with 100,000 children (100,001 documents and files): %.2f s, %.0f MB\n' \
  "$(figure verify time)" "$(calc "$(figure verify memory) / 1024")"
printf -- '- recovery (dupwiz-vault recover) of a killed run of %d copies, all removed: %.2f s, peak memory %.0f MB\n' \
  "$(cat "$work/rec.copies")" "$(figure recover time)" "$(calc "$(figure recover memory) / 1024")"
if [ -x "$window" ]; then
  printf -- '- window (offscreen) filling the 50k plan after the simulation: %.3f s\n' "$(figure window fill)"
else
  echo "- window: not measured"
fi
if $report; then
  printf -- '- report of the 50k plan: simulate --report %.2f s (%+.2f s against the simulation without it), %.1f MB; headless Chromium to a screenshot of it %.2f s, of a page of one line %.2f s\n' \
    "$(figure report-write time)" "$(calc "$(figure report-write time) - $(figure sim-50k time)")" \
    "$(calc "$(stat -c %s "$work/50k.html") / 1048576")" "$(figure report-open time)" "$(figure report-blank time)"
else
  echo "- report: not measured (no chromium)"
fi
echo "- median of $runs runs each; $(nproc) CPUs, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)," \
  "$(findmnt -no FSTYPE -T "$work") on $(findmnt -no SOURCE -T "$work")"

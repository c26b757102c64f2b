#!/usr/bin/env bash
# The benchmark table: "Simulate Duplication" on two families of products,
# reused sub-assemblies (1,000 to 50,000 occurrences) and little reuse (about
# one document an occurrence, 1,000 to 500,000), the reused 50,000 with --json
# and on PostgreSQL beside SQLite, the 10,000-occurrence product beside the
# same with 1,000,000 unrelated rows, the duplication of a 2,000-document
# product beside cp -r && sync of its files, the registrations' commits on
# SQLite with their one sync beside the same commits each synced, the
# recovery of a killed run of 30,000 copies, and the window on the 50,000
# plans; then every target with met or NOT MET. A Release build without
# sanitizers in build/bench; the installations lie in build/bench/work, on the
# checkout's own disk. Every figure is the median of VELMORA_BENCH_RUNS runs
# (default 3), the cases taking turns round by round so that they share the
# machine's ups and downs; the 500,000-occurrence product, which takes about a
# minute and gigabytes a run, runs VELMORA_BENCH_LARGE_RUNS times (default 1;
# 0 leaves it out). VELMORA_BENCH_PROFILE=1 profiles each target not met into
# build/bench/profiles/ (perf, strace -c, heaptrack).
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."

runs=${VELMORA_BENCH_RUNS:-3}
large_runs=${VELMORA_BENCH_LARGE_RUNS:-1}
profiling=${VELMORA_BENCH_PROFILE:-0}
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
profiles=$build/profiles
rm -rf "$work" "$profiles"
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

# The simulated products (dupwiz-vault generate --family): top -> assemblies
# -> sub-assemblies -> 49 parts each, a drawing of every assembly. "reused":
# every sub-assembly under 5 parents; "little reuse": under one parent, about
# one document an occurrence. No assembly uses a component twice.
declare -A size=([1k]=1000 [5k]=5000 [10k]=10000 [50k]=50000 [500k]=500000)
sizes=(1k 5k 10k 50k)
little_sizes=(1k 5k 10k 50k)
declare -A occurrences documents
generate() {
  local name=$1
  shift
  local said
  said=$("$vault" generate "$work/$name" "$@")
  documents[$name]=$(sed -E 's/.* with ([0-9]+) documents.*/\1/' <<<"$said")
  occurrences[$name]=$(sed -E 's/.*\(([0-9]+) occurrences\).*/\1/' <<<"$said")
}
for s in "${sizes[@]}"; do generate "$s" --family reused --occurrences "${size[$s]}"; done
for s in "${little_sizes[@]}"; do generate "little-$s" --family little-reuse --occurrences "${size[$s]}"; done
[ "$large_runs" -gt 0 ] && generate little-500k --family little-reuse --occurrences "${size[500k]}"
generate 10k-unrelated --family reused --occurrences "${size[10k]}" --unrelated 1000000
# verify's links and references of one parent with many children.
"$vault" generate "$work/verify-100k" --levels 100000 >/dev/null

# The reused 50k product once more with its rows on a private PostgreSQL
# server, started as the tests start theirs (its own cluster under /tmp,
# reached over its unix socket only, no TCP listener) and stopped at the end.
postgres=false
pg_dir=$PWD/$build/postgres
cleanups=()
cleanup() {
  local step
  for step in "${cleanups[@]}"; do eval "$step"; done
}
trap cleanup EXIT
if tests/support/postgres-server.sh start "$pg_dir" >"$work/postgres.log" 2>&1 && [ -f "$pg_dir/env" ]; then
  cleanups+=('tests/support/postgres-server.sh stop "$pg_dir" >/dev/null 2>&1')
  postgres=true
  pg_get() { sed -n "s/^$1=//p" "$pg_dir/env"; }
  # A command or function with the server's password as the installation reads it.
  pg() (
    VELMORA_DB_PASSWORD=$(pg_get PGPASSWORD)
    export VELMORA_DB_PASSWORD
    "$@"
  )
  said=$(pg "$vault" generate "$work/50k-postgres" --family reused --occurrences "${size[50k]}" \
    --database-driver QPSQL --database-host "$(pg_get PGHOST)" --database-port "$(pg_get PGPORT)" \
    --database-name "$(pg_get PGDATABASE)" --database-user "$(pg_get PGUSER)")
  documents[50k-postgres]=$(sed -E 's/.* with ([0-9]+) documents.*/\1/' <<<"$said")
  occurrences[50k-postgres]=$(sed -E 's/.*\(([0-9]+) occurrences\).*/\1/' <<<"$said")
else
  echo "bench: no private PostgreSQL server (see $work/postgres.log); PostgreSQL not measured" >&2
fi

# simulate NAME [PRODUCT [OPTION...]]: the product NAME names unless given;
# the options go to simulate.
simulate() {
  local name=$1 product=${2:-$1}
  shift $(($# < 2 ? $# : 2))
  VELMORA_HOST_STATISTICS="$work/$name.statistics" measure "sim-$name" "$dupwiz" --installation "$work/$product" \
    --select 1000 simulate "$@"
  # The same start without the simulation: what the process costs besides it.
  measure "start-$name" "$dupwiz" --installation "$work/$product" --select 1000 state
}
# The plan of --json is hundreds of megabytes at 500k; only its time counts.
simulate_json() {
  simulate "$@" --json
  rm -f "$work/sim-$1.out"
}
for name in json-50k json-little-500k; do
  occurrences[$name]=${occurrences[${name#json-}]:-0}
  documents[$name]=${documents[${name#json-}]:-0}
done

# Without $XDG_RUNTIME_DIR the sessions' temporary folders lie in the
# installation's tmp on its disk; the 50k product once more with them in
# memory, as a desktop session's runtime directory has them.
ram=""
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  ram=$(mktemp -d /dev/shm/velmora-bench-XXXXXX)
  cleanups+=('rm -rf "$ram"')
  occurrences[50k-ram]=${occurrences[50k]}
  documents[50k-ram]=${documents[50k]}
fi
simulated=("${sizes[@]}")
for s in "${little_sizes[@]}"; do simulated+=("little-$s"); done
[ "$large_runs" -gt 0 ] && simulated+=(little-500k)
simulated+=(json-50k)
[ "$large_runs" -gt 0 ] && simulated+=(json-little-500k)
$postgres && simulated+=(50k-postgres)
simulated+=(10k-unrelated)
[ -n "$ram" ] && simulated+=(50k-ram)
declare -A label=([json-50k]="reused 50k --json" [json-little-500k]="little reuse 500k --json"
  [50k-postgres]="reused 50k on PostgreSQL" [10k-unrelated]="reused 10k-unrelated" [50k-ram]="reused 50k-ram")
for s in "${sizes[@]}"; do label[$s]="reused $s"; done
for s in "${little_sizes[@]}" 500k; do label[little-$s]="little reuse $s"; done

# The duplication: a fresh product of 2,042 documents (top -> 40 assemblies
# -> 49 parts each, a drawing of every assembly) in files of 256 KB each
# round, beside cp -r of the same files to the same disk, and beside cp -r
# followed by sync, which leaves the copies on the disk as the duplication
# leaves them before it registers them.
duplication_round() {
  rm -rf "$work/dup" "$work/copy"
  generate dup --levels 40x49 --drawings-per-assembly 1 --payload 262144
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

# The window (offscreen, in its event loop) on a product's plan, one round of
# bench_window each round of the bench: "window SECONDS", the click on
# "Simulate Duplication" in the window until the plan is drawn, beside
# "simulation SECONDS", the same click on the form without a window, as the
# command line makes it, and their "ratio"; "longest-pause SECONDS", the
# longest the event loop waited; "filled SECONDS", a window opened on a
# planned form until it is shown.
window_round() {
  local name=$1
  QT_QPA_PLATFORM=offscreen measure "window-$name" "$window" "$work/$name" 1000 1
  local key
  for key in filled window simulation ratio longest-pause; do
    sed -n "s/^$key //p" "$work/window-$name.out" >>"$work/window-$name.$key"
  done
}

for ((round = 1; round <= runs; ++round)); do
  for s in "${sizes[@]}"; do simulate "$s"; done
  for s in "${little_sizes[@]}"; do simulate "little-$s"; done
  simulate_json json-50k 50k
  if $postgres; then pg simulate 50k-postgres; fi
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
    window_round 50k
    window_round little-50k
  fi
  if $report; then report_round; fi
done
# The 500,000-occurrence product, plain and with --json, fewer times: about
# a minute and gigabytes a run.
for ((round = 1; round <= large_runs; ++round)); do
  simulate little-500k
  simulate_json json-little-500k little-500k
done

statistic() { sed -n "s/^$2=//p" "$work/$1.statistics"; }
printf '| Case | Occurrences | Documents | Time (s) | Time per occurrence (µs) | The same without the start (µs) | Peak memory (MB) | Host commands per occurrence | FetchByUid per distinct (document, field) |\n'
printf '|---|---:|---:|---:|---:|---:|---:|---:|---:|\n'
for name in "${simulated[@]}"; do
  t=$(figure "sim-$name" time)
  m=$(figure "sim-$name" memory)
  printf '| simulate %s | %d | %d | %.2f | %.1f | %.1f | %.0f | %.2f | %.2f |\n' "${label[$name]}" "${occurrences[$name]}" \
    "${documents[$name]}" \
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
printf -- '- duplication with registration of %s documents (256 KB files): %.2f s beside cp -r && sync of the files (the copies on the disk, as the duplication has them before it registers them) %.2f s: ratio %.2f; beside cp -r alone %.2f s: ratio %.2f\n' \
  "${documents[dup]}" "$(figure duplicate time)" "$(figure copy-sync time)" \
  "$(calc "$(figure duplicate time) / $(figure copy-sync time)")" "$(figure copy time)" \
  "$(calc "$(figure duplicate time) / $(figure copy time)")"
printf -- '- registration on SQLite, %s commits of one row each: %.2f s; the one sync of the database before the journal ends: %.1f ms; every commit synced instead (synchronous=FULL): %.2f s\n' \
  "${documents[dup]}" "$(figure commit-sync commits)" "$(calc "$(figure commit-sync sync) * 1000")" \
  "$(figure commit-sync full)"
printf -- '- verify of one parent with 100,000 children (100,001 documents and files): %.2f s, %.0f MB\n' \
  "$(figure verify time)" "$(calc "$(figure verify memory) / 1024")"
printf -- '- recovery (dupwiz-vault recover) of a killed run of %d copies, all removed: %.2f s, peak memory %.0f MB\n' \
  "$(cat "$work/rec.copies")" "$(figure recover time)" "$(calc "$(figure recover memory) / 1024")"
# has FIGURE: whether every run gave it.
has() { [ -s "$work/$1" ] && [ "$(wc -l <"$work/$1")" -ge "${2:-$runs}" ]; }
if [ -x "$window" ]; then
  for name in 50k little-50k; do
    printf -- '- window (offscreen) on the %s plan: filled after the simulation %.3f s' "${label[$name]}" \
      "$(figure "window-$name" filled)"
    if has "window-$name.ratio"; then
      printf '; the click to the plan drawn %.2f s beside %.2f s without a window (%.2f×), the event loop waiting %.3f s at most\n' \
        "$(figure "window-$name" window)" "$(figure "window-$name" simulation)" "$(figure "window-$name" ratio)" \
        "$(figure "window-$name" longest-pause)"
    else
      printf '; the click to the plan drawn: not measured (bench_window prints no "ratio")\n'
    fi
  done
else
  echo "- window: not measured (no Qt window in this build)"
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

# Each target: met or NOT MET, and for one not met the profile that shows
# where its time (or memory) goes: written with VELMORA_BENCH_PROFILE=1, so
# that the default run stays short.
declare -A outcome
# target KEY TEXT FIGURES OK: prints the line and remembers the outcome (OK
# true, false, or "" for not measured).
target() {
  local key=$1 text=$2 figures=$3 ok=$4 verdict
  case $ok in
    true) verdict=met ;;
    false) verdict="NOT MET" ;;
    *) verdict="not measured" ;;
  esac
  outcome[$key]=$ok
  printf -- '- %s: %s: %s' "$verdict" "$text" "$figures"
  if [ "$ok" = false ]; then
    if [ "$profiling" = 1 ]; then
      printf ' (profile: %s/%s.txt)' "$profiles" "$key"
    else
      printf ' (VELMORA_BENCH_PROFILE=1 writes its profile to %s/%s.txt)' "$profiles" "$key"
    fi
  fi
  echo
}
at_most() { awk "BEGIN { exit !($1 <= $2) }" && echo true || echo false; }
echo
echo "Against the targets (Release, installation on disk):"
t=$(figure sim-little-50k time)
target little-50k "simulate little reuse 50k (${documents[little-50k]} documents) ≤ 1.5 s" "$(printf '%.2f s' "$t")" \
  "$(at_most "$t" 1.5)"
t=$(figure sim-50k time)
target reused-50k "simulate reused 50k ≤ 0.4 s" "$(printf '%.2f s' "$t")" "$(at_most "$t" 0.4)"
json50=$(calc "$(figure sim-json-50k time) / $(figure sim-50k time)")
large_said="median of $large_runs runs"
[ "$large_runs" -eq 1 ] && large_said="one run"
if [ "$large_runs" -gt 0 ]; then
  json500=$(calc "$(figure sim-json-little-500k time) / $(figure sim-little-500k time)")
  ok=$([ "$(at_most "$json50" 1.15)" = true ] && at_most "$json500" 1.15 || echo false)
  target json "--json ≤ 1.15× plain" "$(printf 'reused 50k %.2f×, little reuse 500k %.2f×' "$json50" "$json500")" "$ok"
  perdoc=$(calc "$(figure sim-little-500k memory) / ${documents[little-500k]}")
  target memory "peak memory ≤ 2 KB per document at 500k" \
    "$(printf '%.2f KB a document (%.0f MB for %d documents, %s)' "$perdoc" \
      "$(calc "$(figure sim-little-500k memory) / 1024")" "${documents[little-500k]}" "$large_said")" \
    "$(at_most "$perdoc" 2)"
else
  # Without the 500k product the target is not met when the 50k ratio alone misses it.
  ok=""
  [ "$(at_most "$json50" 1.15)" = false ] && ok=false
  target json "--json ≤ 1.15× plain" "$(printf 'reused 50k %.2f×; little reuse 500k left out' "$json50")" "$ok"
  target memory "peak memory ≤ 2 KB per document at 500k" "left out (VELMORA_BENCH_LARGE_RUNS=0)" ""
fi
if $postgres; then
  r=$(calc "$(figure sim-50k-postgres time) / $(figure sim-50k time)")
  target postgres "PostgreSQL ≤ 1.5× SQLite on reused 50k" "$(printf '%.2f s beside %.2f s: %.2f×' \
    "$(figure sim-50k-postgres time)" "$(figure sim-50k time)" "$r")" "$(at_most "$r" 1.5)"
else
  target postgres "PostgreSQL ≤ 1.5× SQLite on reused 50k" "no PostgreSQL server" ""
fi
if [ -x "$window" ] && has window-50k.ratio && has window-little-50k.ratio; then
  r50=$(figure window-50k ratio)
  rl50=$(figure window-little-50k ratio)
  ok=$([ "$(at_most "$r50" 1.2)" = true ] && at_most "$rl50" 1.2 || echo false)
  target window "the window, click to plan shown ≤ 1.2× the CLI's simulation" \
    "$(printf 'reused 50k %.2f×, little reuse 50k %.2f× (the click without a window)' "$r50" "$rl50")" "$ok"
else
  target window "the window, click to plan shown ≤ 1.2× the CLI's simulation" \
    "bench_window gave no ratio of the click in the window to the click without one" ""
fi
r=$(calc "$(figure duplicate time) / $(figure copy-sync time)")
target duplication "duplication with registration ≤ 1.5× cp -r && sync" "$(printf '%.2f×' "$r")" "$(at_most "$r" 1.5)"
met=0 total=0
for key in "${!outcome[@]}"; do
  total=$((total + 1))
  [ "${outcome[$key]}" = true ] && met=$((met + 1))
done
echo "- $met of $total targets met"

# profile KEY COMMAND...: where the time of one run goes (perf) into
# $profiles/KEY.txt: the top entries by their own time, then the functions of
# the wizard with what they and their callees take.
profile() {
  local key=$1
  shift
  perf record -q -F 499 --call-graph dwarf,8192 -o "$profiles/$key.data" -- "$@" >/dev/null 2>"$profiles/$key.err" || true
  {
    echo "# $*"
    echo "# perf report --no-children: the top entries by their own time"
    perf_top "$key" 0.8 --no-children | sed -n 1,30p
    echo
    echo "# perf report --children: the wizard's functions with their callees"
    perf_top "$key" 2 --children | grep -E "velmora::" | sed -n 1,40p || true
  } >"$profiles/$key.txt"
}
# perf_top KEY PERCENT OPTION: perf's flat report, symbols cut to 160
# characters and the columns' padding dropped.
perf_top() {
  perf report -i "$profiles/$1.data" --stdio -g none --percent-limit "$2" "$3" 2>/dev/null |
    grep -v '^#' | grep -v '^$' | cut -c 1-160 | sed -E 's/[[:space:]]+$//' || true
}
# syscalls KEY COMMAND...: the system calls of one run (strace -c) appended
# to $profiles/KEY.txt: what a run waits for, which perf's samples miss.
syscalls() {
  local key=$1
  shift
  strace -c -f -o "$profiles/$key.strace" "$@" >/dev/null 2>&1 || true
  {
    echo
    echo "# strace -c -f $*"
    head -n 25 "$profiles/$key.strace"
  } >>"$profiles/$key.txt"
  rm -f "$profiles/$key.strace"
}
if [ "$profiling" = 1 ]; then
  mkdir -p "$profiles"
  # profile_simulate KEY PRODUCT [OPTION...]
  profile_simulate() {
    local key=$1 product=$2
    shift 2
    profile "$key" "$dupwiz" --installation "$work/$product" --select 1000 simulate "$@"
  }
  [ "${outcome[little-50k]}" = false ] && profile_simulate little-50k little-50k
  [ "${outcome[reused-50k]}" = false ] && profile_simulate reused-50k 50k
  [ "${outcome[json]}" = false ] && profile_simulate json 50k --json
  if [ "${outcome[memory]}" = false ]; then
    # Who holds the peak, on the little reuse 50k product (the 500k run under
    # heaptrack takes too long): the same rows, nodes and caches a document.
    heaptrack -o "$profiles/memory" "$dupwiz" --installation "$work/little-50k" --select 1000 simulate \
      >/dev/null 2>&1 || true
    heaptrack_print -f "$profiles"/memory.*zst --print-peaks=1 --print-allocators=0 --print-leaks=0 \
      --print-temporary=0 --peak-limit=20 >"$profiles/memory.txt" 2>&1 || true
  fi
  if [ "${outcome[postgres]}" = false ]; then
    pg profile_simulate postgres 50k-postgres
    pg syscalls postgres "$dupwiz" --installation "$work/50k-postgres" --select 1000 simulate
  fi
  [ "${outcome[window]}" = false ] && QT_QPA_PLATFORM=offscreen profile window "$window" "$work/little-50k" 1000 1
  if [ "${outcome[duplication]}" = false ]; then
    rm -rf "$work/dup"
    generate dup --levels 40x49 --drawings-per-assembly 1 --payload 262144
    sync
    profile duplication "$dupwiz" --installation "$work/dup" --select 1000 duplicate --suffix _B --register
    rm -rf "$work/dup"
    generate dup --levels 40x49 --drawings-per-assembly 1 --payload 262144
    sync
    syscalls duplication "$dupwiz" --installation "$work/dup" --select 1000 duplicate --suffix _B --register
  fi
  rm -f "$profiles"/*.data "$profiles"/*.data.old
  echo "- profiles of the targets not met: $(ls "$profiles"/*.txt 2>/dev/null | tr '\n' ' ')"
fi

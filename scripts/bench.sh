#!/bin/sh
# Builds what the benchmark needs and runs it: the host's operations in one
# process (bench/bench.cpp), oculahost's start-up against an empty Windows
# program, and whole sessions on generated scenes against a baseline session
# on the same scene. Tables on stdout, CSV under BUILD/bench/. Its last lines
# give the verdict: exit 0 when every row is within its limits, 1 naming the
# rows that are not, 2 when something could not run.
#   sh scripts/bench.sh [BUILD]   the build folder, build/ by default
#   BENCH_SIZES=50000,100000    sizes of the in-process part
#   BENCH_ROUNDS=5              its rounds, each measuring every size (growth: their median)
#   BENCH_SESSION_SIZES="10000 100000"   scenes of the session part ("" skips it)
#   BENCH_REPEATS=3             pairs of runs of each whole process (the median counts)
#   BENCH_ACCURACY_PAIRS=100    random pairs in each cell of the accuracy table
set -e
cd "$(dirname "$0")/.."
build=${1:-build}
sizes=${BENCH_SIZES:-50000,100000}
session_sizes=${BENCH_SESSION_SIZES-10000 100000}
repeats=${BENCH_REPEATS:-3}
rounds=${BENCH_ROUNDS:-5}

sh scripts/bootstrap.sh "$build/logs/bootstrap.log"
if [ ! -f "$build/CMakeCache.txt" ]; then
  echo "bench.sh: $build/ is not configured: make build (or cmake --preset default) first" >&2
  exit 2
fi
cmake --build "$build" --target oculahost oculaport_bench bench_empty_program oculaport_accuracy >/dev/null
mkdir -p "$build/bench"
out=$(cd "$build/bench" && pwd)
run="$(pwd)/$build/wine-run"
bin="$(pwd)/$build/bin"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# What failed, for the verdict at the end: a program's FAILED lines, or that
# it could not run.
failed="$work/failed"
broken=false
: > "$failed"
judged() { # judged NAME LOG STATUS
  case "$3" in
    0) ;;
    1) grep '^FAILED' "$2" | sed "s/^/$1: /" >> "$failed" || echo "$1: failed (exit 1)" >> "$failed" ;;
    *) echo "$1: could not run (exit $3)" >> "$failed"; broken=true ;;
  esac
}

# Shown as it comes; its exit status kept past the pipe.
{ status=0
  (cd "$bin" && "$run" oculaport_bench.exe --sizes "$sizes" --rounds "$rounds" --out '..\bench') 2>&1 || status=$?
  echo "$status" > "$work/bench.status"; } | tee "$work/bench.log"
judged oculaport_bench "$work/bench.log" "$(cat "$work/bench.status")"

# Memory, in a process of its own so that its peak is its own (bench/memory_rows.cpp).
echo
status=0
(cd "$bin" && "$run" oculaport_bench.exe --memory --out '..\bench') >"$work/memory.log" 2>&1 || status=$?
cat "$work/memory.log"
judged "oculaport_bench --memory" "$work/memory.log" "$status"

# The accuracy of the point from two views (bench/accuracy.cpp).
echo
status=0
(cd "$bin" && "$run" oculaport_accuracy.exe --pairs "${BENCH_ACCURACY_PAIRS:-100}" --out '..\bench') \
  >"$work/accuracy.log" 2>&1 || status=$?
cat "$work/accuracy.log"
judged oculaport_accuracy "$work/accuracy.log" "$status"

# Whole processes, their output to a file as a person's would go: the
# seconds of one run.
seconds() {
  start=$(date +%s.%N)
  "$@" >"$work/output.txt" 2>&1 || true
  end=$(date +%s.%N)
  echo "$start $end" | awk '{ printf "%.3f\n", $2 - $1 }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
host() { (cd "$bin" && seconds "$run" oculahost.exe "$@"); }

echo "echo nothing" > "$work/empty.session"

echo
echo "Start-up (whole process under Wine, median of $repeats, s):"
empty=$(for r in $(seq "$repeats"); do (cd "$bin" && seconds "$run" bench_empty_program.exe); done | median)
empty_session=$(for r in $(seq "$repeats"); do host --script "$work/empty.session"; done | median)
echo "program,seconds" > "$out/startup.csv"
echo "empty Windows program,$empty" >> "$out/startup.csv"
echo "oculahost empty session,$empty_session" >> "$out/startup.csv"
printf '  %-28s %s\n' "empty Windows program" "$empty" "oculahost, empty session" "$empty_session"

verdict() {
  echo
  if [ -s "$failed" ]; then
    echo "make bench: FAILED:"
    sed 's/^/  /' "$failed"
    $broken && exit 2
    exit 1
  fi
  echo "make bench: every row within its limits"
  exit 0
}

[ -n "$session_sizes" ] || verdict
echo
echo "Sessions (whole process, $repeats pairs of a baseline session then the action's session; cost: the"
echo "median of the pairs' differences, spread: their lowest and highest, s):"
echo "nodes,action,baseline_s,session_s,cost_s,cost_lowest_s,cost_highest_s" > "$out/sessions.csv"
printf '  %-8s %-22s %10s %10s %10s  %s\n' nodes action baseline session cost spread
for n in $session_sizes; do
  scene="$work/scene$n.scene"
  (cd "$bin" && "$run" oculaport_bench.exe --write-scene "$n" "$scene")
  { printf 'select'; awk '{ printf " %s", $2 }' "$scene"; printf '\n'; } > "$work/select_all.session"
  echo "time 0" > "$work/time0.session"
  echo "select Box000003" > "$work/select1.session"
  printf 'open Oculaport\nselect Target\n' > "$work/side_base.session"
  printf 'open Oculaport\nselect Target\npress T\n' > "$work/side.session"
  printf 'open Oculaport\nlook 1 through Camera01\nlook 2 through Camera02\npress 1204\n' > "$work/point_base.session"
  { cat "$work/point_base.session"; printf 'click Camera01 at Target\nclick Camera02 at Target\n'; } > "$work/point.session"
  row() { # row ACTION BASELINE SESSION [--scene FILE]
    action=$1 base=$2 session=$3; shift 3
    : > "$work/pairs"
    for r in $(seq "$repeats"); do
      b=$(host "$@" --script "$work/$base.session")
      s=$(host --scene "$scene" --script "$work/$session.session")
      echo "$b $s" >> "$work/pairs"
    done
    b=$(awk '{ print $1 }' "$work/pairs" | median)
    s=$(awk '{ print $2 }' "$work/pairs" | median)
    awk '{ printf "%.3f\n", $2 - $1 }' "$work/pairs" | sort -n > "$work/costs"
    c=$(median < "$work/costs")
    low=$(head -n 1 "$work/costs") high=$(tail -n 1 "$work/costs")
    echo "$n,$action,$b,$s,$c,$low,$high" >> "$out/sessions.csv"
    printf '  %-8s %-22s %10s %10s %10s  %s to %s\n' "$n" "$action" "$b" "$s" "$c" "$low" "$high"
  }
  row "load the scene" empty empty
  row "time 0" empty time0 --scene "$scene"
  row "select 1" empty select1 --scene "$scene"
  row "select all" empty select_all --scene "$scene"
  row "side view" side_base side --scene "$scene"
  row "point from two views" point_base point --scene "$scene"
done
echo "CSV in $build/bench/"
verdict

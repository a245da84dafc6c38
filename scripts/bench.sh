#!/bin/sh
# Builds what the benchmark needs and runs it: the host's operations in one
# process (bench/bench.cpp), oculahost's start-up against an empty Windows
# program, and whole sessions on generated scenes against a baseline session
# on the same scene. Tables on stdout, CSV under BUILD/bench/.
#   sh scripts/bench.sh [BUILD]   the build folder, build/ by default
#   BENCH_SIZES=50000,100000    sizes of the in-process part
#   BENCH_SESSION_SIZES="10000 100000"   scenes of the session part ("" skips it)
#   BENCH_REPEATS=3             runs of each whole process (the median counts)
#   BENCH_ACCURACY_PAIRS=100    random pairs in each cell of the accuracy table
set -e
cd "$(dirname "$0")/.."
build=${1:-build}
sizes=${BENCH_SIZES:-50000,100000}
session_sizes=${BENCH_SESSION_SIZES-10000 100000}
repeats=${BENCH_REPEATS:-3}

sh scripts/bootstrap.sh "$build/logs/bootstrap.log"
if [ ! -f "$build/CMakeCache.txt" ]; then
  echo "bench.sh: $build/ is not configured: make build (or cmake --preset default) first" >&2
  exit 2
fi
cmake --build "$build" --target oculahost oculaport_bench bench_empty_program >/dev/null
mkdir -p "$build/bench"
out=$(cd "$build/bench" && pwd)
run="$(pwd)/$build/wine-run"
bin="$(pwd)/$build/bin"

status=0
(cd "$bin" && "$run" oculaport_bench.exe --sizes "$sizes" --out '..\bench') || status=$?

# The accuracy of the point from two views (bench/accuracy.cpp).
cmake --build "$build" --target oculaport_accuracy >/dev/null
echo
(cd "$bin" && "$run" oculaport_accuracy.exe --pairs "${BENCH_ACCURACY_PAIRS:-100}" --out '..\bench') || status=$?

# Whole processes: seconds of one run, the median of $repeats.
seconds() {
  for r in $(seq "$repeats"); do
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1 || true
    end=$(date +%s.%N)
    echo "$start $end" | awk '{ printf "%.3f\n", $2 - $1 }'
  done | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
host() { (cd "$bin" && seconds "$run" oculahost.exe "$@"); }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "echo nothing" > "$work/empty.session"

echo
echo "Start-up (whole process under Wine, median of $repeats, s):"
empty=$(cd "$bin" && seconds "$run" bench_empty_program.exe)
empty_session=$(host --script "$work/empty.session")
echo "program,seconds" > "$out/startup.csv"
echo "empty Windows program,$empty" >> "$out/startup.csv"
echo "oculahost empty session,$empty_session" >> "$out/startup.csv"
printf '  %-28s %s\n' "empty Windows program" "$empty" "oculahost, empty session" "$empty_session"

[ -n "$session_sizes" ] || exit $status
echo
echo "Sessions (whole process, an action's session minus its baseline session, median of $repeats, s):"
echo "nodes,action,baseline_s,session_s,cost_s" > "$out/sessions.csv"
printf '  %-8s %-22s %10s %10s %10s\n' nodes action baseline session cost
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
    b=$(host "$@" --script "$work/$base.session")
    s=$(host --scene "$scene" --script "$work/$session.session")
    c=$(echo "$s $b" | awk '{ printf "%.3f", $1 - $2 }')
    echo "$n,$action,$b,$s,$c" >> "$out/sessions.csv"
    printf '  %-8s %-22s %10s %10s %10s\n' "$n" "$action" "$b" "$s" "$c"
  }
  row "load the scene" empty empty
  row "time 0" empty time0 --scene "$scene"
  row "select 1" empty select1 --scene "$scene"
  row "select all" empty select_all --scene "$scene"
  row "side view" side_base side --scene "$scene"
  row "point from two views" point_base point --scene "$scene"
done
echo "CSV in $build/bench/"
exit $status

#!/bin/sh
# Whether the tests stay green when the machine is not theirs alone.
#   sh scripts/stress.sh load [RUNS]   RUNS ctest runs (20 by default), one after
#                                      another, beside a load on every core
#                                      (stress-ng); stops at the first failure
#   sh scripts/stress.sh two-cores     .ci/run in a fresh clone of HEAD, held to
#                                      the first two cores, and how long it took
# Builds first (the default preset; PRESET=ci for another). Exit 0 when every
# run passed.
set -e
cd "$(dirname "$0")/.."
preset=${PRESET:-default}
build=build
[ "$preset" = default ] || build=build/$preset
logs=$build/logs
mkdir -p "$logs"

case "$1" in
  load)
    runs=${2:-20}
    if ! command -v stress-ng >/dev/null 2>&1; then
      echo "installing stress-ng"
      sudo=""
      [ "$(id -u)" = 0 ] || sudo=sudo
      $sudo apt-get install -y -q stress-ng >"$logs/stress-install.log" 2>&1 ||
        { echo "stress.sh: could not install stress-ng (see $logs/stress-install.log)" >&2; exit 1; }
    fi
    make build PRESET="$preset"
    cores=$(nproc)
    stress-ng --cpu "$cores" --timeout 0 >/dev/null 2>&1 &
    load=$!
    trap 'kill $load 2>/dev/null' EXIT
    echo "$runs ctest runs beside stress-ng on $cores cores; each run's output in $logs/stress-N.log"
    for run in $(seq "$runs"); do
      start=$(date +%s.%N)
      if ctest --preset "$preset" >"$logs/stress-$run.log" 2>&1; then
        echo "run $run passed in $(echo "$start $(date +%s.%N)" | awk '{ printf "%.1f", $2 - $1 }') s"
      else
        grep -E '\*\*\*|Failed|tests passed' "$logs/stress-$run.log" >&2 || true
        echo "run $run failed: see $logs/stress-$run.log" >&2
        exit 1
      fi
    done
    echo "all $runs runs passed under load"
    ;;
  two-cores)
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    git clone -q . "$work/oculaport"
    echo "running .ci/run on cores 0 and 1 in a fresh clone ($work/oculaport)"
    # As CI runs it: not from inside make.
    unset MAKEFLAGS MAKELEVEL MFLAGS
    start=$(date +%s)
    status=0
    (cd "$work/oculaport" && taskset -c 0,1 bash .ci/run) || status=$?
    echo ".ci/run on two cores: exit $status after $(($(date +%s) - start)) s"
    exit $status
    ;;
  *)
    sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
    ;;
esac

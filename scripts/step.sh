#!/bin/bash
# One step of the Makefile, shown short: a line saying what is happening, a
# progress line that rewrites itself on a terminal, and the lines a person
# must read (warnings, errors, failed tests, ctest's summary). The whole
# output goes to LOG; VERBOSE=1 shows it all as it comes.
#   bash scripts/step.sh configure|build|test LOG "WHAT IS HAPPENING" COMMAND...
kind="$1" log="$2" what="$3"
shift 3
mkdir -p "$(dirname "$log")"
echo "$what"
if [ -n "$VERBOSE" ]; then
  set -o pipefail
  "$@" 2>&1 | tee "$log"
  exit
fi

terminal=false
[ -t 1 ] && terminal=true
columns="$(tput cols 2>/dev/null || echo 80)"
shown=false # a progress line stands on the terminal

progress() {
  $terminal || return 0
  local text="$1"
  printf '\r%s\033[K' "${text:0:columns-1}"
  shown=true
}

say() {
  if $shown; then printf '\r\033[K'; shown=false; fi
  printf '%s\n' "$1"
}

# " 12/44 Test #17: align_test .....   Passed    0.52 sec"
passed() {
  if [[ "$1" =~ ([0-9]+/[0-9]+)\ Test\ +#[0-9]+:\ ([^ ]+) ]]; then
    progress "${BASH_REMATCH[1]} passed: ${BASH_REMATCH[2]}"
  fi
}

# Which lines are progress, and which a person must see.
filter() {
  local line
  while IFS= read -r line; do
    printf '%s\n' "$line" >&3
    case "$kind:$line" in
      configure:--\ *|configure:|configure:"Preset CMake variables:") ;;
      configure:"  "[A-Z]*=*) ;;
      build:\[[0-9]*/[0-9]*\]\ *) progress "$line" ;;
      build:--\ *|build:"ninja: no work to do.") ;;
      test:"Test project "*|test:) ;;
      test:*" Start "*) ;;
      test:*" Test "*"#"*" Passed "*) passed "$line" ;;
      *) say "$line" ;;
    esac
  done
  if $shown; then printf '\r\033[K'; fi
}

{ "$@" 2>&1; echo "$?" >"$log.status"; } | filter 3>"$log"
status="$(cat "$log.status")"
rm -f "$log.status"
if [ "$status" != 0 ]; then
  echo "$kind failed; the whole output is in $log" >&2
fi
exit "$status"

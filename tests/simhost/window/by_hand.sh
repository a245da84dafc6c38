#!/bin/sh
# The window under a real X server, driven as a person drives it, with the
# mouse and the keys (xdotool): a walk-through played by hand and recorded,
# then played again headless to the same report; and the window resized
# and maximised, drawn as a fresh draw at that size draws it.
#   by_hand.sh WINE_RUN HOST WORK none|openbox
# Run under xvfb-run. Says what went wrong and exits 1 on a fault.
set -u
wine_run=$1 host=$2 work=$3 wm=$4
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
window_pid=""
fail() {
  echo "by_hand ($wm): $*" >&2
  [ -n "$window_pid" ] && kill "$window_pid" 2>/dev/null
  exit 1
}

# The display's own Wine server, detached from this script's output, and
# stopped at the end with the window manager, if one runs.
wm_pid=""
stop() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  OCULAPORT_WINE_GRAPHICS=x11 "$wine_run" --stop-server
}
trap stop EXIT
OCULAPORT_WINE_GRAPHICS=x11 "$wine_run" --start-server
if [ "$wm" = openbox ]; then
  openbox --sm-disable >/dev/null 2>&1 &
  wm_pid=$!
fi

# Until a condition holds: each try a fifth of a second, at most two minutes.
until_true() {
  tries=0
  until eval "$1"; do
    tries=$((tries + 1))
    [ $tries -lt 600 ] || fail "never: $1"
    sleep 0.2
  done
}

# Where the apex of the pyramid shows in each view, as the window will have
# them: the same views, sized as the window first sizes them.
cat >setup.session <<'SESSION'
look 1 through Camera01
look 2 through Camera02
SESSION
cat setup.session - >probe.session <<'SESSION'
zoom 0 scene
click 0 at 0 -10 30
click 1 at 0 -10 30
click 2 at 0 -10 30
SESSION
"$wine_run" "$host" --script probe.session >probe.report 2>&1 || fail "the probe did not play: $(cat probe.report)"
pixels=$(sed -n 's/.*shows at pixel (\([0-9-]*\), \([0-9-]*\)).*/\1 \2/p' probe.report)
set -- $pixels
[ $# -eq 6 ] || fail "the probe found no pixels: $(cat probe.report)"
top_x=$1 top_y=$2 cam1_x=$3 cam1_y=$4 cam2_x=$5 cam2_y=$6

OCULAPORT_WINE_GRAPHICS=x11 "$wine_run" "$host" --window --script setup.session --record hand.session \
  >window.report 2>&1 &
window_pid=$!
until_true 'grep -q "^window open" window.report'
window=$(xdotool search --name '^oculahost$' | head -n 1)
[ -n "$window" ] || fail "no window named oculahost"
# The client area: inside Wine's own frame, 4 pixels, and its caption.
eval "$(xdotool getwindowgeometry --shell "$window")"
left=$((X + 4)) top=$((Y + 23))
view_w=400 view_h=300
at() { xdotool mousemove $(($1 + left)) $(($2 + top)); }
click_at() { at "$1" "$2"; xdotool click 1; }
settled() { until_true "grep -q \"^$1\" window.report"; }

# Select the pyramid by its wires in Top, press the pick button, click its
# apex in the two camera views; type 8 into Size and press Tab; undo.
click_at "$top_x" "$top_y"
settled '> select Mesh01'
click_at 858 367
settled '> press 1204'
click_at $((cam1_x + view_w)) "$cam1_y"
settled '> click 1 '
click_at "$cam2_x" $((cam2_y + view_h))
settled '  made Sphere02'
click_at 931 378
xdotool type 8
xdotool key Tab
settled '> spinner 1038 8'
xdotool key ctrl+z
settled '> undo'

# Drawn again whole, at a size: what shows now is what a fresh draw shows.
# The status line's last two lines say what the last action did, and are
# left out; its prompt is not.
# The window is drawn when three looks one after the other agree.
look() { import -window root -crop "${WIDTH}x$((HEIGHT - 40))+${X}+${Y}" "$1"; }
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
# The report tells of a click before the view is drawn anew: a look counts
# once it shows what the sync point left, the lower left view's frame drawn
# as the active view's.
active_shown() {
  h=$(identify -format "%h" "$1")
  convert "$1" +repage -crop 9x1+0+$((h * 3 / 4)) +repage txt:- | grep -q "#FFFF00"
}
shot() {
  xdotool mousemove 1395 995
  look "$1"
  agreeing=0
  until_true 'look again.png && if same "$1" again.png && active_shown again.png; then agreeing=$((agreeing + 1)); else agreeing=0; mv again.png "$1"; fi; [ $agreeing -ge 2 ]'
  rm -f again.png
}
# Everything sent so far has been handled when a right click in the upper
# left view, then in the lower left one (the active view, away from their
# labels), has made the lower left view active again: nothing else changes.
sync_point() {
  count=$(grep -c '^> viewport 2$' window.report)
  xdotool mousemove $((X + 100)) $((Y + 100)) click 3
  xdotool mousemove $((X + 100)) $((Y + HEIGHT - 120)) click 3
  until_true '[ "$(grep -c "^> viewport 2\$" window.report)" -gt "$count" ]'
}
fresh() { # Alt+W twice lays every window out and draws it anew
  xdotool key alt+w key alt+w
  sync_point
}
same_pixels() {
  differ=$(compare -metric AE "$1" "$2" null: 2>&1)
  [ "$differ" = 0 ] || fail "$3: $differ pixels differ from a fresh draw ($1, $2)"
}
# A drag of the frame's bottom right corner, as a person resizes it.
xdotool mousemove $((X + WIDTH - 2)) $((Y + HEIGHT - 2)) mousedown 1 mousemove $((X + WIDTH + 150)) $((Y + HEIGHT + 90)) mouseup 1
until_true '[ "$(xdotool getwindowgeometry --shell "$window" | sed -n s/WIDTH=//p)" != "$WIDTH" ]'
eval "$(xdotool getwindowgeometry --shell "$window")"
sync_point
shot resized.png
fresh
shot resized-fresh.png
same_pixels resized.png resized-fresh.png "resized to ${WIDTH}x${HEIGHT}"

# Maximised with the caption's button.
xdotool mousemove $((X + WIDTH - 28)) $((Y + 11)) click 1
until_true '[ "$(xdotool getwindowgeometry --shell "$window" | sed -n s/WIDTH=//p)" -gt "$WIDTH" ]'
eval "$(xdotool getwindowgeometry --shell "$window")"
sync_point
shot maximised.png
fresh
shot maximised-fresh.png
same_pixels maximised.png maximised-fresh.png "maximised to ${WIDTH}x${HEIGHT}"

# Closed with the caption's close button; the session then plays again.
xdotool mousemove $((X + WIDTH - 10)) $((Y + 11)) click 1
wait $window_pid || fail "the window ended with exit code $?: $(tail -n 5 window.report)"
"$wine_run" "$host" --script hand.session >replay.report 2>&1 || fail "the recording did not play again: $(cat replay.report)"
# The session's own lines: past the lines of the start and of the scene's line.
actions() { sed -n '/^> /,$p' "$1" | grep -v '^session ended\|^window open'; }
actions window.report >by_hand.actions
actions replay.report | sed '1,/^> /{/^> scene/d;/^  /d}' >replayed.actions
diff by_hand.actions replayed.actions >actions.diff || fail "the replay's report differs from the window's: $(head -n 20 actions.diff)"
grep -q '^select Mesh01' hand.session || fail "no select in the recording"
echo "by_hand ($wm): played by hand, recorded, played again alike; resized and maximised drawn whole"

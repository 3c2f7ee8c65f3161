# Sourced by the display tests: the controls on screen as the game lists them with
# --control-report=$CONTROLS, one "Path/To/Name X Y W H" a line in window pixels. Tests
# find what they click and look at by name, never by fixed pixels. PATH is an extended
# regular expression for the end of a control's path, e.g. 'StatsPanel/.*/BackButton'.

control_rect() {  # PATH: "X Y W H" of the first such control on screen; fails when none
  [ -f "${CONTROLS:-}" ] || return 1
  awk -v re="(^|/)$1\$" '$1 ~ re { print $2, $3, $4, $5; found = 1; exit } END { exit !found }' \
    "$CONTROLS"
}
shows_control() { control_rect "$1" >/dev/null; }
# The control's rectangle, less INSET pixels on every side, as ImageMagick's WxH+X+Y.
control_region() {  # PATH [INSET]
  local r inset=${2:-0}
  r=$(control_rect "$1") || return 1
  set -- $r
  echo "$(($3 - 2 * inset))x$(($4 - 2 * inset))+$(($1 + inset))+$(($2 + inset))"
}

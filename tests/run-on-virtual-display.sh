#!/usr/bin/env bash
# Runs a command on a virtual X display of its own. Xvfb picks the display number itself
# (-displayfd), so parallel runs never share or take over one another's display, which a search
# for a free number followed by a start can do. -noreset keeps the server up between the tests'
# connections: a server that resets when its last client leaves refuses the next one for a moment.
set -euo pipefail
exec 3< <(Xvfb -displayfd 1 -screen 0 1280x720x24 -nolisten tcp -noreset 2>/dev/null & echo "pid $!")
read -r _ xvfb <&3
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
read -r display <&3 || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$display
"$@"

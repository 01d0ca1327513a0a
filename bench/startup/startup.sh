#!/usr/bin/env bash
# Start-up time and resident memory of the game against the least SDL2 + OpenGL program
# (startup_reference) and the least one that draws a sprite through a GLSL program
# (startup_reference_sprite), on a virtual X screen with Mesa's software GL.
#   bench/startup/startup.sh [-b BUILD_DIR] [-k RUNS] [-m MEMORY_RUNS] [-s SECONDS] [-c] [-o FILE] [-n]
# Each run starts the program with the first-frame timer preloaded (startup_first_frame): the
# time from launch to the first frame shown (the return of the first SDL_GL_SwapWindow), and the
# resident memory SECONDS (default 5) after it in the memory runs. The game and the references run
# alternately, RUNS times for the first frame (default 10) and MEMORY_RUNS times for the memory
# (default 3); the medians and their ratios are printed. -c also counts, under callgrind, the
# instructions each executes to its first frame, which machine load does not change; the
# profiles are kept for callgrind_annotate. -o writes to FILE the functions of the game run from
# its launch to SECONDS after its first frame, under callgrind, one symbol a line in the order
# they first appear in the profile: the list its link lays out together
# (src/main/StartupFunctions.txt). The game steps its fixed frame time per frame drawn, some four
# frames a second under callgrind: -s 330 covers its first 20 s.
# The programs are built first, unless -n.
set -euo pipefail
build=build runs=10 memoryRuns=3 seconds=5 count=0 order="" make=1
while getopts "b:k:m:s:co:n" o; do
  case $o in
    b) build=$OPTARG;; k) runs=$OPTARG;; m) memoryRuns=$OPTARG;; s) seconds=$OPTARG;; c) count=1;; o) order=$OPTARG;;
    n) make=0;; *) exit 2;;
  esac
done
build=$(cd "$build" && pwd)
[ "$make" = 1 ] && cmake --build "$build" -j6 --target grooba startup_reference startup_reference_sprite startup_first_frame >/dev/null
game=$build/grooba
reference=$build/bench/startup_reference
sprite=$build/bench/startup_reference_sprite
timer=$build/bench/libstartup_first_frame.so
out=$(mktemp -d)

# A virtual screen of the game's window size, on a display number of its own.
exec 3< <(Xvfb -displayfd 1 -screen 0 1280x720x24 -nolisten tcp 2>/dev/null & echo "pid $!")
read -r _ xvfb <&3
read -r display <&3
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$out"' EXIT
export DISPLAY=:$display SDL_VIDEODRIVER=x11 LIBGL_ALWAYS_SOFTWARE=1 ALSOFT_DRIVERS=wave SDL_AUDIODRIVER=dummy

# Runs a program once with the timer, appending "ms kib" to the given file.
launch() {
  local file=$1 after=$2 program=$3
  (
    export STARTUP_OUT=$file STARTUP_RSS_AFTER=$after LD_PRELOAD=$timer
    export STARTUP_T0=$EPOCHREALTIME
    exec "$program" >/dev/null 2>&1
  ) || true
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
column() { awk -v c="$2" '{ print $c }' "$1"; }

for _ in $(seq "$runs"); do
  launch "$out/game.time" 0 "$game"
  launch "$out/reference.time" 0 "$reference"
  launch "$out/sprite.time" 0 "$sprite"
done
for _ in $(seq "$memoryRuns"); do
  launch "$out/game.memory" "$seconds" "$game"
  launch "$out/reference.memory" "$seconds" "$reference"
  launch "$out/sprite.memory" "$seconds" "$sprite"
done

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
if [ "$runs" -gt 0 ]; then
  gameMs=$(column "$out/game.time" 1 | median) referenceMs=$(column "$out/reference.time" 1 | median)
  spriteMs=$(column "$out/sprite.time" 1 | median)
  echo "first frame (median of $runs runs): game $gameMs ms, reference $referenceMs ms," \
    "ratio $(ratio "$gameMs" "$referenceMs"); sprite reference $spriteMs ms, ratio $(ratio "$gameMs" "$spriteMs")"
  echo "  game runs: $(column "$out/game.time" 1 | sort -n | tr '\n' ' ')"
  echo "  reference runs: $(column "$out/reference.time" 1 | sort -n | tr '\n' ' ')"
  echo "  sprite reference runs: $(column "$out/sprite.time" 1 | sort -n | tr '\n' ' ')"
fi
if [ "$memoryRuns" -gt 0 ]; then
  gameKiB=$(column "$out/game.memory" 2 | median) referenceKiB=$(column "$out/reference.memory" 2 | median)
  spriteKiB=$(column "$out/sprite.memory" 2 | median)
  echo "resident after ${seconds} s (median of $memoryRuns runs): game $gameKiB KiB," \
    "reference $referenceKiB KiB, ratio $(ratio "$gameKiB" "$referenceKiB");" \
    "sprite reference $spriteKiB KiB, ratio $(ratio "$gameKiB" "$spriteKiB")"
fi

if [ "$count" = 1 ] || [ -n "$order" ]; then
  # Valgrind cannot read compressed debug information: it runs copies without it (the timer's
  # too), the game's beside the game, where the game finds its content. The symbol tables stay,
  # for the profiles.
  profiles=$build/bench/startup-profiles
  mkdir -p "$profiles"
  rm -f "$profiles"/*
  objcopy --strip-debug "$game" "$build/grooba-nodebug"
  objcopy --strip-debug "$reference" "$profiles/startup_reference"
  objcopy --strip-debug "$sprite" "$profiles/startup_reference_sprite"
  objcopy --strip-debug "$timer" "$profiles/libstartup_first_frame.so"
  # Profiles a program to its first frame, or SECONDS after it; prints the profile of the process
  # itself (not of the helpers it forks: the first pid of the log) and its instruction count.
  profile() {
    local name=$1 after=$2 program=$3
    shift 3
    STARTUP_RSS_AFTER=$after STARTUP_OUT=/dev/null LD_PRELOAD=$profiles/libstartup_first_frame.so valgrind \
      --tool=callgrind "$@" --callgrind-out-file="$profiles/$name.%p" --log-file="$profiles/$name.log" \
      "$program" >/dev/null 2>&1 || true
    local pid
    pid=$(grep -m1 -o '^==[0-9]*==' "$profiles/$name.log" | tr -d =)
    echo "$profiles/$name.$pid $(grep "^==$pid== Collected" "$profiles/$name.log" | awk '{ print $4 }' || true)"
  }
  if [ "$count" = 1 ]; then
    gameIr=$(profile game 0 "$build/grooba-nodebug" | awk '{ print $2 }')
    referenceIr=$(profile reference 0 "$profiles/startup_reference" | awk '{ print $2 }')
    spriteIr=$(profile sprite 0 "$profiles/startup_reference_sprite" | awk '{ print $2 }')
    echo "instructions to the first frame: game $gameIr, reference $referenceIr, ratio $(ratio "$gameIr" "$referenceIr");" \
      "sprite reference $spriteIr, ratio $(ratio "$gameIr" "$spriteIr") (profiles in $profiles)"
  fi
  if [ -n "$order" ]; then
    # Mesa's rasteriser draws on the main thread, which valgrind runs several times faster than
    # its thread pool taken one thread at a time.
    read -r run _ < <(LP_NUM_THREADS=0 profile run "$seconds" "$build/grooba-nodebug" --demangle=no)
    # Names are given once, at their first use ("fn=(12) name"), by number after that; the game's
    # own functions are those under its object ("ob="). A function in a recursive cycle is
    # listed as name'N.
    awk '
      function entry(line) { match(line, /\([0-9]+\)/); id = substr(line, RSTART + 1, RLENGTH - 2)
                             name = substr(line, RSTART + RLENGTH + 1) }
      /^c?ob=\(/ { entry($0); if (name != "") objects[id] = name; if ($0 ~ /^ob=/) current = objects[id]; next }
      /^c?fn=\(/ { entry($0); if (name != "") functions[id] = name
                   if ($0 !~ /^fn=/ || current !~ /\/grooba-nodebug$/) next
                   f = functions[id]; sub(/\047[0-9]+$/, "", f)
                   if (!(f in listed)) { listed[f] = 1; print f } }
    ' "$run" >"$order"
    echo "functions run to ${seconds} s after the first frame: $(wc -l <"$order"), in $order"
  fi
  rm -f "$build/grooba-nodebug"
fi

#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang (build-fuzz/) and fuzzes each for the
# given minutes (default 1); 0 runs each target once over its corpus without fuzzing.
#
#   scripts/fuzz.sh [-j jobs] [-k workers] [-m megabytes] [minutes] [target ...]
#
#   -j jobs     targets fuzzed side by side (default 1); each one's output then goes to
#               build-fuzz/logs/<target>.log, and a line per target says how it ended
#   -k workers  keep going past findings: libFuzzer's fork mode with that many worker
#               processes per target, which records every crash, leak, out-of-memory and
#               timeout and fuzzes on (each sanitizer report in build-fuzz/logs/<target>-fork/)
#   -m mb       memory limit of each fuzzing process, every fork-mode worker and the corpus
#               merge each on its own, and of any one allocation, in megabytes (default 2048)
#   target ...  only these targets (the names of the folders of tests/fuzz/corpus/)
#
# An input that breaks a target is written into that target's corpus folder
# (tests/fuzz/corpus/<target>/crash-..., leak-..., oom-..., timeout-...): fix the fault and commit
# the input, and the normal suite replays it from then on. New coverage goes to build-fuzz/corpus/.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=1 workers=0 memory=2048
while getopts "j:k:m:" option; do
  case "$option" in
    j) jobs="$OPTARG" ;;
    k) workers="$OPTARG" ;;
    m) memory="$OPTARG" ;;
    *) sed -n '2,18p' "$0" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
minutes="${1:-1}"
[ $# -gt 0 ] && shift
for number in "$jobs" "$workers" "$memory" "$minutes"; do
  [[ "$number" =~ ^[0-9]+$ ]] || { echo "fuzz.sh: not a count: $number" >&2; exit 2; }
done
[ "$jobs" -ge 1 ] || jobs=1

./scripts/install-deps.sh
source scripts/sanitizer-env.sh
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 ALSOFT_DRIVERS=wave

CC=clang-16 CXX=clang++-16 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGROOBA_SANITIZE=ON -DGROOBA_FUZZ=ON -DGROOBA_BENCH=OFF >/dev/null
cmake --build build-fuzz --target fuzz_targets
program="$PWD/build-fuzz/tests/fuzz/fuzz_targets"
logs="$PWD/build-fuzz/logs"
mkdir -p "$logs"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for seeds in tests/fuzz/corpus/*/; do targets+=("$(basename "$seeds")"); done
fi

# One target, in the foreground; its status is libFuzzer's.
fuzz_one() {
  local target="$1" seeds="$PWD/tests/fuzz/corpus/$1/"
  local work="$PWD/build-fuzz/corpus/$target"
  [ -d "$seeds" ] || { echo "fuzz.sh: no corpus for $target" >&2; return 2; }
  mkdir -p "$work"
  local args=(-artifact_prefix="$seeds" -timeout=10 -rss_limit_mb="$memory" -malloc_limit_mb="$memory"
              -max_len=65536 -print_final_stats=1)
  if [ "$minutes" = 0 ]; then
    FUZZ_TARGET="$target" "$program" "${args[@]}" -runs=0 "$seeds"
    return
  fi
  args+=(-max_total_time=$((minutes * 60)))
  # AddressSanitizer keeps the call stack of every allocation site it has seen for the life of the
  # process. Deep recursive code (the parsers, the interpreters) reaches new stacks on nearly every
  # input at its default depth of 30 frames, which grows a long round by gigabytes until it ends
  # with an out-of-memory that no input reproduces. Eight frames keep that store bounded; the
  # suite's replay of a finding reports it with the full depth.
  local ASAN_OPTIONS="$ASAN_OPTIONS:malloc_context_size=8"
  if [ "$workers" -gt 0 ]; then
    # Fork mode deletes each worker's output and passes on only its "ERROR" lines, so the
    # sanitizers write their full reports to files of their own, build-fuzz/logs/<target>-fork/
    # report.<pid>; the workers run in that folder too, for what the game writes where it runs.
    # It goes on past findings and ends well: what it found is what it wrote into the corpus
    # folder meanwhile.
    local reports="$logs/$target-fork" stamp
    mkdir -p "$reports"
    stamp="$(mktemp)"
    (cd "$reports" && ASAN_OPTIONS="$ASAN_OPTIONS:log_path=$reports/report" \
       UBSAN_OPTIONS="$UBSAN_OPTIONS:log_path=$reports/report" \
       FUZZ_TARGET="$target" "$program" "${args[@]}" -fork="$workers" -ignore_crashes=1 \
       -ignore_ooms=1 -ignore_timeouts=1 "$work" "$seeds")
    local found
    found="$(find "$seeds" -type f -newer "$stamp" | wc -l)"
    rm -f "$stamp"
    echo "fuzz.sh: $target: $found new finding(s) in $seeds"
    [ "$found" = 0 ]
  else
    FUZZ_TARGET="$target" "$program" "${args[@]}" "$work" "$seeds"
  fi
}

status=0
if [ "$jobs" = 1 ]; then
  for target in "${targets[@]}"; do
    echo "== $target"
    fuzz_one "$target" || status=1
  done
  exit $status
fi

# Side by side: at most `jobs` targets at once, each to its own log and status file.
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  rm -f "$logs/$target.status"
  (fuzz_one "$target" >"$logs/$target.log" 2>&1; echo $? >"$logs/$target.status") &
  echo "== $target: started"
done
wait
for target in "${targets[@]}"; do
  if [ "$(cat "$logs/$target.status" 2>/dev/null)" = 0 ]; then
    echo "== $target: clean"
  else
    echo "== $target: FOUND (see $logs/$target.log)"
    status=1
  fi
done
exit $status

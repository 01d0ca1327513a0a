#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang (build-fuzz/) and fuzzes each for the
# given minutes (default 1); 0 runs each target once over its corpus without fuzzing.
# An input that breaks a target is written into that target's corpus folder
# (tests/fuzz/corpus/<target>/crash-..., leak-..., timeout-...): fix the fault and commit the
# input, and the normal suite replays it from then on. New coverage goes to build-fuzz/corpus/.
set -euo pipefail
cd "$(dirname "$0")/.."
minutes="${1:-1}"
./scripts/install-deps.sh
source scripts/sanitizer-env.sh
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 ALSOFT_DRIVERS=wave

CC=clang-16 CXX=clang++-16 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGROOBA_SANITIZE=ON -DGROOBA_FUZZ=ON -DGROOBA_BENCH=OFF >/dev/null
cmake --build build-fuzz --target fuzz_targets
program=build-fuzz/tests/fuzz/fuzz_targets

status=0
for seeds in tests/fuzz/corpus/*/; do
  target="$(basename "$seeds")"
  work="build-fuzz/corpus/$target"
  mkdir -p "$work"
  echo "== $target"
  args=(-artifact_prefix="$seeds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=0)
  if [ "$minutes" = 0 ]; then
    FUZZ_TARGET="$target" "$program" "${args[@]}" -runs=0 "$seeds" || status=1
  else
    FUZZ_TARGET="$target" "$program" "${args[@]}" -max_total_time=$((minutes * 60)) "$work" "$seeds" || status=1
  fi
done
exit $status

#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless.
#   ./test.sh              the normal build (build/) and its suite
#   ./test.sh --sanitize   a clang build with AddressSanitizer, LeakSanitizer and
#                          UndefinedBehaviorSanitizer (build-sanitize/) and the same suite
#   ./test.sh --fuzz       the libFuzzer targets (build-fuzz/), each run once over its corpus
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh

# Headless: software GL through SDL's offscreen driver, sound into a WAV file, no audio device.
export SDL_VIDEODRIVER=offscreen
export SDL_AUDIODRIVER=dummy
export LIBGL_ALWAYS_SOFTWARE=1
export ALSOFT_DRIVERS=wave

case "${1:-}" in
  "")
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build
    ctest --test-dir build --output-on-failure -j "$(nproc)"
    ;;
  --sanitize)
    source scripts/sanitizer-env.sh
    CC=clang-16 CXX=clang++-16 cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DGROOBA_SANITIZE=ON -DGROOBA_BENCH=OFF >/dev/null
    cmake --build build-sanitize
    # The tests listed in tests/sanitizer-known-failures.txt stay out of this run until fixed.
    known="$(grep -v '^#' tests/sanitizer-known-failures.txt | sed 's/.*/^&$/' | paste -sd'|' || true)"
    LD_PRELOAD="$GL_DRIVER_PRELOAD" ctest --test-dir build-sanitize --output-on-failure -j "$(nproc)" \
      ${known:+-E "$known"}
    ;;
  --fuzz)
    exec ./scripts/fuzz.sh 0
    ;;
  *)
    echo "usage: $0 [--sanitize | --fuzz]" >&2
    exit 2
    ;;
esac

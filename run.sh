#!/usr/bin/env bash
# Installs what is missing, builds a release and starts the game.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DGROOBA_TESTS=OFF -DGROOBA_BENCH=OFF >/dev/null
cmake --build build-release --target grooba
exec ./build-release/grooba "$@"

#!/usr/bin/env bash
# Configures and builds into build/, laying out the program folder build/app.
set -euo pipefail
cd "$(dirname "$0")/.."
"$(pwd)/scripts/deps.sh"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Debug}"
cmake --build build --parallel "$(nproc)"

#!/usr/bin/env bash
# Sets up, builds and runs every test: once in the normal build (warnings are errors), once for
# the non-GUI layers and once for the GUI layers (offscreen) under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

jobs=$(nproc)
cmake --preset ci
cmake --build --preset ci -j "$jobs"
ctest --preset ci -j "$jobs"

cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

cmake --preset asan-gui
cmake --build --preset asan-gui -j "$jobs"
ctest --preset asan-gui -j "$jobs"

#!/usr/bin/env bash
# Builds everything with clang (Release, into build-clang) and runs every test, so that the code
# keeps building with both compilers. Extra arguments go to CMake.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh build-clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release "$@"
ctest --test-dir build-clang --output-on-failure --parallel "$(nproc)" --timeout 600

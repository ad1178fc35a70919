#!/usr/bin/env bash
# Builds the tests that run threads (the map cache and render thread, Qt's pool threads, the
# network thread, the running program) with ThreadSanitizer and runs them. Races inside the
# libraries that are not built with it are suppressed in scripts/tsan.supp; any other report
# fails the test.
set -euo pipefail
cd "$(dirname "$0")/.."
tests=(test_map_cache test_map_controller test_map_pane test_places test_app test_update_checker)
cmake -S . -B build-tsan -G Ninja -DQUORVANE_TSAN=ON -DQUORVANE_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build build-tsan --parallel "$(nproc)" --target "${tests[@]}"
# ctest names each case "<program>.<Suite>.<Case>".
only="^($(IFS='|' && echo "${tests[*]}"))\\."
TSAN_OPTIONS="suppressions=$PWD/scripts/tsan.supp second_deadlock_stack=1 ${TSAN_OPTIONS:-}" \
  ctest --test-dir build-tsan --output-on-failure --parallel "$(nproc)" --timeout 1200 -R "$only"

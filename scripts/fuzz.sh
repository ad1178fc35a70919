#!/usr/bin/env bash
# Builds the libFuzzer programs (tests/fuzz) with clang and runs each for a bounded time over a
# copy of its corpus: FUZZ_SECONDS each (60 unless set). A crash, a leak, undefined behaviour or
# an input that takes longer than 10 s fails the run; the input is kept in build-fuzz/findings.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-60}"

# clang and its fuzzer runtime, where missing.
scripts/install-deps.sh clang-14 libclang-rt-14-dev

cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DQUORVANE_FUZZ=ON -DQUORVANE_TESTS=OFF -DQUORVANE_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
# name, corpus folder, dictionary (or none)
fuzzers=(
  "fuzz_plist_binary binary -"
  "fuzz_plist_xml xml tests/fuzz/xml.dict"
  "fuzz_place_snapshot snapshot -"
)
targets=()
for f in "${fuzzers[@]}"; do targets+=("${f%% *}"); done
cmake --build build-fuzz --parallel "$(nproc)" --target "${targets[@]}"

findings="$PWD/build-fuzz/findings"
mkdir -p "$findings"
for f in "${fuzzers[@]}"; do
  read -r name corpus dict <<<"$f"
  work="$(mktemp -d)"
  cp tests/fuzz/corpus/"$corpus"/* "$work"/
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$findings/$name-")
  [ "$dict" = "-" ] || options+=(-dict="$dict")
  echo "== $name for ${seconds}s"
  # Leaks inside the libraries are not ours (scripts/lsan.supp).
  ASAN_OPTIONS="detect_leaks=1 ${ASAN_OPTIONS:-}" UBSAN_OPTIONS=print_stacktrace=1 \
    LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp ${LSAN_OPTIONS:-}" \
    build-fuzz/tests/fuzz/"$name" "${options[@]}" "$work"
  rm -rf "$work"
done

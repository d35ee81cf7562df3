#!/usr/bin/env bash
# Builds and runs the whole test suite twice: a normal build (benchmarks
# compiled too) and one under AddressSanitizer and UBSan. This is what CI runs.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/deps.sh"

echo "== normal build: build-test/"
cmake -S "$root" -B "$root/build-test" -DCMAKE_BUILD_TYPE=Debug \
  -DKELVANTA_TESTS=ON -DKELVANTA_BENCH=ON
cmake --build "$root/build-test" -j2
(cd "$root/build-test" && ctest --output-on-failure -j2)

echo "== sanitizer build: build-asan/"
cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug \
  -DKELVANTA_TESTS=ON -DKELVANTA_SANITIZE=ON
cmake --build "$root/build-asan" -j2
# GTK and fontconfig keep caches for the life of the process; leak reports
# from them would drown real faults, so leaks are not checked.
(cd "$root/build-asan" &&
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --output-on-failure -j2)

#!/usr/bin/env bash
# Checks that every C and C++ file is laid out by clang-format, then builds
# and runs the whole test suite twice: a normal build (benchmarks
# compiled too) and one under AddressSanitizer and UBSan; then builds the
# libFuzzer targets with clang and runs each for a few seconds from its seed
# corpus (KELVANTA_FUZZ_SECONDS). This is what CI runs.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/deps.sh"

echo "== layout: clang-format"
bash "$root/scripts/check_format.sh"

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

echo "== fuzz build: build-fuzz/"
cmake -S "$root" -B "$root/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DKELVANTA_FUZZ=ON -DKELVANTA_TESTS=OFF
cmake --build "$root/build-fuzz" -j2 --target fuzz_targets
# Each target runs as a CTest test labelled "fuzz", for
# KELVANTA_FUZZ_SECONDS (6 unless set) from its seed corpus; new inputs and
# a failing input stay in the build tree (see fuzz/CMakeLists.txt).
(cd "$root/build-fuzz" && ctest -L fuzz --output-on-failure -j2)

#!/usr/bin/env bash
# Checks that every C and C++ file is laid out by clang-format, then builds
# and runs the whole test suite twice: a normal build (benchmarks
# compiled too) and one under AddressSanitizer and UBSan; then builds the
# libFuzzer targets with clang and runs each for a few seconds from its seed
# corpus. This is what CI runs.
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
# New inputs go to a work folder in the build tree, never into the seeds in
# the repository; a failing input is kept there as an artifact.
fuzz_seconds=${KELVANTA_FUZZ_SECONDS:-6}
failed=0
targets=(line_reader_fuzz digest_fuzz search_fuzz marking_fuzz text_fuzz layout_fuzz
  recitation_names_fuzz archive_import_fuzz recording_length_fuzz arabic_search_fuzz
  verse_reference_fuzz desktop_search_fuzz)
for target in "${targets[@]}"; do
  work="$root/build-fuzz/fuzz-work/$target"
  mkdir -p "$work" "$root/build-fuzz/fuzz-artifacts"
  if ASAN_OPTIONS=detect_leaks=1 "$root/build-fuzz/fuzz/$target" \
      -max_total_time="$fuzz_seconds" -print_final_stats=0 \
      -artifact_prefix="$root/build-fuzz/fuzz-artifacts/$target-" \
      "$work" "$root/fuzz/corpus/$target" >"$root/build-fuzz/$target.log" 2>&1; then
    echo "fuzz: $target passed"
  else
    echo "fuzz: $target FAILED; its log:"
    tail -n 40 "$root/build-fuzz/$target.log"
    failed=$((failed + 1))
  fi
done
echo "fuzz: $((${#targets[@]} - failed)) passed, $failed failed"
(( failed == 0 ))

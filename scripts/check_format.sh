#!/usr/bin/env bash
# Fails, naming the files, when a tracked C or C++ file is not laid out as
# the repository's .clang-format says. To fix them all:
#   git ls-files '*.c' '*.cpp' '*.h' | xargs clang-format -i
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
mapfile -t files < <(git ls-files '*.c' '*.cpp' '*.h')
unformatted=()
for file in "${files[@]}"; do
  if ! clang-format --dry-run --Werror "$file" >/dev/null 2>&1; then
    unformatted+=("$file")
  fi
done
if (( ${#unformatted[@]} > 0 )); then
  echo "format: not laid out by clang-format:" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  echo "format: fix with: git ls-files '*.c' '*.cpp' '*.h' | xargs clang-format -i" >&2
  exit 1
fi
echo "format: ${#files[@]} files laid out by clang-format"

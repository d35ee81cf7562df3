#!/usr/bin/env bash
# Builds kelvanta (Release) and starts it on the bundled data files.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/deps.sh"

cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DKELVANTA_TESTS=OFF
cmake --build "$root/build" -j2 --target kelvanta

# The program opens its data files by bare name in the working directory.
cd "$root/data"
exec ../build/src/kelvanta

#!/usr/bin/env bash
# Sets up the machine, builds the programs and runs the bundled example.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"

build="$root/build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFR_TESTS=ON >/dev/null
cmake --build "$build" -j "$(nproc)"

# No solver deck is bundled yet: run the smoke check of the runtime base instead.
echo "example: no bundled analysis yet; running the runtime smoke check"
cd "$build" && ctest --output-on-failure -R '^Utl'

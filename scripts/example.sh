#!/usr/bin/env bash
# Sets up the machine, builds the programs and runs the bundled example: the headless fracture
# run on a penny-shaped crack in a block under remote tension (examples/penny.job): geometry
# file, meshing, the boundary-element solve with tul_gauss, K along the front beside the closed
# form 2 sigma sqrt(a / pi), and one growth step of the front.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"

build="$root/build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFR_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"

# The run writes its files next to its job file: run it on a copy.
work=$(mktemp -d)
cp "$root/examples/penny.job" "$root/examples/penny.dat" "$work/"
cd "$work"
status=0
PATH="$build/solver/main:$PATH" "$build/fracture/Host/fr_run" penny.job >penny.log || status=$?
echo "example: fr_run ended with status $status; its output and files are in $work"
if [ "$status" -ne 0 ]; then
  tail -5 penny.log
  exit "$status"
fi

# The run's summary: K along the front (with the distance r behind the front at which the
# opening was read, and K_I's error against the closed form) and the front's radius after
# growth (a = 1, max_da = 0.1).
awk '
  /^fr_run:/ { print; next }
  /^crack [0-9]+ front [0-9]+: [0-9]+ points/ { pts = 1; print; next }
  /after growth/ { pts = 0; grown = 1; print; next }
  / fitted: / { grown = 0; next }
  pts && /^point/ { printf "%5s %10s %10s %10s %10s %8s %12s %14s\n", "point", "K_I", "K_II", "K_III", \
                    "kink", "r", "K_I exact", "error %"; next }
  pts && NF >= 10 { printf "%5d %10.4g %10.4g %10.4g %10.4f %8.4f %12.6g %14.2f\n", $1, $5, $6, $7, \
                    $8, $9, $10, 100 * ($5 - $10) / $10 }
  grown && NF == 4 { r = sqrt($2 * $2 + $3 * $3); if (n == 0 || r < lo) lo = r; if (r > hi) hi = r; n++ }
  END { if (n) printf "front radius after growth: %.4f to %.4f over %d vertices\n", lo, hi, n }
' penny.log

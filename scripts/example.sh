#!/usr/bin/env bash
# Sets up the machine, builds the programs and runs the bundled example: the direct solver on
# a cube under uniform tension (examples/cube.tul), whose exact solution is known; its results
# are shown next to the exact values.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"

build="$root/build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFR_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"

# The solver writes its files next to its command file: run it on a copy.
work=$(mktemp -d)
cp "$root/examples/cube.tul" "$work/"
cd "$work"
status=0
"$build/solver/main/tul_gauss" -file cube.tul >cube.log || status=$?
echo "example: tul_gauss ended with status $status; its output and files are in $work"
if [ "$status" -ne 0 ]; then
  tail -5 cube.log
  exit "$status"
fi

# Extremes of the displacement components (solution file) and of the stress components (nodal
# stress file) beside the closed-form solution u = (0.01 x, -0.003 y, -0.003 z), s11 = 10.
awk '
  /^ (UES|PES)/ { kind = $1; next }
  kind == "UES" && NF == 3 {
    for (i = 1; i <= 3; i++) {
      v = $i + 0
      if (!(i in lo) || v < lo[i]) lo[i] = v
      if (!(i in hi) || v > hi[i]) hi[i] = v
    }
  }
  END {
    printf "  largest u_x   %12.7f   exact %12.7f (x = 2)\n", hi[1], 0.02
    printf "  smallest u_y  %12.7f   exact %12.7f (y = 2)\n", lo[2], -0.006
    printf "  smallest u_z  %12.7f   exact %12.7f (z = 2)\n", lo[3], -0.006
  }' cube.l.tulout
awk '
  NR > 1 && NF == 6 {
    for (i = 1; i <= 6; i++) {
      v = $i + 0
      if (!(i in lo) || v < lo[i]) lo[i] = v
      if (!(i in hi) || v > hi[i]) hi[i] = v
    }
    n++
  }
  END {
    printf "  s11 at %d element nodes from %.6g to %.6g   exact 10\n", n, lo[1], hi[1]
    m = 0
    for (i = 2; i <= 6; i++) { if (-lo[i] > m) m = -lo[i]; if (hi[i] > m) m = hi[i] }
    printf "  largest |s22|, |s33|, |s12|, |s13|, |s23|  %.3g   exact 0\n", m
  }' cube.l.con

#!/bin/bash
# A sphere deck larger than the memory tul_ooc_qr is given, solved out of core and checked
# against the closed form: tul_exact writes the deck (an octant of a thick-walled sphere under
# internal pressure, quadratic elements; "shells" makes it two bonded shells of different
# materials), tul_ooc_qr solves it with the given buffer under /usr/bin/time -v (wall time and
# peak resident memory), and tul_exact compares the inner radial displacement and hoop stress
# (and, for two shells, the radial displacement between them) with the exact field (1 %). The
# coefficient file lives beside the deck in the work directory and goes when the solver ends;
# the deck and the results stay. The load of the machine is printed before and after.
#
# One shell: 20 divisions give 43,206 equations (a dense matrix of 14.9 GB); 21 and more exceed
# the 250,000 unknowns the constraint elimination takes: each use of a node by an element has 6
# (3 displacements, 3 tractions), a node of a quadratic quadrilateral mesh has 8/3 uses, so 16
# unknowns for its 3 equations. Two shells: the nodes of the sphere between them carry 6 equations for as many
# unknowns, so 18 divisions give 53,157 equations (22.6 GB) for 233,280 unknowns; 17 give
# 46,533.
#
#   large_sphere.sh <tul_ooc_qr> <tul_exact> <divisions> <mem MB> <threads> <work dir> [problem]
#
# problem: sphere (the default) or shells. The two-shell deck of 53,157 equations, from the top of
# a sanitizer build tree's checkout (the work directory is deleted afterwards; the coefficient
# file, 22.6 GB, needs that much free disk there while the solver runs):
#
#   taskset -c 2-14 bash bench/solver_ooc/large_sphere.sh build-test/solver/main/tul_ooc_qr \
#     build-test/tests/solver/tul_exact 18 4000 14 large-shells shells; rm -rf large-shells
set -u
if [ $# -ne 6 ] && [ $# -ne 7 ]; then
  echo "usage: large_sphere.sh <tul_ooc_qr> <tul_exact> <divisions> <mem MB> <threads> <work dir>" \
    "[sphere|shells]" >&2
  exit 1
fi
solver=$(readlink -f "$1")
exact=$(readlink -f "$2")
divisions=$3
mem=$4
threads=$5
work=$6
problem=${7:-sphere}
if [ "$problem" != sphere ] && [ "$problem" != shells ]; then
  echo "large_sphere.sh: the problem is sphere or shells, not $problem" >&2
  exit 1
fi
mkdir -p "$work" && cd "$work" || exit 1
"$exact" gen "$problem" quad "$divisions" "$problem.tul" || exit 1
echo "deck: $(grep -c cd_define_node "$problem.tul") nodes, $(grep -c cd_define_element "$problem.tul") elements"
df -h . | tail -1 | awk '{print "disk before: " $4 " free"}'
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
/usr/bin/time -v "$solver" quad -np "$threads" mem "$mem" -file "$problem.tul" > solve.out 2> time.out
status=$?
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
grep -E "Equations =|Threads =|buffer size set|Buffer Size|Assembly time|Solution time|QR times|FACTOR STATUS|check" solve.out
grep -E "Elapsed \(wall|Maximum resident|Exit status|File system (inputs|outputs)|Percent of CPU" time.out
if [ $status -ne 0 ]; then
  echo "tul_ooc_qr ended with status $status" >&2
  exit 1
fi
"$exact" check "$problem" "$problem.tul" "$problem.q.tulout" "$problem.q.con"

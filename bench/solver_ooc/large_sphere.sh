#!/bin/bash
# A sphere deck larger than the memory tul_ooc_qr is given, solved out of core and checked
# against the closed form: tul_exact writes the deck (an octant of a thick-walled sphere under
# internal pressure, quadratic elements), tul_ooc_qr solves it with the given buffer under
# /usr/bin/time -v (wall time and peak resident memory), and tul_exact compares the inner
# radial displacement and hoop stress with the exact field (1 %). The coefficient file lives
# beside the deck in the work directory and goes when the solver ends; the deck and the results
# stay. 20 divisions give 43,206 equations (a dense matrix of 14.9 GB); 21 and more exceed the
# 250,000 unknowns the constraint elimination takes.
#
#   large_sphere.sh <tul_ooc_qr> <tul_exact> <divisions> <mem MB> <threads> <work dir>
set -u
if [ $# -ne 6 ]; then
  echo "usage: large_sphere.sh <tul_ooc_qr> <tul_exact> <divisions> <mem MB> <threads> <work dir>" >&2
  exit 1
fi
solver=$(readlink -f "$1")
exact=$(readlink -f "$2")
divisions=$3
mem=$4
threads=$5
work=$6
mkdir -p "$work" && cd "$work" || exit 1
"$exact" gen sphere quad "$divisions" sphere.tul || exit 1
echo "deck: $(grep -c cd_define_node sphere.tul) nodes, $(grep -c cd_define_element sphere.tul) elements"
df -h . | tail -1 | awk '{print "disk before: " $4 " free"}'
/usr/bin/time -v "$solver" quad -np "$threads" mem "$mem" -file sphere.tul > solve.out 2> time.out
status=$?
grep -E "Equations =|Threads =|buffer size set|Buffer Size|Assembly time|Solution time|QR times|FACTOR STATUS|check" solve.out
grep -E "Elapsed \(wall|Maximum resident|Exit status|File system (inputs|outputs)" time.out
if [ $status -ne 0 ]; then
  echo "tul_ooc_qr ended with status $status" >&2
  exit 1
fi
"$exact" check sphere sphere.tul sphere.q.tulout sphere.q.con

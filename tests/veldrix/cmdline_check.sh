#!/bin/bash
# Runs the fracture program with a command line and compares its exit status and standard
# output with what is expected, without a display (and, with a second pass, with a display
# name that names no server): usage cmdline_check.sh <program> <status> <expected output> args...
program=$1 status=$2 expected=$3
shift 3
fail=0
for display in "" ":97531"; do
  if [ -z "$display" ]; then
    out=$(env -u DISPLAY "$program" "$@" 2>&1)
  else
    out=$(env DISPLAY="$display" "$program" "$@" 2>&1)
  fi
  rc=$?
  if [ "$rc" != "$status" ]; then
    echo "DISPLAY='$display' $*: exit status $rc, expected $status"
    fail=1
  fi
  if [ "$out" != "$(printf '%b' "$expected")" ]; then
    echo "DISPLAY='$display' $*: output differs"
    echo "--- got:"; echo "$out"
    echo "--- expected:"; printf '%b\n' "$expected"
    fail=1
  fi
done
exit $fail

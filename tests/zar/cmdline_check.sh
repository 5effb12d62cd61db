#!/bin/bash
# Runs the modeler without a display it can open and checks its exit status and that its
# output holds the expected text: cmdline_check.sh <program> <DISPLAY or -> <status> <text> args...
program=$1 display=$2 status=$3 expected=$4
shift 4
if [ "$display" = "-" ]; then
  out=$(env -u DISPLAY "$program" "$@" 2>&1)
else
  out=$(env DISPLAY="$display" "$program" "$@" 2>&1)
fi
rc=$?
fail=0
if [ "$rc" != "$status" ]; then
  echo "DISPLAY='$display' $*: exit status $rc, expected $status"
  fail=1
fi
case "$out" in
*"$expected"*) ;;
*) echo "DISPLAY='$display' $*: output lacks '$expected'"; echo "--- got:"; echo "$out"; fail=1 ;;
esac
exit $fail

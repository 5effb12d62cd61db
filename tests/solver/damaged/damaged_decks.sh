#!/bin/bash
# Damaged decks made from a bundled one, each run through one solver program: the exit
# status, the message, and the result files (the intact run's files when the run ends with
# status 0, else the previous files left byte-identical).
#
#   damaged_decks.sh <program> <intact deck> <work directory> [iterative]
set -u
program=$1
deck=$2
work=$3
iterative=${4:-}
failures=0

rm -rf "$work"
mkdir -p "$work/intact"
cp "$deck" "$work/intact/m.tul"
(cd "$work/intact" && "$program" -file m.tul > out.txt 2>&1)
if [ $? -ne 0 ]; then
  echo "FAIL intact deck: status $?"
  exit 1
fi

fail() {
  echo "FAIL $1: $2"
  failures=$((failures + 1))
}

# run_case <name> <expected status> <message regex> <deck transform> [program words...]
# The transform reads the intact deck on stdin and writes the damaged one; "dir" makes the deck
# a directory. The previous result files hold a marker before the run.
run_case() {
  local name=$1 want=$2 message=$3 transform=$4
  shift 4
  local dir="$work/$name"
  mkdir -p "$dir"
  if [ "$transform" = dir ]; then
    mkdir "$dir/m.tul"
  else
    eval "$transform" < "$deck" > "$dir/m.tul"
  fi
  printf 'previous solution\n' > "$dir/m.l.tulout"
  printf 'previous stresses\n' > "$dir/m.l.con"
  [ -n "${SETUP:-}" ] && (cd "$dir" && eval "$SETUP")
  # The output passes through a pipe, so that a file size limit meets the result files only.
  (cd "$dir" && eval "${LIMIT:-true}" && exec "$program" "$@" -file m.tul) 2>&1 |
    cat > "$dir/out.txt"
  local status=${PIPESTATUS[0]}
  [ "$status" -eq "$want" ] || fail "$name" "status $status, expected $want"
  grep -Eq -- "$message" "$dir/out.txt" || fail "$name" "no line matching '$message'"
  if [ "$status" -eq 0 ]; then
    cmp -s "$dir/m.l.tulout" "$work/intact/m.l.tulout" || fail "$name" "solution differs"
    cmp -s "$dir/m.l.con" "$work/intact/m.l.con" || fail "$name" "stresses differ"
  else
    for f in m.l.tulout m.l.con; do
      [ -L "$dir/$f" ] && continue
      case $f in
        *.tulout) expect='previous solution' ;;
        *) expect='previous stresses' ;;
      esac
      [ "$(cat "$dir/$f" 2>/dev/null)" = "$expect" ] || fail "$name" "$f was changed"
    done
    ls "$dir" | grep -q '\.tmp' && fail "$name" "a temporary file was left"
  fi
}

first_bc='/^cd_simple_bc/{if(!done){done=1;'
run_case cut 1 "holds no cd_finish_domain record" "sed '/^cd_finish_domain/,\$d'"
run_case keyword_deleted 1 "line [0-9]+: not a record, skipped" \
  "awk '$first_bc next}} {print}'"
run_case keyword_deleted_counted 1 "a data line outside any record" \
  "awk '$first_bc next}} {print}'"
run_case keyword_capitals 1 "a keyword in the wrong case or misspelt on line" \
  "awk '$first_bc \$0=\"CD_SIMPLE_BC\"}} {print}'"
run_case keyword_misspelt 1 "a keyword in the wrong case or misspelt on line" \
  "awk '$first_bc \$0=\"cd_simple_bx\"}} {print}'"
run_case keyword_indented 1 "a keyword indented by blanks on line" \
  "awk '$first_bc \$0=\"  cd_simple_bc\"}} {print}'"
run_case keyword_indented_tab 1 "a keyword indented by blanks on line" \
  "awk '$first_bc \$0=\"\tcd_simple_bc\"}} {print}'"
run_case unknown_record 0 "3 lines of the command file are not records and were skipped" \
  "sed '1a cd_orthotropic_properties\n 1 2.0 3.0 4.0\n 5.0 6.0'"
run_case absurd_rotation 1 "non-finite .* in the solution" \
  "sed -e 's/^cd_region_properties/cd_region_rho\n 1 1.0\ncd_define_omega\n 1e200 1e200 1e200\n&/'"
run_case deck_directory 1 "the command file could not be read to its end" dir
# The out-of-core programs cut the buffer to what the system needs; the in-core ones ignore it.
case $(basename "$program") in
  tul_ooc_*) memory_message="buffer size set to [0-9]{16} " ;;
  *) memory_message="Dense matrix" ;;
esac
run_case huge_memory 0 "$memory_message" cat mem 2000000000
# The bottom face held by tractions instead: no support, a singular system. The iterative
# programs stagnate; the direct ones factor it without an exactly zero pivot, and their check
# solve refuses the noise.
if [ -n "$iterative" ]; then
  singular_message="stagnated|did not converge|does not solve the system"
else
  singular_message="singular to working precision: a known solution came back"
fi
run_case singular 1 "$singular_message" \
  "awk 'prev==\"cd_simple_bc\" && \$4==3 {\$4=4; \$0=\" \"\$0} {print; prev=\$1}'"
SETUP='rm m.l.tulout && ln -s /dev/full m.l.tulout' \
  run_case solution_dev_full 1 "Error writing output file" cat
SETUP='rm m.l.con && ln -s /dev/full m.l.con' \
  run_case stress_dev_full 1 "Error writing stress output file" cat
# A full disk: the file size limit makes every write past 1 KB fail (the signal it would
# raise is ignored, so write reports the failure); the out-of-core programs meet it first in
# their coefficient file.
LIMIT="trap '' XFSZ; ulimit -f 2" run_case disk_full 1 "Error writing" cat

[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "all cases passed"

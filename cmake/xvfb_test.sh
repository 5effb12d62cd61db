#!/usr/bin/env bash
# Runs one program under a virtual X server of its own, so that tests which share the pointer and
# the keyboard focus never meet: xvfb_test.sh <depth> <program> [arguments...]
# The server's font path puts the 75-dpi fonts first, unscaled, so that the program's default font
# pattern always names the same face and size. At 127 dots per inch (1280 x 1600 pixels are
# 256 x 320 mm) a whole portrait report page fits on the screen; the tests take every size from
# what the server reports, so another resolution serves as well. No reset when a client
# leaves: a test that opens the display right after another closed it would otherwise meet the
# server mid-reset.
set -u
# The one place where the tests' screen resolution is set (FR_TEST_DPI may try another).
dpi=${FR_TEST_DPI:-127}
depth=$1
shift
dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 "1280x1600x${depth}" -dpi "$dpi" \
  -fp "built-ins,/usr/share/fonts/X11/misc,/usr/share/fonts/X11/75dpi/:unscaled" \
  -noreset -nolisten tcp 3>"$dir/display" 2>"$dir/log" &
server=$!
for _ in $(seq 1 200); do
  [ -s "$dir/display" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.05
done
number=$(head -n 1 "$dir/display" 2>/dev/null)
if [ -z "$number" ]; then
  echo "xvfb_test: the virtual X server did not start" >&2
  cat "$dir/log" >&2
  kill "$server" 2>/dev/null
  rm -rf "$dir"
  exit 1
fi
# Freed memory is filled before AddressSanitizer holds it back: the X toolkit is not
# instrumented, so a widget it reads after freeing it would otherwise still look whole.
export ASAN_OPTIONS="max_free_fill_size=65536${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
DISPLAY=":$number" "$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
rm -rf "$dir"
exit $status

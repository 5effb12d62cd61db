#!/usr/bin/env bash
# Sets up the machine, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"

# The order of the modules and their private headers, before anything is built.
bash "$root/scripts/layering.sh"
# Every product source file opens with a line saying what it holds.
python3 "$root/scripts/opening_lines.py" "$root"
# Every C and C++ source is laid out as .clang-format says.
bash "$root/scripts/format_check.sh"

build="$root/build-test"
# Builds go through ccache when it is installed; paths are hashed relative to the tree, so a
# fresh clone in another folder reuses what an earlier build compiled.
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# The benchmarks are compiled with the rest, so that they keep building; they are not run here.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFR_SANITIZE=ON \
  -DFR_TESTS=ON -DFR_WERROR=ON -DFR_BENCH=ON "${launcher[@]}" >/dev/null
# Only the product libraries are built with -Werror; a warning anywhere else (programs, tests,
# benchmarks) fails the run here, after the build, so that the build log stays free of them.
cmake --build "$build" -j "$(nproc)" 2>&1 | tee "$build/build.log"
if grep -n 'warning:' "$build/build.log"; then
  echo "test.sh: the build printed the compiler warnings above" >&2
  exit 1
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$build"
# Tests that need an X display each start a virtual server of their own (cmake/xvfb_test.sh),
# so they run side by side: every test in a process of its own, and every display test program
# once more with all its tests in one process on one server (the tests named <program>.all).
if ctest -N -L display | grep -q "Total Tests: [1-9]"; then
  ctest -j "$(nproc)" --output-on-failure -LE display
  ctest -j "$(nproc)" --output-on-failure -L display
else
  ctest -j "$(nproc)" --output-on-failure
fi

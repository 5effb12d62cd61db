#!/usr/bin/env bash
# Checks that every C and C++ source is laid out as .clang-format says; with --fix lays them out.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
fmt=$(command -v clang-format-14 || true)
if [ -z "$fmt" ]; then
  echo "format_check: clang-format-14 is not installed (scripts/setup.sh installs it)" >&2
  exit 2
fi
# The tracked sources in a clone; every source under the tree otherwise (an unpacked copy).
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h' '*.hpp' '*.c' '*.cc')
else
  mapfile -t files < <(find bench fracture modeler solver tests -type f \
    \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.c' -o -name '*.cc' \) | sort)
fi
if [ "${1:-}" = "--fix" ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 32 "$fmt" -i
  exit 0
fi
bad=$(printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 32 "$fmt" --dry-run 2>&1 \
  | grep -oE '^[^:]+:[0-9]+:[0-9]+: (warning|error)' | cut -d: -f1 | sort -u || true)
if [ -n "$bad" ]; then
  echo "format_check: these files are not laid out as .clang-format says" \
    "(scripts/format_check.sh --fix lays them out):" >&2
  echo "$bad" >&2
  exit 1
fi
echo "format_check: ${#files[@]} sources laid out as .clang-format says"

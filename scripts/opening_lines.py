#!/usr/bin/env python3
"""Lists the product source files that do not open with a line saying what they hold.

A product source file is a .cpp or .h file under fracture/, modeler/ or solver/ outside the
test/ directories. It opens well when a comment (`//` or `/*`) comes before its first #include
and before its first line of code; a header's include guard (#ifndef / #define, or #pragma
once) and blank lines may come first. A comment of three slashes directly above a declaration
says what that declaration is, not what the file holds, so it does not count.

Usage: opening_lines.py [root]   (root: the top of the source tree, by default the one above
this script). Prints one file a line and exits 1 when a file lacks its opening line, else 0.
"""

import re
import sys
from pathlib import Path

PRODUCT_DIRS = ("fracture", "modeler", "solver")
SUFFIXES = (".cpp", ".h")
# How far into a file the opening line is looked for.
MAX_LINES = 40

GUARD_IFNDEF = re.compile(r"#\s*ifndef\s+(\w+)\s*$")
GUARD_DEFINE = re.compile(r"#\s*define\s+(\w+)\s*$")
PRAGMA_ONCE = re.compile(r"#\s*pragma\s+once\s*$")


def product_files(root):
    for top in PRODUCT_DIRS:
        base = root / top
        if not base.is_dir():
            continue
        for path in sorted(base.rglob("*")):
            if path.suffix not in SUFFIXES or not path.is_file():
                continue
            if "test" in path.relative_to(root).parts:
                continue
            yield path


def opens_with_comment(path):
    lines = path.read_text(encoding="utf-8", errors="replace").splitlines()[:MAX_LINES]
    header = path.suffix == ".h"
    guard = None  # the name of the guard just opened, waiting for its #define
    for i, raw in enumerate(lines):
        line = raw.strip()
        if not line:
            continue
        if header and PRAGMA_ONCE.match(line):
            continue
        if header and guard is None:
            m = GUARD_IFNDEF.match(line)
            if m:
                guard = m.group(1)
                continue
        if header and guard:
            m = GUARD_DEFINE.match(line)
            if m and m.group(1) == guard:
                guard = ""  # guard complete; nothing more to skip
                continue
        if line.startswith("/*"):
            return True
        if line.startswith("///"):
            # A declaration's own comment: it opens the file only when a blank line, an
            # include or another comment block follows it, not the declaration itself.
            rest = [l.strip() for l in lines[i:]]
            for nxt in rest:
                if nxt.startswith("//"):
                    continue
                return nxt == "" or nxt.startswith("#")
            return True
        if line.startswith("//"):
            return True
        return False
    return False


def main(argv):
    root = Path(argv[1]) if len(argv) > 1 else Path(__file__).resolve().parent.parent
    missing = [p for p in product_files(root) if not opens_with_comment(p)]
    for p in missing:
        print(p.relative_to(root))
    if missing:
        print(f"{len(missing)} product source files lack their opening line", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

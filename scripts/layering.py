#!/usr/bin/env python3
"""Checks the order of the modules: includes and link dependencies go to the module's own layer
or below (cmake/layers.txt), except the edges cmake/layering-allowed.txt lists with their reason,
and a module's *_int.h headers are included by that module's own files only (and by the files of
a module compiled from its sources in a configuration of its own). Every cycle of link
dependencies between the product's libraries is one cmake/layering-cycles.txt declares.

  layering.py            check; prints every violation and exits 1 when there is one
  layering.py --map      print the source tour of the README (one row per module)
  layering.py --edges    print every upward edge found, in the allowance file's form
"""
import glob
import json
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TREES = ("fracture", "modeler", "solver")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def read_layers():
    layers = {}
    order = []
    for n, line in enumerate(open(os.path.join(ROOT, "cmake/layers.txt")), 1):
        line = line.split("#", 1)[0].rstrip() if line.lstrip().startswith("#") else line.rstrip()
        if not line.strip():
            continue
        f = line.split(None, 3)
        if len(f) < 4 or not f[0].isdigit():
            sys.exit(f"cmake/layers.txt:{n}: expected 'layer directory prefix purpose'")
        layers[f[1]] = (int(f[0]), f[2], f[3].strip())
        order.append(f[1])
    return layers, order


def read_allowed():
    allowed = {}
    path = os.path.join(ROOT, "cmake/layering-allowed.txt")
    if not os.path.exists(path):
        return allowed
    for n, line in enumerate(open(path), 1):
        s = line.strip()
        if not s or s.startswith("#"):
            continue
        m = re.match(r"^(\S+)\s*->\s*(\S+)\s+(.+)$", s)
        if not m:
            sys.exit(f"cmake/layering-allowed.txt:{n}: expected 'FROM -> TO reason'")
        allowed[(m.group(1), m.group(2))] = m.group(3)
    return allowed


def read_cycles():
    """frozenset of libraries -> reason, from cmake/layering-cycles.txt."""
    cycles = {}
    path = os.path.join(ROOT, "cmake/layering-cycles.txt")
    if not os.path.exists(path):
        return cycles
    for n, line in enumerate(open(path), 1):
        s = line.strip()
        if not s or s.startswith("#"):
            continue
        m = re.match(r"^([\w ]+?)\s*:\s*(.+)$", s)
        if not m or len(m.group(1).split()) < 2:
            sys.exit(f"cmake/layering-cycles.txt:{n}: expected 'lib lib ...: reason'")
        cycles[frozenset(m.group(1).split())] = m.group(2)
    return cycles


def library_cycles(graph):
    """The strongly connected sets of more than one library of a graph {lib: {lib}}."""
    index, low, stack, on, out = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on.add(v)
        for w in sorted(graph.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            comp = set()
            while True:
                w = stack.pop()
                on.discard(w)
                comp.add(w)
                if w == v:
                    break
            if len(comp) > 1:
                out.append(frozenset(comp))

    sys.setrecursionlimit(max(1000, 10 * len(graph)))
    for v in sorted(graph):
        if v not in index:
            visit(v)
    return out


def module_of(path):
    parts = os.path.relpath(path, ROOT).split(os.sep)
    if len(parts) >= 3 and parts[0] in TREES:
        return parts[0] + "/" + parts[1]
    return None


def resolve_include(tree, name):
    """The module directory an include names, or None for a local or system header."""
    if "/" not in name:
        return None
    for t in (tree,) + tuple(x for x in TREES if x != tree):
        if os.path.exists(os.path.join(ROOT, t, name)):
            return t + "/" + name.split("/", 1)[0]
    return None


def source_files():
    for tree in TREES:
        for path in glob.glob(os.path.join(ROOT, tree, "*", "**", "*"), recursive=True):
            if path.endswith((".h", ".cpp", ".c", ".hpp")) and os.path.isfile(path):
                yield tree, path


# A module compiled from another module's sources in a configuration of its own shares that
# module's private headers.
VARIANT_OF = {"modeler/Red": "fracture/Red", "modeler/Sas": "fracture/Sas"}


def include_edges():
    """(from module, to module) -> first file:line; and the foreign *_int.h includes."""
    edges = {}
    foreign = []
    for tree, path in source_files():
        own = module_of(path)
        rel = os.path.relpath(path, ROOT)
        in_test = "/test/" in rel
        for n, line in enumerate(open(path, errors="replace"), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            to = resolve_include(tree, m.group(1))
            if to is None or to == own:
                continue
            if m.group(1).endswith("_int.h") and VARIANT_OF.get(own) != to:
                foreign.append(f"{rel}:{n}: includes {m.group(1)}, private to {to}")
            if not in_test:
                edges.setdefault((own, to), f"{rel}:{n}")
    return edges, foreign


def link_edges():
    """(from module, to module) -> 'lib -> lib', from CMake's own graph of the product targets."""
    with tempfile.TemporaryDirectory() as build:
        query = os.path.join(build, ".cmake/api/v1/query")
        os.makedirs(query)
        open(os.path.join(query, "codemodel-v2"), "w").close()
        dot = os.path.join(build, "graph.dot")
        r = subprocess.run(["cmake", "-S", ROOT, "-B", build, "-DFR_TESTS=OFF",
                            f"--graphviz={dot}"], capture_output=True, text=True)
        if r.returncode != 0:
            sys.exit("layering: cmake could not configure the tree:\n" + r.stderr)
        reply = os.path.join(build, ".cmake/api/v1/reply")
        index = json.load(open(glob.glob(os.path.join(reply, "index-*.json"))[0]))
        model = [o for o in index["objects"] if o["kind"] == "codemodel"][0]
        code = json.load(open(os.path.join(reply, model["jsonFile"])))
        dirs = {}
        kinds = {}
        for t in code["configurations"][0]["targets"]:
            info = json.load(open(os.path.join(reply, t["jsonFile"])))
            dirs[t["name"]] = info["paths"]["source"]
            kinds[t["name"]] = info["type"]
        names = {}
        edges = {}
        graph = {}
        for line in open(dot):
            m = re.match(r'\s*"?(node\d+)"?\s*\[\s*label\s*=\s*"([^"]+)"', line)
            if m:
                names[m.group(1)] = m.group(2)
                continue
            m = re.match(r'\s*"?(node\d+)"?\s*->\s*"?(node\d+)"?', line)
            if m and m.group(1) in names and m.group(2) in names:
                a, b = names[m.group(1)], names[m.group(2)]
                if kinds.get(a) != "STATIC_LIBRARY" or kinds.get(b) != "STATIC_LIBRARY":
                    continue
                graph.setdefault(a, set()).add(b)
                fa, fb = dirs[a], dirs[b]
                if fa != fb and module_of(os.path.join(ROOT, fa, "x", "y")):
                    edges.setdefault((fa, fb), f"{a} -> {b}")
        libs = {}
        for name, d in dirs.items():
            if kinds[name] == "STATIC_LIBRARY":
                libs.setdefault(d, []).append(name)
        return edges, libs, graph


def upward(edges, layers):
    out = {}
    for (a, b), where in edges.items():
        if a not in layers or b not in layers:
            out[(a, b)] = where + " (module missing from cmake/layers.txt)"
        elif layers[b][0] > layers[a][0]:
            out[(a, b)] = where
    return out


def source_tour(layers, order, inc, link, libs):
    used = {}
    for (a, b) in list(inc) + list(link):
        used.setdefault(a, set()).add(b)
    rows = ["| layer | directory | libraries | prefix | what it holds | uses |",
            "|---|---|---|---|---|---|"]
    for d in order:
        n, prefix, purpose = layers[d]
        uses = ", ".join(sorted(x.split("/", 1)[1] if x.split("/")[0] == d.split("/")[0]
                                else x for x in used.get(d, ())))
        lib = ", ".join(f"`{x}`" for x in sorted(libs.get(d, [])))
        rows.append(f"| {n} | `{d}` | {lib} | `{prefix}` | {purpose} | {uses or '-'} |")
    return "\n".join(rows) + "\n"


def readme_tour():
    """The table of the README's source tour, as lines."""
    text = open(os.path.join(ROOT, "README.md")).read()
    if "### Source tour" not in text:
        return None
    part = text.split("### Source tour", 1)[1].split("\n## ", 1)[0]
    return "".join(line + "\n" for line in part.splitlines() if line.startswith("|"))


def main():
    layers, order = read_layers()
    allowed = read_allowed()
    inc, foreign = include_edges()
    link, libs, graph = link_edges()
    for d in sorted(set(module_of(os.path.join(ROOT, d, "x")) for d in libs) - {None}):
        if d not in layers:
            print(f"layering: {d} has a library but no line in cmake/layers.txt")

    tour = source_tour(layers, order, inc, link, libs)
    if "--map" in sys.argv:
        print(tour, end="")
        return 0

    up_inc = upward(inc, layers)
    up_link = upward(link, layers)
    if "--edges" in sys.argv:
        for (a, b) in sorted(set(up_inc) | set(up_link)):
            print(f"{a} -> {b}   {up_inc.get((a, b), '')} {up_link.get((a, b), '')}".rstrip())
        return 0

    bad = []
    for kind, found in (("include", up_inc), ("link", up_link)):
        for (a, b), where in sorted(found.items()):
            if (a, b) not in allowed:
                bad.append(f"upward {kind} {a} -> {b} not allowed: {where}")
    for (a, b) in sorted(allowed):
        if (a, b) not in up_inc and (a, b) not in up_link:
            bad.append(f"cmake/layering-allowed.txt lists {a} -> {b}, which no longer exists")
    bad += foreign
    declared = read_cycles()
    found = library_cycles(graph)
    for comp in found:
        if comp not in declared:
            bad.append("undeclared cycle of link dependencies: " + " ".join(sorted(comp)))
    for comp in sorted(declared, key=sorted):
        if comp not in found:
            bad.append("cmake/layering-cycles.txt declares " + " ".join(sorted(comp)) +
                       ", which is not a cycle of the libraries")
    if readme_tour() != tour:
        bad.append("the README's source tour differs from 'scripts/layering.sh --map': "
                   "paste the map into it")
    for line in bad:
        print("layering: " + line)
    if bad:
        print(f"layering: {len(bad)} violation(s)")
        return 1
    print(f"layering: {len(inc)} include and {len(link)} link edges between modules, "
          f"{len(allowed)} allowed upward, {len(found)} declared library cycles, no violation")
    return 0


if __name__ == "__main__":
    sys.exit(main())

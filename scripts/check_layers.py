#!/usr/bin/env python3
"""Checks the include order between the top-level folders of src/.

platform < common < fighters < fight < replay, progression, menus, shell, lab < app: a folder
includes only itself and folders before it. replay, progression, menus, shell and lab stand side
by side; one of them may build on another, but never both ways round. A lower folder that must reach a higher one defines
a small interface that the higher one implements.

It also fails on a static container in src/ (a cache that would outlive every world): loaded
assets live in the AssetStore of the world that asked for them, and go with it.

Usage: check_layers.py [SRC_DIR]; prints every offending line and exits 1 if there is one.
"""
import os
import re
import sys

RANK = {"platform": 0, "common": 1, "fighters": 2, "fight": 3,
        "replay": 4, "progression": 4, "menus": 4, "shell": 4, "lab": 4,
        "app": 5}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([A-Za-z0-9_]+)/')
# A static variable holding a container (a function's `static std::map<...> cache;` and the
# like); a static member function returning one has a parameter list and is not matched.
STATIC_CONTAINER = re.compile(
    r'^\s*static\s+(?:thread_local\s+)?(?:std::)?'
    r'(?:unordered_map|map|multimap|vector|set|unordered_set|list|deque)<[^()]*>\s*\w+\s*[;={]')


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "src")
    problems = []
    edges = {}  # (from, to) -> first file:line, between different folders
    for top in sorted(os.listdir(src)):
        folder = os.path.join(src, top)
        if not os.path.isdir(folder):
            continue
        if top not in RANK:
            problems.append(f"src/{top}/: a folder outside the layer order; add it to {__file__}")
            continue
        for dirpath, _, files in os.walk(folder):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, os.path.join(src, ".."))
                with open(path, encoding="utf-8") as f:
                    for n, line in enumerate(f, 1):
                        if STATIC_CONTAINER.match(line):
                            problems.append(f"{rel}:{n}: a static container outlives every "
                                            "world; keep it in the World (or its AssetStore)")
                        m = INCLUDE.match(line)
                        if not m or m.group(1) == top or m.group(1) not in RANK:
                            continue
                        target = m.group(1)
                        where = f"{rel}:{n}"
                        edges.setdefault((top, target), where)
                        if RANK[target] > RANK[top]:
                            problems.append(f"{where}: {top} includes {target}, which is above it")
    for (a, b), where in sorted(edges.items()):
        if RANK[a] == RANK[b] and a < b and (b, a) in edges:
            problems.append(f"{where} and {edges[(b, a)]}: {a} and {b} include each other")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

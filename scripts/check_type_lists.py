#!/usr/bin/env python3
"""Checks that each library's Register...Types function names every reflected type its sources
declare (CC_COMPONENT, CC_STRUCT) and nothing else: a type left out would be unknown to content.

Usage: check_type_lists.py [SRC_DIR]; prints each mismatch and exits 1 if there is one.
"""
import glob
import os
import re
import sys

DECLARED = re.compile(r"^\s*CC_(?:COMPONENT|STRUCT)\((\w+)\)", re.M)
REGISTERED = re.compile(r"CC_REGISTER\(\s*\w+\s*,\s*(\w+)\s*\)")


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "src")
    problems = []
    for folder, _, _ in os.walk(src):
        sources = [f for f in sorted(glob.glob(os.path.join(folder, "*.cpp")))
                   if not f.endswith("_types.cpp")]
        declared = {}
        for f in sources:
            with open(f, encoding="utf-8") as text:
                for name in DECLARED.findall(text.read()):
                    declared[name] = os.path.relpath(f, os.path.join(src, ".."))
        lists = glob.glob(os.path.join(folder, "*_types.cpp"))
        rel = os.path.relpath(folder, os.path.join(src, ".."))
        if declared and len(lists) != 1:
            problems.append(f"{rel}/: declares reflected types but has {len(lists)} *_types.cpp")
            continue
        if not lists:
            continue
        with open(lists[0], encoding="utf-8") as text:
            registered = set(REGISTERED.findall(text.read()))
        for name, where in sorted(declared.items()):
            if name not in registered:
                problems.append(f"{where}: {name} is missing from {os.path.basename(lists[0])}")
        for name in sorted(registered - set(declared)):
            problems.append(f"{rel}/{os.path.basename(lists[0])}: {name} is declared nowhere here")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Checks the include order between the top-level folders of src/ and the engine's public face.

platform < common < fighters < fight < replay, progression, menus, shell, lab < app: a folder
includes only itself and folders before it. replay, progression, menus, shell and lab stand side
by side; one of them may build on another, but never both ways round. A lower folder that must reach a higher one defines
a small interface that the higher one implements.

The engine's private headers (any under an internal/ folder of src/platform) and third-party
headers (SDL, Box2D, SQLite, nlohmann, X11) belong to the engine's sources: a game folder that
includes one fails, and so does a public engine header, since every game source that includes it
would include them too. System headers of the operating system or the browser toolchain
(<unistd.h>, <sys/...>, <emscripten.h>) are the engine's too, but for the few game sources
listed in ALLOWED_OS_HEADERS, each with its reason.

It also fails on a static container in src/ (a cache that would outlive every world): loaded
assets live in the AssetStore of the world that asked for them, and go with it.

Usage: check_layers.py [SRC_DIR]; prints every offending line and exits 1 if there is one.
       check_layers.py --self-test: runs the checks on a small tree with one fault of each kind.
"""
import os
import re
import sys
import tempfile

RANK = {"platform": 0, "common": 1, "fighters": 2, "fight": 3,
        "replay": 4, "progression": 4, "menus": 4, "shell": 4, "lab": 4,
        "app": 5}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([A-Za-z0-9_]+)/([^"]*)"')
SYSTEM_INCLUDE = re.compile(r'^\s*#\s*include\s+<([^>]+)>')
THIRD_PARTY = re.compile(r'^(nlohmann/|SDL|box2d/|sqlite3\.h|X11/)')
# The command-line tools of the app print (and read back) their reports as JSON; that is the
# app's own output format, not game data, so app links nlohmann itself.
ALLOWED_THIRD_PARTY = {"app": re.compile(r'^nlohmann/')}
# Headers of the operating system and of the browser toolchain (not of the C++ library): the
# engine's sources wrap them, so game code stays the same on every system the game builds for.
OS_HEADER = re.compile(r'^(emscripten[./]|unistd\.h$|fcntl\.h$|sched\.h$|pwd\.h$|dlfcn\.h$|'
                       r'pthread\.h$|sys/)')
# The few game sources that use one themselves, each with the headers it may use and why.
ALLOWED_OS_HEADERS = {
    # The program's start: in the browser it hands every frame back to the page and keeps to
    # the game page's own small protocol (lasting storage, ready, quit: scripts/web/pre.js).
    "src/app/game_app.cpp": {"emscripten.h"},
    # The balance matrix runs each duel in a forked process, as many at once as there are cores.
    "src/app/balance_runner.cpp": {"sched.h", "sys/wait.h", "unistd.h"},
    # An output path is refused when it names the player's store, told by device and inode.
    "src/app/output_guard.cpp": {"sys/stat.h"},
}
# A static variable holding a container (a function's `static std::map<...> cache;` and the
# like); a static member function returning one has a parameter list and is not matched.
STATIC_CONTAINER = re.compile(
    r'^\s*static\s+(?:thread_local\s+)?(?:std::)?'
    r'(?:unordered_map|map|multimap|vector|set|unordered_set|list|deque)<[^()]*>\s*\w+\s*[;={]')


def is_private(header):
    """header: a path below src/, e.g. "platform/audio/internal/audio_synth.h"."""
    return header.startswith("platform/") and "/internal/" in header


def check(src):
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
                below_src = os.path.relpath(path, src).replace(os.sep, "/")
                # Who must keep to the public face: game sources, and public engine headers.
                public_only = top != "platform" or (
                    name.endswith(".h") and not is_private(below_src))
                whom = "a public engine header" if top == "platform" else top
                with open(path, encoding="utf-8") as f:
                    for n, line in enumerate(f, 1):
                        where = f"{rel}:{n}"
                        if STATIC_CONTAINER.match(line):
                            problems.append(f"{where}: a static container outlives every "
                                            "world; keep it in the World (or its AssetStore)")
                        s = SYSTEM_INCLUDE.match(line)
                        allowed = ALLOWED_THIRD_PARTY.get(top)
                        if (s and public_only and THIRD_PARTY.match(s.group(1)) and
                                not (allowed and allowed.match(s.group(1)))):
                            problems.append(f"{where}: {whom} includes <{s.group(1)}>, which "
                                            "only the engine's sources may use")
                        if (s and public_only and OS_HEADER.match(s.group(1)) and s.group(1)
                                not in ALLOWED_OS_HEADERS.get(rel.replace(os.sep, "/"), ())):
                            problems.append(f"{where}: {whom} includes <{s.group(1)}>, a system "
                                            "header only the engine's sources (or the few "
                                            "listed in ALLOWED_OS_HEADERS) may use")
                        m = INCLUDE.match(line)
                        if not m or m.group(1) not in RANK:
                            continue
                        target = m.group(1)
                        if public_only and is_private(f"{target}/{m.group(2)}"):
                            problems.append(f"{where}: {whom} includes {target}/{m.group(2)}, "
                                            "which is private to the engine")
                        if target == top:
                            continue
                        edges.setdefault((top, target), where)
                        if RANK[target] > RANK[top]:
                            problems.append(f"{where}: {top} includes {target}, which is above it")
    for (a, b), where in sorted(edges.items()):
        if RANK[a] == RANK[b] and a < b and (b, a) in edges:
            problems.append(f"{where} and {edges[(b, a)]}: {a} and {b} include each other")
    return problems


def self_test():
    """Each fault the checks exist for, planted once; every one must be reported."""
    files = {
        "platform/world.h": '#include "platform/object.h"\n',
        "platform/leaky.h": '#include "platform/internal/field_codec.h"\n',
        "platform/json_face.h": "#include <nlohmann/json_fwd.hpp>\n",
        "platform/internal/field_codec.h": "#include <nlohmann/json.hpp>\n",
        "platform/asset_cache.cpp": "static std::unordered_map<std::string, int> cache;\n",
        "fight/uses_codec.cpp": '#include "platform/internal/field_codec.h"\n',
        "fight/uses_canvas.cpp": '#include "platform/render/internal/software_canvas.h"\n',
        "platform/render/sprite.h": '#include "platform/render/internal/gpu_backend.h"\n',
        "platform/render/internal/gpu_backend.h": '#include <SDL.h>\n',
        "platform/render/sprite.cpp": '#include "platform/render/internal/gpu_backend.h"\n',
        "fight/parses.cpp": "#include <nlohmann/json.hpp>\n#include <SDL.h>\n",
        "fight/fine.cpp": '#include "platform/world.h"\n#include <vector>\n',
        "app/report.cpp": "#include <nlohmann/json.hpp>\n",
        "app/window.cpp": "#include <SDL.h>\n",
        "app/game_app.cpp": "#include <emscripten.h>\n#include <unistd.h>\n",
        "shell/page.cpp": "#include <emscripten/html5.h>\n",
        "platform/page.h": "#include <emscripten.h>\n",
        "platform/internal/page.h": "#include <emscripten.h>\n#include <sys/stat.h>\n",
        "fighters/upward.cpp": '#include "fight/x.h"\n',
    }
    expected = ["platform/leaky.h:1", "platform/json_face.h:1", "platform/asset_cache.cpp:1",
                "fight/uses_codec.cpp:1", "fight/uses_canvas.cpp:1",
                "platform/render/sprite.h:1", "fight/parses.cpp:1",
                "fight/parses.cpp:2", "fighters/upward.cpp:1", "app/window.cpp:1",
                "app/game_app.cpp:2", "shell/page.cpp:1", "platform/page.h:1"]
    with tempfile.TemporaryDirectory() as root:
        src = os.path.join(root, "src")
        for rel, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(src, rel)), exist_ok=True)
            with open(os.path.join(src, rel), "w", encoding="utf-8") as f:
                f.write(text)
        problems = check(src)
    failures = [f"not reported: src/{e}" for e in expected
                if not any(p.startswith(f"src/{e}:") for p in problems)]
    failures += [f"reported wrongly: {p}" for p in problems
                 if not any(p.startswith(f"src/{e}:") for e in expected)]
    for f in failures:
        print(f)
    return 1 if failures else 0


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "--self-test":
        return self_test()
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "src")
    problems = check(src)
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

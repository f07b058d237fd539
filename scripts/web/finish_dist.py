"""The last step of make web: the home-screen icons rendered into the page's folder, then the
service worker told which build it keeps offline.

The build id is a hash of every file the page loads (names and bytes), so the service worker's
text changes exactly when the build does; the browser then installs the new worker, which
caches this build under its own name and removes the caches of older ones.

  python3 scripts/web/finish_dist.py build-web/dist
"""

import hashlib
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
WORKER = "sw.js"
ID_MARK = "@CC_BUILD_ID@"
FILES_MARK = "'./' /* @CC_FILES@ */"


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    dist = sys.argv[1]
    template = os.path.join(HERE, "shell", WORKER)
    if not os.path.isfile(os.path.join(dist, "index.html")):
        raise SystemExit(f"finish_dist: {dist} has no index.html; run the game's build first")
    subprocess.run([sys.executable, os.path.join(HERE, "make_icons.py"), dist], check=True)

    files = []
    for base, dirs, names in os.walk(dist):
        dirs.sort()
        for n in sorted(names):
            rel = os.path.relpath(os.path.join(base, n), dist).replace(os.sep, "/")
            if rel != WORKER:
                files.append(rel)
    digest = hashlib.sha256()
    for rel in files:
        digest.update(rel.encode() + b"\0")
        with open(os.path.join(dist, rel), "rb") as f:
            for block in iter(lambda: f.read(1 << 20), b""):
                digest.update(block)
    build = digest.hexdigest()[:16]

    text = open(template, encoding="utf-8").read()
    if ID_MARK not in text or FILES_MARK not in text:
        raise SystemExit(f"finish_dist: {template} lacks its build marks")
    listed = ", ".join(json.dumps(f) for f in ["./"] + files)
    text = text.replace(ID_MARK, build).replace(FILES_MARK, listed)
    with open(os.path.join(dist, WORKER), "w", encoding="utf-8") as f:
        f.write(text)
    print(f"finish_dist: build {build}, {len(files)} files kept offline")


if __name__ == "__main__":
    main()

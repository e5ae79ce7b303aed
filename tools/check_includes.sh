#!/usr/bin/env bash
# A layer sees only the headers of the layers it links: each library's include
# directory holds just its folder. An include that climbs out of the including
# file's folder ("../app/core/x.h", "calc/../app/x.h") or names an absolute path
# would get around that, so none is allowed in a tracked source.
# usage: check_includes.sh <source root>
set -euo pipefail
root=${1:-.}
cd "$root"
exec python3 - <<'EOF'
import os
import re
import subprocess
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"\n]+)[>"]', re.M)
# Not source: text tables, notes and pictures.
DATA_EXTS = (".json", ".md", ".png")


def tracked():
    """The tracked files, or every file when the tree is no git checkout."""
    try:
        out = subprocess.run(["git", "ls-files", "-z"], capture_output=True, check=True).stdout
        return [p for p in out.decode("utf-8").split("\0") if p]
    except (OSError, subprocess.CalledProcessError):
        files = []
        for dirpath, dirs, names in os.walk("."):
            dirs[:] = [d for d in dirs if not d.startswith((".", "build"))]
            files += [os.path.relpath(os.path.join(dirpath, n)) for n in names]
        return files


def main():
    files = tracked()
    if not files:
        print("no files read: wrong source root?")
        return 1
    status = 0
    for path in sorted(files):
        if path.endswith(DATA_EXTS) or not os.path.isfile(path):
            continue
        raw = open(path, "rb").read()
        if b"\0" in raw:
            continue
        text = raw.decode("utf-8", errors="replace")
        for m in INCLUDE.finditer(text):
            target = m.group(2).strip()
            if target.startswith("/") or ".." in re.split(r"[/\\]", target):
                line = text.count("\n", 0, m.start()) + 1
                print("%s:%d: %s climbs out of its folder: include it by its path from the source root, "
                      "from a layer that links it" % (path, line, m.group(0).strip()))
                status = 1
    return status


sys.exit(main())
EOF

#!/usr/bin/env bash
# A layer sees only the headers of the layers it links: each library's include
# directory holds just its folder. An include that climbs out of the including
# file's folder ("../appcore/x.h", "calc/../app/x.h") or names an absolute path
# would get around that, so none is allowed in any file of the tree, committed
# or not (build folders aside: tools/sourcetree.py). A file is read as text
# unless its name says it is binary (a picture): one that holds a NUL byte is
# refused, as a compiler would read it.
# usage: check_includes.sh <source root>
set -euo pipefail
tools=$(cd "$(dirname "$0")" && pwd)
root=${1:-.}
cd "$root"
exec python3 - "$tools" <<'EOF_PY'
import re
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, sys.argv[1])
import sourcetree  # noqa: E402

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"\n]+)[>"]', re.M)
# Not source: text tables and notes.
DATA_EXTS = (".json", ".md")


def main():
    files = list(sourcetree.texts(".", data_exts=DATA_EXTS))
    if not files:
        print("no files read: wrong source root?")
        return 1
    status = 0
    for fault in sourcetree.nul_faults(files):
        print(fault)
        status = 1
    for path, text in files:
        for m in INCLUDE.finditer(text):
            target = m.group(2).strip()
            if target.startswith("/") or ".." in re.split(r"[/\\]", target):
                line = text.count("\n", 0, m.start()) + 1
                print("%s:%d: %s climbs out of its folder: include it by its path from the source root, "
                      "from a layer that links it" % (path, line, m.group(0).strip()))
                status = 1
    return status


sys.exit(main())
EOF_PY

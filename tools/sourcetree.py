"""The tree as the source checks read it: every file on disk, tracked by git or
not (a new file is checked before it is committed), build outputs aside; and the
folders of hand-written source, listed once in tools/source_folders.txt.

    python3 tools/sourcetree.py ROOT [.EXT ...]

prints the files of ROOT (those ending in one of the EXTs), each ended by a NUL.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
# Build folders at the top of the tree (tools/dev.sh, the presets, the README's
# sanitizer and fuzz builds) and the fuzzers' output.
TOP_OUTPUTS = ("build", "fuzz-out")


def source_folders():
    """The folders of hand-written source, in the order of source_folders.txt."""
    with open(os.path.join(HERE, "source_folders.txt"), encoding="utf-8") as f:
        return [s for s in (line.split("#", 1)[0].strip() for line in f) if s]


def build_output(dirpath, name, top):
    """Whether the folder `name` in `dirpath` holds no source: a build folder
    (one made by CMake, whatever its name), Python's caches, or the state of
    git and of editors (folders whose names start with a dot)."""
    if name.startswith(".") or name == "__pycache__":
        return True
    if top and (name in TOP_OUTPUTS or name.startswith(("build-", "build_"))):
        return True
    return os.path.exists(os.path.join(dirpath, name, "CMakeCache.txt"))


def files(root=".", folders=None, exts=None):
    """The files under `folders` of `root` (all of it by default), as paths
    relative to `root`, sorted. Links to folders are not followed."""
    out = set()
    top_path = os.path.normpath(root)
    for folder in folders or ["."]:
        base = os.path.join(root, folder)
        if not os.path.isdir(base):
            continue
        for dirpath, dirs, names in os.walk(base):
            top = os.path.normpath(dirpath) == top_path
            dirs[:] = [d for d in dirs if not build_output(dirpath, d, top)]
            for n in names:
                path = os.path.join(dirpath, n)
                if n != ".git" and (exts is None or n.endswith(exts)) and os.path.isfile(path):
                    out.add(os.path.normpath(os.path.relpath(path, root)))
    return sorted(out)


# Binary files, known by their names: pictures and the fuzzers' binary seeds.
# The checks read every other file as text.
BINARY_EXTS = (".png", ".bin")


def texts(root=".", folders=None, data_exts=()):
    """(path, text) of each file under `folders` of `root`, binary files and
    files whose names end in `data_exts` aside. A byte that is not UTF-8 (a
    Latin-1 comment compiles) does not hide a file, nor does a NUL byte (a
    compiler reads past it): `nul_faults` reports those."""
    for path in files(root, folders):
        if path.endswith(BINARY_EXTS) or (data_exts and path.endswith(data_exts)):
            continue
        with open(os.path.join(root, path), "rb") as f:
            yield path, f.read().decode("utf-8", errors="replace")


def nul_faults(texts_):
    """A line for each text holding a NUL byte: a source file is text, and a
    binary file is named so (BINARY_EXTS)."""
    return ["%s: holds a NUL byte: a source file is text; name a binary file *%s"
            % (path, " or *".join(BINARY_EXTS)) for path, text in texts_ if "\0" in text]


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: sourcetree.py ROOT [.EXT ...]")
    found = files(sys.argv[1], exts=tuple(sys.argv[2:]) or None)
    sys.stdout.write("".join(p + "\0" for p in found))

#!/usr/bin/env python3
"""Compares two qm-eval builds over random states of every character.

usage: compare_eval.py OLD_QM_EVAL NEW_QM_EVAL REPO_DIR [STATES_PER_CHARACTER] [SEED]

Each state sets random switches, stacks, modes and levels, then picks a
random weapon and two random sets, and asks for every value, the damage
lines, the options, the analysis and the card lines. The two outputs must be
equal byte for byte: doubles are printed to round trip, so equal text is
equal bits. Exit status 1 when any state differs or a run fails.
"""
import json
import os
import random
import re
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

old, new, repo = sys.argv[1], sys.argv[2], sys.argv[3]
per = int(sys.argv[4]) if len(sys.argv) > 4 else 210
seed = int(sys.argv[5]) if len(sys.argv) > 5 else 1


def names(path, macro):
    return re.findall(r"^%s\((\w+)" % macro, open(f"{repo}/{path}").read(), re.M)


characters = names("calc/characters.def", "QM_CHARACTER")
weapons = names("calc/weapons.def", "QM_WEAPON")
sets = names("calc/artifactsets.def", "QM_ARTIFACT_SET")


def run(exe, req):
    p = subprocess.run([exe], input=json.dumps(req), capture_output=True, text=True)
    return p.returncode, p.stdout, p.stderr


# The inputs a user can change: saved and option variables, by their type.
roles = dict(re.findall(r"^QM_VAR\([^,]+,\s*(\w+),[^,]*(?:\"[^\"]*\")?[^,]*,\s*(\w+)",
                        open(f"{repo}/calc/variables.def").read(), re.M))
rc, out, err = run(old, {"get": "*"})
if rc != 0:
    sys.exit("qm-eval failed: " + err)
start = json.loads(out)["values"]
fixed = {"character", "weapon", "artifactAselect", "artifactBselect", "prevcharacter"}
inputs = {k: v for k, v in start.items() if roles.get(k) in ("saved", "option") and k not in fixed}
ints = [k for k, v in inputs.items() if isinstance(v, int) and not isinstance(v, bool)]
dbls = [k for k, v in inputs.items() if isinstance(v, float)]
bools = [k for k, v in inputs.items() if isinstance(v, bool)]


def rint(rng, name):
    n = name.lower()
    if n in ("level", "weaponlv"):
        return rng.choice([1, 20, 40, 50, 60, 70, 80, 90])
    if n.endswith("lv") and ("atk" in n or "skill" in n or "burst" in n):
        return rng.randint(1, 15)
    if n == "constellation":
        return rng.randint(0, 6)
    if n == "weaponref":
        return rng.randint(1, 5)
    if "star" in n:
        return rng.randint(1, 5)
    if "mainstatcat" in n:
        return rng.randint(0, 12)
    if "enemy" in n and "res" in n:
        return rng.randint(-50, 100)
    if n == "enemylv":
        return rng.randint(1, 100)
    if "stat" in n and ("em" in n or "atk" in n or "hp" in n or "def" in n):
        return rng.randint(0, 300)
    return rng.randint(0, 4)


def state(rng, character):
    setv = {"character": character}
    for k in ints:
        if rng.random() < 0.6:
            setv[k] = rint(rng, k)
    for k in dbls:
        if rng.random() < 0.3:
            setv[k] = round(rng.uniform(0, 60), rng.choice([0, 1, 2]))
    for k in bools:
        if rng.random() < 0.5:
            setv[k] = rng.random() < 0.5
    calls = [["buildcalc"], ["weaponstatcontrol", rng.choice(weapons)],
             ["artifactstatcontrol", "A", rng.choice(sets)], ["artifactstatcontrol", "B", rng.choice(sets)]]
    return {"set": setv, "calls": calls, "get": "*", "lines": True, "options": True, "analysis": True,
            "cardLines": True}


rng = random.Random(seed)
reqs = [state(rng, c) for c in characters for _ in range(per)]


def compare(req):
    return req, run(old, req), run(new, req)


diffs = fails = 0
with ThreadPoolExecutor(max_workers=int(os.environ.get("JOBS", "4"))) as ex:
    for req, a, b in ex.map(compare, reqs):
        if a[0] != 0 or b[0] != 0:
            fails += 1
            if fails <= 3:
                print("run failed:", req["set"]["character"], a[0], b[0], a[2][:200], b[2][:200])
            continue
        if a[1] == b[1]:
            continue
        diffs += 1
        if diffs > 3:
            continue
        ja, jb = json.loads(a[1]), json.loads(b[1])
        print(f"{req['set']['character']} differs:")
        for part in ("values", "lines", "options", "analysis", "cardLines"):
            if ja.get(part) != jb.get(part):
                pa, pb = ja.get(part), jb.get(part)
                if isinstance(pa, dict):
                    keys = [k for k in pa if pa[k] != pb.get(k)][:3]
                    print(f"  {part}:", {k: (pa[k], pb.get(k)) for k in keys})
                else:
                    at = next((i for i, (x, y) in enumerate(zip(pa, pb)) if x != y), min(len(pa), len(pb)))
                    print(f"  {part}[{at}] of {len(pa)}/{len(pb)}:",
                          pa[at] if at < len(pa) else None, "vs", pb[at] if at < len(pb) else None)
print(f"states: {len(reqs)}  characters: {len(characters)}  differing: {diffs}  failed runs: {fails}")
sys.exit(1 if diffs or fails else 0)

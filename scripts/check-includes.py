#!/usr/bin/env python3
"""Fails when a file under app/ includes a header of a folder above its own.

Usage: check-includes.py [ROOT]   (ROOT holds app/; the repository by default)

app/'s folders are layered; a file may include headers of its own folder and
of the levels below it, never of its level's other folders nor of the levels
above. There are no exceptions: what a folder needs from above reaches it
through an interface or an event of a lower folder.
"""

import pathlib
import re
import sys

# Bottom to top. One line is one level; folders on one line do not include
# each other. "" is app/ itself: the program.
LAYERS = [
    ["base", "records"],
    ["net"],
    ["api"],
    ["l10n", "telemetry", "accounts", "ui/widgets"],
    ["search"],
    ["ui/popups", "dev"],
    ["browse"],
    ["timeline"],
    ["screens"],
    ["core"],
    ["automation"],
    [""],
]

INCLUDE = re.compile(r'^\s*#\s*include\s+"app/([^"]+)"')
LEVEL = {folder: level for level, folders in enumerate(LAYERS) for folder in folders}


def folder_of(relative):
    """The layered folder of a path inside app/, or None for one not placed."""
    parts = relative.split("/")[:-1]
    for length in range(len(parts), 0, -1):
        candidate = "/".join(parts[:length])
        if candidate in LEVEL:
            return candidate
    return "" if not parts else None


def describe(folder):
    return "app/" + folder + "/" if folder else "app/"


def scan(app_dir):
    """Every upward include as (file, line number, header), and the unplaced folders."""
    upward, unplaced = [], set()
    for path in sorted(app_dir.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        relative = path.relative_to(app_dir).as_posix()
        source = folder_of(relative)
        if source is None:
            unplaced.add(relative.split("/")[0])
            continue
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            found = INCLUDE.match(line)
            if not found:
                continue
            target = folder_of(found.group(1))
            if target is None:
                unplaced.add(found.group(1).split("/")[0])
            elif target != source and LEVEL[target] >= LEVEL[source]:
                upward.append(("app/" + relative, number, "app/" + found.group(1), source, target))
    return upward, unplaced


def main(argv):
    root = pathlib.Path(argv[1]) if len(argv) > 1 else pathlib.Path(__file__).resolve().parent.parent
    upward, unplaced = scan(root / "app")
    for folder in sorted(unplaced):
        print(f"app/{folder}/ has no place in the layer order: add it to LAYERS in scripts/check-includes.py")
    for source_file, number, header, source, target in upward:
        print(f"{source_file}:{number} includes {header}: {describe(target)} is not below "
              f"{describe(source)} (LAYERS in scripts/check-includes.py); hand it down through "
              f"an interface or an event of a lower folder")
    if upward or unplaced:
        return 1
    print("include order: no upward include")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

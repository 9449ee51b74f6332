#!/usr/bin/env python3
"""The developer's guide stays true to the tree: every folder its layout
names exists, every top folder of the checkout is named there, and every
program the build makes is named in it or in the README.

Usage: test_docs.py SOURCE_DIR [DEVELOPING.md README.md]  (the files default
to the checkout's; others may be given to test this test)."""
import pathlib
import re
import sys

# Folders of a checkout that are not the tree's: build outputs, `make run`.
NOT_OURS = {"run", ".git", ".ci"}


def layout_folders(text):
    """The first word of each line of the code block under "## Layout"."""
    section = re.search(r"^## Layout\n(.*?)(?=^## )", text, re.S | re.M)
    if not section:
        return None
    folders = []
    for line in section.group(1).splitlines():
        if not line.startswith("    "):
            continue
        # every word ending in "/" before the description is a folder
        for word in line.split():
            if not word.endswith("/"):
                break
            folders.append(word.rstrip("/"))
    return folders


def built_programs(root):
    names = set()
    for cmake in root.rglob("CMakeLists.txt"):
        if any(part.startswith("build") or part in NOT_OURS for part in cmake.relative_to(root).parts):
            continue
        for name in re.findall(r"add_executable\(\s*([A-Za-z0-9_.+${}-]+)", cmake.read_text(encoding="utf-8")):
            if not name.startswith(("test_", "bench_", "${")):
                # a name made from a variable is named as its pattern: fuzz_${name} as `fuzz_<name>`
                names.add(re.sub(r"\$\{(\w+)\}", r"<\1>", name))
    return names


def main():
    root = pathlib.Path(sys.argv[1])
    developing = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else root / "docs" / "DEVELOPING.md"
    readme = pathlib.Path(sys.argv[3]) if len(sys.argv) > 3 else root / "README.md"
    guide = developing.read_text(encoding="utf-8")
    both = guide + readme.read_text(encoding="utf-8")
    faults = []
    folders = layout_folders(guide)
    if not folders:
        faults.append(f"{developing}: no layout block under '## Layout'")
        folders = []
    for folder in folders:
        if not (root / folder).is_dir():
            faults.append(f"layout names {folder}/, which does not exist")
    named_tops = {f.split("/")[0] for f in folders}
    for top in sorted(p.name for p in root.iterdir() if p.is_dir()):
        if top.startswith((".", "build")) or top in NOT_OURS:
            continue
        if top not in named_tops:
            faults.append(f"top folder {top}/ is not in the layout")
    for program in sorted(built_programs(root)):
        if not re.search(r"`" + re.escape(program) + r"[` ]", both):
            faults.append(f"program {program} is built but named in neither file")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

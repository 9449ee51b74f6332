#!/bin/sh
# tests/scripts/test_docs.py: a small tree whose guide is true passes; a
# layout naming a missing folder, a top folder left out and a built program
# named nowhere each fail with their own line.
set -eu
SRC=${1:?source dir}
T=$(mktemp -d "${TMPDIR:-/tmp}/testdocs.XXXXXX")
trap 'rm -rf "$T"' EXIT INT TERM
mkdir -p "$T/docs" "$T/lib/a" "$T/tools" "$T/build/x"
printf 'add_executable(tool main.cpp)\nadd_executable(test_tool t.cpp)\n' >"$T/tools/CMakeLists.txt"
printf 'add_executable(ignored main.cpp)\n' >"$T/build/x/CMakeLists.txt"
printf '# R\n\nRun `tool --help`.\n' >"$T/README.md"
good='# D

## Layout

    lib/  lib/a/     libraries
    docs/            documents
    tools/           tools

## Next
'
printf '%s' "$good" >"$T/docs/DEVELOPING.md"
/usr/bin/python3 "$SRC/tests/scripts/test_docs.py" "$T" || { echo "a true guide failed"; exit 1; }

printf '%s' "$good" | sed 's|    lib/  lib/a/ |    lib/  lib/b/ |; /tools\//d' >"$T/docs/DEVELOPING.md"
printf '# R\n' >"$T/README.md"
out=$(/usr/bin/python3 "$SRC/tests/scripts/test_docs.py" "$T") && { echo "a stale guide passed"; exit 1; }
for line in "layout names lib/b/, which does not exist" "top folder tools/ is not in the layout" \
            "program tool is built but named in neither file"; do
  printf '%s\n' "$out" | grep -qxF "$line" || { echo "missing: $line"; printf '%s\n' "$out"; exit 1; }
done
if printf '%s\n' "$out" | grep -q "test_tool\|ignored"; then echo "tests or build outputs reported"; exit 1; fi

#!/bin/sh
# scripts/check-layers: a lower library including a higher one fails, and so
# does a sibling including another along no listed edge, and a cycle among
# the libraries' CMake dependencies; includes that point down, within a
# library or along a listed edge pass.
set -eu
SRC=${1:?source dir}
T=$(mktemp -d "${TMPDIR:-/tmp}/checklayers.XXXXXX")
trap 'rm -rf "$T"' EXIT INT TERM
put() { mkdir -p "$T/$(dirname "$1")"; printf '%s\n' "$2" >"$T/$1"; }

put platform/rtl/A.h '#pragma once'
put framework/B.h '#include "platform/rtl/A.h"'
put framework/ui/C.h '#include "framework/data/D.h"'
put framework/data/D.h '#include "framework/B.h"'
put documents/contract/E.h '#include "framework/ui/C.h"'
put printprog/shell/F.h '#include "documents/contract/E.h"'
put enote/model/G.cpp '#include "documents/contract/E.h"'
put enote/recognition/R.h '#pragma once'
put launcher/L.cpp '#include "enote/recognition/R.h"'
put printprog/shell/P.cpp '#include "enote/model/G.h"'
put editor/app/Q.cpp '#include "enote/recognition/R.h"'
put framework/CMakeLists.txt 'carv_library(framework DEPS platform_rtl)'
put documents/contract/CMakeLists.txt 'carv_library(documents_contract DEPS framework)'
put programs/pressdeck/main.cpp '#include "printprog/shell/F.h"'
put tests/printprog/t.cpp '#include "programs/pressdeck/x.h"'
"$SRC/scripts/check-layers" "$T" >/dev/null || { echo "a clean tree failed"; "$SRC/scripts/check-layers" "$T"; exit 1; }

expect_fault() {  # file, include line, text the report must hold
  put "$1" "$2"
  if out=$("$SRC/scripts/check-layers" "$T"); then echo "not caught: $1 $2"; exit 1; fi
  echo "$out" | grep -qF "$3" || { echo "report lacks '$3':"; echo "$out"; exit 1; }
  rm "$T/$1"
}
expect_fault documents/import/H.cpp '#include "printprog/shell/F.h"' 'documents/import/H.cpp:1: documents includes printprog/shell/F.h'
expect_fault documents/edit/H.h '  #  include "enote/model/G.h"' 'documents includes enote/model/G.h'
expect_fault framework/H.h '#include "framework/ui/C.h"' 'framework includes framework/ui/C.h'
expect_fault platform/db/H.h '#include <framework/B.h>' 'platform includes framework/B.h'
expect_fault textui/H.h '#include "programs/rv/x.h"' 'textui includes programs/rv/x.h'
expect_fault launcher/M.cpp '#include "enote/model/G.h"' 'launcher/M.cpp:1: launcher includes enote/model/G.h (siblings'
expect_fault enote/model/N.h '#include "printprog/shell/F.h"' 'enote includes printprog/shell/F.h (siblings'
expect_fault editor/app/O.h '#include "printprog/shell/F.h"' 'editor includes printprog/shell/F.h (siblings'
expect_fault platform/rtl/CMakeLists.txt 'carv_library(platform_rtl)
target_link_libraries(platform_rtl PUBLIC documents_contract)' 'cycle: documents_contract -> framework -> platform_rtl -> documents_contract'
# a program's own library (its root) is no way back into the libraries
expect_fault programs/pressdeck/CMakeLists.txt 'add_library(pressdeck_root STATIC uQdFactories.cpp)
target_link_libraries(pressdeck_root PUBLIC framework)
target_link_libraries(framework PUBLIC pressdeck_root)' 'cycle: framework -> pressdeck_root -> framework'
echo ok

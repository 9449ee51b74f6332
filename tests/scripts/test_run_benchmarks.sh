#!/bin/sh
# scripts/run-benchmarks runs every benchmark program of a build and nothing
# else: the generated bench_*_autogen folders and plain files are skipped.
set -eu
SRC=${1:?source dir}
T=$(mktemp -d "${TMPDIR:-/tmp}/runbench.XXXXXX")
trap 'rm -rf "$T"' EXIT INT TERM
mkdir -p "$T/bench/bench_a_autogen" "$T/bench/bench_b_autogen"
for n in a b; do
  printf '#!/bin/sh\necho ran-%s "$@"\n' "$n" >"$T/bench/bench_$n"
  chmod +x "$T/bench/bench_$n"
done
printf 'not a program\n' >"$T/bench/bench_notes.txt"
out=$("$SRC/scripts/run-benchmarks" "$T") || { echo "run-benchmarks failed:"; echo "$out"; exit 1; }
echo "$out"
echo "$out" | grep -q '^ran-a ' || { echo "bench_a did not run"; exit 1; }
echo "$out" | grep -q '^ran-b ' || { echo "bench_b did not run"; exit 1; }
if echo "$out" | grep -q 'autogen\|notes'; then echo "a folder or plain file was taken for a benchmark"; exit 1; fi
echo ok

#!/bin/sh
# gsconv writes one PNG per page and prints the progress; a stop right after
# the start of a 40-page file ends with outcome false.
set -eu
gsconv=$1; fixtures=$2
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
cd "$work"
out=$("$gsconv" "$fixtures/three-pages.pdf" out/p/ --png16m --dpi 150)
printf '%s\n' "$out" | grep -qx '1/3 2/3 3/3' || { echo "progress: $out"; exit 1; }
for n in 1 2 3; do
  file_type=$(head -c 8 "out/p/$n.png" | od -An -tx1 | tr -d ' \n')
  [ "$file_type" = 89504e470d0a1a0a ] || { echo "out/p/$n.png is no PNG"; exit 1; }
done
[ ! -e out/p/4.png ] || { echo "a page too many"; exit 1; }
if "$gsconv" "$fixtures/forty-pages.pdf" out/q/ --dpi 20 --stop-after-ms 1 > stop.txt 2>&1; then
  echo "a stopped run succeeded"; cat stop.txt; exit 1
fi
grep -q 'outcome false' stop.txt || { cat stop.txt; exit 1; }
[ "$(ls out/q | wc -l)" -le 2 ] || { echo "too many pages after stop"; ls out/q; exit 1; }
echo ok

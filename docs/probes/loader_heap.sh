#!/usr/bin/env bash
# Where the kernel puts the heap of Wine's loader, and what happens to a launch
# whose heap covers the page Wine maps its shared user data to (0x7ffe0000).
# Run inside a session: scripts/wine-session.sh build/win -- bash docs/probes/loader_heap.sh [ROUNDS]
# Each round starts "cmd /c exit 0" with the loader's heap grown by 64 MB
# (loader_heap.c, preloaded), so that about one start in twenty covers the
# page; the report lists each exit code with Wine's error messages, and how
# many heaps covered the page.
set -uo pipefail
rounds=${1:-300}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
gcc -shared -fPIC -O2 -o "$work/heap.so" "$here/loader_heap.c"
for _ in $(seq 1 "$rounds"); do
    out=$(HEAP_REPORT="$work/heaps" HEAP_GROW=0x4000000 LD_PRELOAD="$work/heap.so" WINEDEBUG=-all,err+all \
          /usr/lib/wine/wine64 cmd /c exit 0 2>&1)
    echo "exit code $? $(echo "$out" | tr '\n' ' ' | cut -c1-120)"
done | sort | uniq -c
covered=0
while IFS='- ' read -r start end _; do
    (( 0x$start <= 0x7ffe0000 && 0x7ffe0000 < 0x$end )) && covered=$((covered + 1))
done <"$work/heaps"
echo "$covered of $(wc -l <"$work/heaps") heaps covered 0x7ffe0000"

#!/usr/bin/env bash
# Runs a Windows program under Wine: CTest's emulator. Inside wine-pool.sh it
# first takes a session that no other program is using and holds it until the
# program ends; elsewhere it runs in the Wine environment it is given.
set -uo pipefail
wine=/usr/lib/wine/wine64
pool=${PELLIX_WINE_POOL:-}
[ -n "$pool" ] || exec "$wine" "$@"

# The lock is held by this script alone: were it inherited, a Wine service
# that the program happens to start would keep the session taken for good.
while :; do
    for dir in "$pool"/session-*; do
        exec {lock}>"$dir/taken"
        if flock -n "$lock"; then
            # shellcheck disable=SC1091
            source "$dir/env"
            # The session's wineserver and desktop can keep a program's output
            # open after it ended (docs/wine.md): a pipe to CTest would then
            # hold the test for minutes, so the output goes through a file.
            out="$dir/out.$$"
            "$wine" "$@" {lock}>&- >"$out" 2>&1 &
            program=$!
            trap 'kill "$program" 2>/dev/null' TERM INT HUP
            wait "$program"
            rc=$?
            # A signal ends the wait early: wait for the program itself.
            while kill -0 "$program" 2>/dev/null; do wait "$program"; rc=$?; done
            cat "$out"
            [ "$rc" = 0 ] || [ -s "$out" ] ||
                echo "wine-run: $1 ended with code $rc before it printed anything (session $dir)" >&2
            rm -f "$out"
            exit "$rc"
        fi
        exec {lock}>&-
    done
    sleep 0.05
done

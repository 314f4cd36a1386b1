#!/usr/bin/env bash
# Runs a command beside N private Wine sessions (see wine-session.sh):
#   scripts/wine-pool.sh BUILD_DIR N -- COMMAND [ARG...]
# The command itself runs outside them; every program it starts through
# scripts/wine-run.sh takes a session no other program is using, so tests
# that read the screen or send real input keep to a display of their own.
# PELLIX_WINE_POOL names the folder that holds the sessions.
set -euo pipefail

usage() { echo "usage: $0 BUILD_DIR N -- COMMAND [ARG...]" >&2; exit 2; }
[ $# -ge 4 ] || usage
build=$(cd "$1" && pwd)
count=$2
shift 2
[ "$1" = "--" ] || usage
shift
[[ "$count" =~ ^[1-9][0-9]*$ ]] || usage
# shellcheck source=scripts/wine-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine-lib.sh"

pool=""
cleanup() {
    local rc=$? dir
    trap - EXIT INT TERM HUP
    wine_stop_child
    if [ -n "$pool" ]; then
        for dir in "$pool"/session-*; do wine_session_stop "$dir" & done
        wait
        rm -rf "$pool"
    fi
    exit "$rc"
}
wine_traps cleanup

wine_template "$build"
pool=$(mktemp -d "$build/wine-pool.XXXXXX")
pids=()
for i in $(seq 1 "$count"); do
    mkdir "$pool/session-$i"
    wine_session_start "$build" "$pool/session-$i" &
    pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || { echo "wine-pool: a session did not start" >&2; exit 1; }; done
export PELLIX_WINE_POOL="$pool"

wine_run "$@"

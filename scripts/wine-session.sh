#!/usr/bin/env bash
# Runs a command inside a private, self-cleaning Wine session:
#   scripts/wine-session.sh BUILD_DIR -- COMMAND [ARG...]
# Xvfb on a display of its own, a copy of the Wine prefix that is built once
# per build folder, a persistent wineserver, Wine's background programs
# started before the command. Everything is stopped and removed on exit,
# also on Ctrl-C or a kill.
#   Inside, DISPLAY, WINEPREFIX and PELLIX_SESSION_DIR are set; a screenshot
#   is `/usr/bin/import -window root shot.png`.
set -euo pipefail

usage() { echo "usage: $0 BUILD_DIR -- COMMAND [ARG...]" >&2; exit 2; }
[ $# -ge 3 ] || usage
build=$(cd "$1" && pwd)
shift
[ "$1" = "--" ] || usage
shift
# shellcheck source=scripts/wine-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine-lib.sh"

run_dir=""
cleanup() {
    local rc=$?
    trap - EXIT INT TERM HUP
    wine_stop_child
    [ -n "$run_dir" ] && wine_session_stop "$run_dir"
    exit "$rc"
}
wine_traps cleanup

wine_template "$build"
run_dir=$(mktemp -d "$build/wine-run.XXXXXX")
wine_session_start "$build" "$run_dir"
# shellcheck disable=SC1091
source "$run_dir/env"

wine_run "$@"

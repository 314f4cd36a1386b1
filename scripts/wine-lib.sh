# Private Wine sessions: sourced by wine-session.sh and wine-pool.sh.
# A session is a folder holding a copy of the build folder's Wine prefix, an
# Xvfb display of its own, a persistent wineserver and Wine's background
# programs; "env" in it holds what a program needs to run there.

export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}mscoree,mshtml=;winemenubuilder.exe=d"
wine=/usr/lib/wine/wine64

# The prefix every session copies, built once per build folder; builders of
# one folder are serialised.
wine_template() {
    local build=$1 template="$1/wine-prefix"
    (
        exec 9>"$build/wine-prefix.lock"
        flock 9
        [ -f "$template/.pellix-ready" ] && exit 0
        echo "== wine-session: building the Wine prefix (once per build folder)" >&2
        rm -rf "$template" "$template.tmp"
        export WINEPREFIX="$template.tmp"
        mkdir -p "$WINEPREFIX"
        # Wine looks for programs in the current folder first.
        cd "$WINEPREFIX"
        # Kept alive between the steps, gone 3 s after the last one, so that
        # "wineserver -w" returns once the registry is saved.
        wineserver -p3
        "$wine" wineboot --init >"$build/wine-prefix.log" 2>&1
        # Without a window manager: no 2 s wait on every DestroyWindow, and
        # Wine draws the non-client areas itself.
        "$wine" 'C:\windows\system32\reg.exe' add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >>"$build/wine-prefix.log" 2>&1
        "$wine" 'C:\windows\system32\reg.exe' add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >>"$build/wine-prefix.log" 2>&1
        timeout 60 wineserver -w
        touch "$template.tmp/.pellix-ready"
        mv "$template.tmp" "$template"
    ) || { echo "wine-session: could not build the Wine prefix (see $build/wine-prefix.log)" >&2; return 1; }
}

# Starts a session in the empty folder DIR from BUILD's prefix.
wine_session_start() {
    local build=$1 dir=$2 display
    cp -a "$build/wine-prefix" "$dir/prefix"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
    echo $! >"$dir/xvfb.pid"
    for _ in $(seq 1 200); do
        [ -s "$dir/display" ] && break
        kill -0 "$(cat "$dir/xvfb.pid")" 2>/dev/null || { echo "wine-session: Xvfb did not start" >&2; cat "$dir/xvfb.log" >&2; return 1; }
        sleep 0.05
    done
    [ -s "$dir/display" ] || { echo "wine-session: Xvfb gave no display number" >&2; return 1; }
    display=":$(head -n 1 "$dir/display")"
    printf 'export DISPLAY=%q WINEPREFIX=%q PELLIX_SESSION_DIR=%q\n' "$display" "$dir/prefix" "$dir" >"$dir/env"
    (
        # shellcheck disable=SC1091
        source "$dir/env"
        wineserver -p
        # Background programs (services, explorer) must not inherit anyone's
        # output pipes: start them now, talking to a log, from a folder that
        # holds no programs of its own.
        cd "$dir"
        # Should it fail, the services start with the session's first program.
        "$wine" wineboot >"$dir/wine-background.log" 2>&1 </dev/null ||
            echo "wine-session: wineboot ended with code $? in $dir" >&2
        "$wine" 'C:\windows\system32\rundll32.exe' >>"$dir/wine-background.log" 2>&1 </dev/null || true
    )
}

# Stops whatever of the session in DIR runs and removes the folder.
wine_session_stop() {
    local dir=$1
    [ -d "$dir" ] || return 0
    if [ -d "$dir/prefix" ]; then
        WINEPREFIX="$dir/prefix" wineserver -k 2>/dev/null || true
        WINEPREFIX="$dir/prefix" timeout 20 wineserver -w 2>/dev/null || true
    fi
    if [ -s "$dir/xvfb.pid" ]; then
        local pid
        pid=$(cat "$dir/xvfb.pid")
        kill "$pid" 2>/dev/null || true
        # Not our child when started in a subshell: wait for it to be gone.
        for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
    fi
    rm -rf "$dir"
}

# The command of a session script runs in a process group of its own, which
# the script's clean-up ends.
wine_child=""
wine_run() {
    local rc
    set +e
    setsid "$@" &
    wine_child=$!
    wait "$wine_child"
    rc=$?
    wine_child=""
    set -e
    return "$rc"
}

wine_stop_child() {
    [ -n "$wine_child" ] || return 0
    kill -- "-$wine_child" 2>/dev/null || kill "$wine_child" 2>/dev/null || true
}

# Clean-up by the function named, also on Ctrl-C or a kill.
wine_traps() {
    trap "$1" EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    trap 'exit 129' HUP
}

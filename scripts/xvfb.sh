# Sourced by the scripts and tests that show the game: starts a private Xvfb server.

# vz_start_xvfb [first display number]: starts Xvfb on the first free display from that
# number on (95 by default), exports DISPLAY and sets vz_xvfb_pid. Another run of the
# tests may hold a display already, so a taken one is skipped, not fought over.
vz_start_xvfb() {
    local first=${1:-95} n i lock
    for ((n = first; n < first + 20; n++)); do
        lock=/tmp/.X$n-lock
        [ -e "$lock" ] && continue
        # The server goes with the script that started it, even one killed outright.
        # -noreset: by default the server resets when its last client leaves (the check
        # below is one), and drops a client that connects during that reset.
        setpriv --pdeathsig TERM -- Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
        vz_xvfb_pid=$!
        for ((i = 0; i < 100; i++)); do
            kill -0 "$vz_xvfb_pid" 2>/dev/null || break
            # The lock names the server that won the display; it must be ours.
            if [ "$({ tr -d ' \n' <"$lock"; } 2>/dev/null)" = "$vz_xvfb_pid" ] &&
                DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1; then
                export DISPLAY=":$n"
                return 0
            fi
            sleep 0.1
        done
        kill "$vz_xvfb_pid" 2>/dev/null || true
        wait "$vz_xvfb_pid" 2>/dev/null || true
    done
    echo "xvfb: no free display from :$first on" >&2
    return 1
}

vz_stop_xvfb() {
    if [ -n "${vz_xvfb_pid:-}" ]; then
        kill "$vz_xvfb_pid" 2>/dev/null || true
        wait "$vz_xvfb_pid" 2>/dev/null || true
        vz_xvfb_pid=
    fi
    return 0
}

# vz_wait_window title [seconds]: prints the id of the first visible window of that exact
# title once it is mapped; fails after the given time (30 s by default). It asks again and
# again: a wait with --sync once failed in under 5 s of its 10 with the window on screen,
# as a menu closed and a dialog opened on a busy machine.
vz_wait_window() {
    local fin=$((SECONDS + ${2:-30})) id
    while :; do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        [ "$SECONDS" -ge "$fin" ] && return 1
        sleep 0.1
    done
}

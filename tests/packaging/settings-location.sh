#!/usr/bin/env bash
# Where the game keeps Voriko.ini: beside a portable copy, in the per-user folder once installed.
#
# Usage: settings-location.sh <build dir> <source dir>
#
# The game reads its settings file once at start-up and paints the board in the stored
# background colour (Fond), so the colour on screen tells which file it read. Each case
# puts a Voriko.ini with one colour in the per-user folder and one with another colour
# beside the executable, starts the game under Xvfb and counts the board's pixels.
#
# An installed program's folder belongs to root and cannot be written by the player. The
# tests run as root, who can write anywhere, so as root the game runs as the unprivileged
# user nobody (setpriv); as anyone else the installed bin folder is made read-only.
set -euo pipefail
build=$(realpath "$1")
source_dir=$(realpath "$2")
source "$source_dir/scripts/xvfb.sh"

for tool in Xvfb xdotool import convert; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool missing"; exit 77; }
done

tmp=$(mktemp -d)
game_pid=
cleanup() {
    # Every step runs, whatever the one before returned (a killed game's status included).
    set +e
    if [ -n "$game_pid" ]; then
        kill "$game_pid" 2>/dev/null
        wait "$game_pid" 2>/dev/null
    fi
    vz_stop_xvfb
    chmod -R u+w "$tmp" 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT
chmod 755 "$tmp"

cmake --install "$build" --prefix "$tmp/root/usr" >/dev/null
installed=$tmp/root/usr/bin/voriko-zentap
[ -x "$installed" ] || { echo "FAIL: $installed not installed"; exit 1; }

# The game goes with this script, even one killed outright.
command -v setpriv >/dev/null || { echo "SKIP: setpriv missing"; exit 77; }
if [ "$(id -u)" -eq 0 ]; then
    player=65534
    run_as=(setpriv --reuid="$player" --regid="$player" --clear-groups --pdeathsig TERM --)
else
    player=$(id -u)
    run_as=(setpriv --pdeathsig TERM --)
fi

# The two colours, as the settings store writes them (0x00BBGGRR, decimal), and as the
# screen shows them.
fond_user=$((0x123456)) rgb_user='#563412'
fond_beside=$((0x654321)) rgb_beside='#214365'

write_ini() { # file fond
    mkdir -p "$(dirname "$1")"
    printf 'Cumul=0\r\nNparties=0\r\nBest=0\r\nFigure=\r\nFond=%s\r\n' "$2" >"$1"
}

# A fresh home for the player of each case.
new_home() { # name
    local home=$tmp/$1
    mkdir -p "$home/run"
    chmod 700 "$home/run"
    [ "$(id -u)" -eq 0 ] && chown -R "$player:$player" "$home"
    echo "$home"
}

start_game() { # executable home xdg-config-home-or-empty
    local env=(env -i "PATH=/usr/bin:/bin" "DISPLAY=$DISPLAY" "HOME=$2" "XDG_RUNTIME_DIR=$2/run"
        "LANG=C.UTF-8" "QT_QPA_PLATFORM=xcb")
    [ -n "$3" ] && env+=("XDG_CONFIG_HOME=$3")
    "${run_as[@]}" "${env[@]}" "$1" >"$tmp/game.log" 2>&1 &
    game_pid=$!
    if ! vz_wait_window "Voriko Zentap" 30 >/dev/null; then
        echo "FAIL: no game window within 30 s"; cat "$tmp/game.log"; return 1
    fi
}

stop_game() {
    kill "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
    game_pid=
}

pixels_of() { # image colour
    convert "$1" -alpha off -fill black +opaque "$2" -fill white -opaque "$2" \
        -format '%[fx:round(mean*w*h)]' info:
}

# Waits for the board to show the colour wanted; fails if the other one fills it. The
# board's background is some 400 000 pixels; a few stray pixels of either colour may
# come from the edges of the figures, where their colours blend.
expect_board() { # wanted other
    local i shot=$tmp/shot.png wanted=0 other=0
    for ((i = 0; i < 50; i++)); do
        import -window root "$shot"
        wanted=$(pixels_of "$shot" "$1")
        other=$(pixels_of "$shot" "$2")
        [ "$other" -ge 10000 ] && break
        [ "$wanted" -ge 10000 ] && [ "$other" -lt 1000 ] && return 0
        sleep 0.2
    done
    echo "FAIL: board shows $wanted pixels of $1 (wanted) and $other of $2"
    cp "$shot" "$build/packaging-settings-location-failure.png"
    return 1
}

# Saves as a player does: a right press on the board's background (found by its colour)
# opens the figures menu, its second item the colour dialog, whose OK takes white. The
# dialog's French title shows that Qt's own texts are translated in the real program.
save_white() { # board colour, settings file that must receive the save
    local shot=$tmp/shot.png box x y i dialog windows
    import -window root "$shot"
    box=$(convert "$shot" -alpha off -fill black +opaque "$1" -fill white -opaque "$1" -format '%@' info:)
    [[ $box =~ ^[0-9]+x[0-9]+\+([0-9]+)\+([0-9]+)$ ]] || { echo "FAIL: no board of $1 ($box)"; return 1; }
    x=$((BASH_REMATCH[1] + 3)) y=$((BASH_REMATCH[2] + 3))
    windows=$(xdotool search --onlyvisible --classname '^voriko-zentap$' | wc -l)
    xdotool mousemove "$x" "$y" click 3
    for ((i = 0; i < 50; i++)); do
        [ "$(xdotool search --onlyvisible --classname '^voriko-zentap$' | wc -l)" -gt "$windows" ] && break
        sleep 0.1
    done
    xdotool key Down Down Return
    if ! dialog=$(vz_wait_window "Sélectionner une couleur" 10); then
        echo "FAIL: no colour dialog titled in French"
        xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null
        return 1
    fi
    xdotool windowfocus --sync "$dialog" key Return
    for ((i = 0; i < 50; i++)); do
        grep -q "^Fond=$((0xFFFFFF))"$'\r'"\$" "$2" 2>/dev/null && grep -q '^Perso5=' "$2" && return 0
        sleep 0.1
    done
    echo "FAIL: the save did not reach $2"
    return 1
}

vz_start_xvfb 95
failures=0
check() { # description, then the command
    local what=$1
    shift
    if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
    stop_game
}

# The installed program's folder: root's, read-only for the player. A Voriko.ini left
# there (readable) must not be the one used.
write_ini "$tmp/root/usr/bin/Voriko.ini" "$fond_beside"
[ "$(id -u)" -eq 0 ] || chmod a-w "$tmp/root/usr/bin"
before=$(ls -A "$tmp/root/usr/bin")

installed_xdg() {
    local home
    home=$(new_home installed-xdg)
    write_ini "$home/config/voriko-zentap/Voriko.ini" "$fond_user"
    [ "$(id -u)" -eq 0 ] && chown -R "$player:$player" "$home"
    start_game "$installed" "$home" "$home/config" && expect_board "$rgb_user" "$rgb_beside" &&
        save_white "$rgb_user" "$home/config/voriko-zentap/Voriko.ini"
}
check "installed, XDG_CONFIG_HOME set: settings read from and saved to \$XDG_CONFIG_HOME/voriko-zentap" installed_xdg

installed_home() {
    local home
    home=$(new_home installed-home)
    write_ini "$home/.config/voriko-zentap/Voriko.ini" "$fond_user"
    [ "$(id -u)" -eq 0 ] && chown -R "$player:$player" "$home"
    start_game "$installed" "$home" "" && expect_board "$rgb_user" "$rgb_beside"
}
check "installed, XDG_CONFIG_HOME unset: settings from ~/.config/voriko-zentap" installed_home

# A first start: the per-user folder is made, private, so the first save has a place.
installed_first() {
    local home mode
    home=$(new_home installed-first)
    start_game "$installed" "$home" "" || return 1
    [ -d "$home/.config/voriko-zentap" ] || { echo "FAIL: ~/.config/voriko-zentap not made"; return 1; }
    mode=$(stat -c %a "$home/.config/voriko-zentap")
    [ "$mode" = 700 ] || { echo "FAIL: ~/.config/voriko-zentap has mode $mode"; return 1; }
}
check "installed, first start: the per-user folder is created" installed_first

# Nothing was written beside the installed program: no settings, no probe left over.
installed_untouched() {
    local after
    after=$(ls -A "$tmp/root/usr/bin")
    [ "$before" = "$after" ] || { echo "FAIL: bin folder changed: $after"; return 1; }
    grep -q "Fond=$fond_beside" "$tmp/root/usr/bin/Voriko.ini"
}
check "installed program's folder left as it was" installed_untouched

# A portable copy in a folder the player can write keeps its settings beside itself,
# even when a per-user file exists.
portable() {
    local home copy=$tmp/portable
    home=$(new_home portable)
    mkdir -p "$copy"
    cp "$installed" "$copy/"
    write_ini "$copy/Voriko.ini" "$fond_beside"
    write_ini "$home/config/voriko-zentap/Voriko.ini" "$fond_user"
    [ "$(id -u)" -eq 0 ] && chown -R "$player:$player" "$copy" "$home"
    start_game "$copy/voriko-zentap" "$home" "$home/config" && expect_board "$rgb_beside" "$rgb_user" &&
        save_white "$rgb_beside" "$copy/Voriko.ini" || return 1
    grep -q "^Fond=$fond_user"$'\r'"\$" "$home/config/voriko-zentap/Voriko.ini" ||
        { echo "FAIL: the per-user file changed"; return 1; }
}
check "portable copy in a writable folder: settings read from and saved beside it" portable

[ "$failures" -eq 0 ]

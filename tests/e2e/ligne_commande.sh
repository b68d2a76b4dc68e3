#!/usr/bin/env bash
# The real program's command line: a bad option prints a French error on stderr and ends
# with status 2 before anything else, so the settings file is neither read nor written.
#
# Usage: ligne_commande.sh <program>
#
# Each case runs two portable copies of the program (the settings file beside it): one
# with a Voriko.ini that must stay byte for byte as it was, one without, where none may
# appear; the per-user folder must not appear either. strace watches every file access,
# so a read of Voriko.ini fails the test too.
set -euo pipefail
programme=$(realpath "$1")
command -v strace >/dev/null || { echo "SKIP: strace missing"; exit 77; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/avec" "$tmp/sans"
cp "$programme" "$tmp/avec/voriko-zentap"
cp "$programme" "$tmp/sans/voriko-zentap"
printf 'Cumul=120\r\nNparties=3\r\nBest=60\r\nFigure=2\r\nFond=255\r\n' >"$tmp/reference.ini"
cp -p "$tmp/reference.ini" "$tmp/avec/Voriko.ini"
touch -d '2020-01-01 00:00:00' "$tmp/avec/Voriko.ini"
date_ini=$(stat -c %Y "$tmp/avec/Voriko.ini")

export XDG_CONFIG_HOME="$tmp/config" HOME="$tmp/home" QT_QPA_PLATFORM=offscreen LANG=C.UTF-8
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# run <expected status> <text expected on stdout or stderr> <args...>
run() {
    local attendu=$1 texte=$2 dossier status
    shift 2
    for dossier in avec sans; do
        set +e
        # A program that did not stop at the option would open its window: the timeout ends it.
        # LeakSanitizer cannot run under ptrace; the sanitizer build's leaks are checked by
        # every other test.
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" timeout 20 strace -f -qq -e trace=%file -o "$tmp/trace" \
            "$tmp/$dossier/voriko-zentap" "$@" >"$tmp/out" 2>"$tmp/err" </dev/null
        status=$?
        set -e
        [ "$status" -eq "$attendu" ] || fail "$dossier $*: status $status, expected $attendu"
        if [ "$attendu" -eq 0 ]; then
            grep -qF -- "$texte" "$tmp/out" || fail "$dossier $*: stdout lacks '$texte': $(cat "$tmp/out")"
            [ ! -s "$tmp/err" ] || fail "$dossier $*: stderr not empty: $(cat "$tmp/err")"
        else
            grep -qF -- "$texte" "$tmp/err" || fail "$dossier $*: stderr lacks '$texte': $(cat "$tmp/err")"
            [ ! -s "$tmp/out" ] || fail "$dossier $*: stdout not empty: $(cat "$tmp/out")"
        fi
        if grep -E 'Voriko\.ini|voriko-zentap/' "$tmp/trace" | grep -v execve >/dev/null; then
            fail "$dossier $*: the settings file was looked at: $(grep -E 'Voriko\.ini|voriko-zentap/' "$tmp/trace" | grep -v execve | head -3)"
        fi
    done
    cmp -s "$tmp/reference.ini" "$tmp/avec/Voriko.ini" || fail "$*: Voriko.ini changed"
    [ "$(stat -c %Y "$tmp/avec/Voriko.ini")" = "$date_ini" ] || fail "$*: Voriko.ini rewritten"
    [ ! -e "$tmp/sans/Voriko.ini" ] || fail "$*: Voriko.ini created"
    [ ! -e "$tmp/config" ] || fail "$*: per-user folder created"
}

bad="n'est pas un numéro de donne"
run 2 "« abc » $bad" --donne abc
run 2 "« 0 » $bad" --donne 0
run 2 "« 4294967296 » $bad" --donne 4294967296
run 2 "« 1 234 » $bad" --donne "1 234"
run 2 "« -7 » $bad" --donne=-7
run 2 "l'option --donne attend un numéro de donne" --donne
run 2 "option inconnue « --donnes »" --donnes 12
run 2 "argument inattendu « 12 »" 12
run 2 "Essayez « voriko-zentap --help »" --donne x
# Help and version say their piece on stdout and touch nothing either.
run 0 "--donne N" --help
# The keys of every window, the deal of the day's and the history's among them.
run 0 "F7              donne du jour" --help
run 0 "Ctrl+H          Mes parties" -h
run 0 "voriko-zentap 1." --version

[ "$failures" -eq 0 ]

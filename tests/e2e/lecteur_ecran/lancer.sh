#!/bin/sh
# lancer.sh TEST.py PROGRAM: runs one screen-reader test in a session of its own: a
# scratch home and XDG folders, settings kept in memory, a private D-Bus session bus (and
# the accessibility bus it starts on demand), all gone when the test ends.
set -u
sauter() {
    echo "SKIP: $1 is not installed (scripts/deps.sh installs it)"
    exit 77
}
for outil in dbus-run-session dbus-daemon Xvfb xdotool; do
    command -v "$outil" >/dev/null 2>&1 || sauter "$outil"
done
[ -f /usr/share/dbus-1/services/org.a11y.Bus.service ] || sauter at-spi2-core
# Debian's own Python: another installation earlier on the PATH lacks pyatspi.
[ -x /usr/bin/python3 ] || sauter /usr/bin/python3

dossier=$(mktemp -d "${TMPDIR:-/tmp}/vz-lecteur.XXXXXX") || exit 1
# VZ_GARDER=1 keeps the folder, logs included, to look into a failure.
trap '[ -n "${VZ_GARDER:-}" ] && echo "kept: $dossier" >&2 || rm -rf "$dossier"' EXIT
export HOME="$dossier/maison" XDG_RUNTIME_DIR="$dossier/run" XDG_CONFIG_HOME="$dossier/config"
export XDG_DATA_HOME="$dossier/data" XDG_CACHE_HOME="$dossier/cache"
# The accessibility bus launcher reads GSettings; in memory it starts no dconf service
# and writes nothing to the user's settings.
export GSETTINGS_BACKEND=memory
# The scripts are read from the source tree: no byte-code caches there.
export PYTHONDONTWRITEBYTECODE=1
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS SESSION_MANAGER
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"

dbus-run-session -- /usr/bin/python3 "$@"
statut=$?

# Whatever the session's bus started (the accessibility bus, its registry) goes with it;
# wait for the last of them, so that no test leaves a process behind. They are known by
# the scratch folder in their environment, which the tools of this loop must not carry.
marque="XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR"
unset HOME XDG_RUNTIME_DIR XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME
for _ in $(seq 50); do
    restants=$(grep -lszxF "$marque" /proc/[0-9]*/environ | cut -d/ -f3)
    [ -z "$restants" ] && exit "$statut"
    sleep 0.1
done
echo "processes left behind by the test, stopped now:" >&2
for pid in $restants; do
    echo "  $pid $(tr '\0' ' ' </proc/"$pid"/cmdline 2>/dev/null)" >&2
    kill "$pid" 2>/dev/null
done
exit 1

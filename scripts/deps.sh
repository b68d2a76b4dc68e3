# Sourced by the scripts: installs the Debian packages they need.

# What building and running the game takes: compiler and build tools, Qt, the fonts,
# the desktop's opener for the rating link.
vz_packages_game=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-svg-dev libqt6svg6 qt6-translations-l10n libxcb1-dev
    # The history of games.
    libsqlite3-dev
    fonts-liberation2 fonts-dancingscript
    xdg-utils
)

# What the tests, the benchmarks, the fuzzing and the package checks take besides:
# test frameworks, a private X server with a window manager and the tools that drive and
# photograph it, a Wayland compositor with XWayland and Qt's Wayland plugin, valgrind,
# clang and the Debian packaging tools.
vz_packages_test=(
    libgtest-dev libbenchmark-dev
    # The store's tests open the database with the command-line shell too.
    sqlite3
    xvfb xauth xdotool x11-utils imagemagick openbox
    weston xwayland qt6-wayland
    dpkg-dev lintian desktop-file-utils appstream
    valgrind
    # strace: the command-line test checks that a bad option never opens the settings file.
    strace
    clang libclang-rt-14-dev
    # The screen-reader tests: the accessibility bus, its Python client, Orca and its
    # speech server (Orca's own dependencies bring the rest); dbus-daemon runs the private
    # buses, procps gives pgrep (Orca and the tests look for another Orca with it).
    orca speech-dispatcher python3-speechd python3-pyatspi gir1.2-atspi-2.0 at-spi2-core dbus-daemon procps
)

# vz_install_missing [package...]: installs what the game needs and the packages given,
# those that are missing, through apt.
vz_install_missing() {
    local missing=() pkg
    for pkg in "${vz_packages_game[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# vz_install_missing_for_tests: the game's packages and the test tools.
vz_install_missing_for_tests() {
    vz_install_missing "${vz_packages_test[@]}"
}

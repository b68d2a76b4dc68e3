# Sourced by the scripts: installs the Debian packages the build, the tests and the game need.
vz_packages=(
    build-essential cmake ninja-build pkg-config
    libgtest-dev libbenchmark-dev
    qt6-base-dev qt6-svg-dev libqt6svg6 qt6-translations-l10n
    fonts-liberation2 fonts-dancingscript
    xvfb xauth xdotool imagemagick
    xdg-utils
    dpkg-dev lintian desktop-file-utils appstream
    valgrind libxcb1-dev
    clang libclang-rt-14-dev
    # The screen-reader tests: the accessibility bus, its Python client, Orca and its
    # speech server (Orca's own dependencies bring the rest); dbus-daemon runs the private
    # buses, procps gives pgrep (Orca and the tests look for another Orca with it).
    orca speech-dispatcher python3-speechd python3-pyatspi gir1.2-atspi-2.0 at-spi2-core dbus-daemon procps
)

vz_install_missing() {
    local missing=() pkg
    for pkg in "${vz_packages[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

#!/usr/bin/env bash
# Installs the package with apt and starts the game, on CI machines only (it changes the system).
#
# Usage: apt-install.sh <source dir> <folder holding the package>
set -euo pipefail
if [ "${CI:-}" != true ] || [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: installs system-wide; runs only as root with CI=true"
    exit 77
fi
debs=("$2"/voriko-zentap_*.deb)
exec "$1/scripts/check-package" "${debs[0]}"

#!/usr/bin/env bash
# What `cmake --install` lays down: program, menu entry, catalogue entry, icons; validators pass.
#
# Usage: installed-files.sh <build dir>
set -euo pipefail
build=$(realpath "$1")
id=io.github.vorikozentap.VorikoZentap

for tool in desktop-file-validate appstreamcli identify readelf; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool missing"; exit 77; }
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cmake --install "$build" --prefix "$tmp/usr" >/dev/null
usr=$tmp/usr
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for file in bin/voriko-zentap share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
    share/icons/hicolor/scalable/apps/$id.svg share/man/man6/voriko-zentap.6.gz \
    share/doc/voriko-zentap/copyright share/doc/voriko-zentap/changelog.gz; do
    [ -f "$usr/$file" ] || fail "$file not installed"
done
[ -x "$usr/bin/voriko-zentap" ] || fail "bin/voriko-zentap not executable"
# The package's place for the program is /usr/games, for the package alone.
[ ! -e "$usr/games" ] || fail "games/ installed outside the package"

# Each PNG drawn at its own size, not one picture copied six times.
for size in 16 32 48 64 128 256; do
    png=$usr/share/icons/hicolor/${size}x${size}/apps/$id.png
    if [ -f "$png" ]; then
        got=$(identify -format '%wx%h' "$png")
        [ "$got" = "${size}x${size}" ] || fail "$png is $got"
    else
        fail "${size}x${size} icon not installed"
    fi
done

# An installed program finds Qt where the system keeps it, never through its own paths.
if readelf -d "$usr/bin/voriko-zentap" | grep -E 'RPATH|RUNPATH' >/dev/null; then
    fail "installed program carries a library search path"
fi

desktop-file-validate "$usr/share/applications/$id.desktop" || fail "desktop-file-validate"
grep -qx "Icon=$id" "$usr/share/applications/$id.desktop" || fail "desktop entry names another icon"
grep -qx "Exec=voriko-zentap" "$usr/share/applications/$id.desktop" || fail "desktop entry starts another program"
# validate-tree checks the metainfo together with the desktop entry and icons it names.
appstreamcli validate-tree --no-net "$tmp" || fail "appstreamcli validate-tree"
appstreamcli validate --no-net "$usr/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"

[ "$failures" -eq 0 ]

#!/usr/bin/env bash
# Builds the Debian package from the build tree; lintian finds no error, its files validate.
#
# Usage: deb.sh <build dir> <output folder>
set -euo pipefail
build=$(realpath "$1")
out=$2
id=io.github.vorikozentap.VorikoZentap

for tool in cpack dpkg-deb dpkg-shlibdeps readelf lintian desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool missing"; exit 77; }
done

rm -rf "$out"
mkdir -p "$out"
out=$(realpath "$out")
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 ||
    { cat "$out/cpack.log"; exit 1; }
debs=("$out"/voriko-zentap_*.deb)
deb=${debs[0]}
[ -f "$deb" ] || { echo "FAIL: no package built"; cat "$out/cpack.log"; exit 1; }
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

dpkg-deb --info "$deb"
fields=$(dpkg-deb --field "$deb" Package Version Section Depends Recommends)
grep -qx 'Package: voriko-zentap' <<<"$fields" || fail "package name"
grep -qx 'Version: 1.2.6' <<<"$fields" || fail "version"
grep -qx 'Section: games' <<<"$fields" || fail "section"
depends=$(sed -n 's/^Depends: //p' <<<"$fields")
# Computed from the linked libraries, plus what is only loaded at run time.
for needed in libqt6widgets6 libqt6core6 libqt6svg6 libc6 fonts-liberation2 fonts-dancingscript; do
    [[ ", $depends," == *", $needed"[,\ ]* ]] || fail "Depends lacks $needed: $depends"
done

root=$out/root
dpkg-deb --extract "$deb" "$root"
program=$root/usr/games/voriko-zentap
[ -x "$program" ] || fail "usr/games/voriko-zentap missing"
[ ! -e "$root/usr/bin" ] || fail "usr/bin in a games package"
if [ -x "$program" ] && readelf -S "$program" | grep '\.symtab' >/dev/null; then fail "program not stripped"; fi
desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree"

# Errors fail the test; warnings are shown for whoever reads the log.
lintian --info "$deb" 2>&1 | grep -v 'running with root privileges' | tee "$out/lintian.log" || true
if grep -q '^E: ' "$out/lintian.log"; then fail "lintian reports errors"; fi

[ "$failures" -eq 0 ]

#!/usr/bin/env bash
# Builds the Debian package from a release build and checks it as a distribution would: lintian
# with no error or warning, the desktop entry, the AppStream data, a copyright paragraph for every
# bundled face and image, the changelog and manual page against the game, its dependencies against
# apt. Then starts the game it holds, offscreen and on a headless Weston, to its first frame.
#
# Outside CI this changes nothing outside its own release build and a temporary folder: the
# package is unpacked and the game started from there. In CI (CI=true) it is installed with
# apt-get, checked in place, and removed again unless it was installed before.
set -euo pipefail
source_dir=$1
# A release build of the test's own, configured as the release preset is: the one ./run makes
# and starts is left alone.
work=$2
id=app.tovarin.Tovarin

fail() { echo "FAIL: $*"; exit 1; }

in_ci=false
[[ ${CI:-} == true ]] && in_ci=true
sudo=()
if $in_ci && [[ $(id -u) -ne 0 ]]; then
    if sudo -n true 2>/dev/null; then sudo=(sudo -n); else
        echo "Installing the package in CI needs root or password-less sudo; skipped."
        exit 77
    fi
fi

(cd "$source_dir" && cmake --preset release -B "$work" >/dev/null && cmake --build "$work")
rm -f "$work"/tovarin_*.deb
(cd "$work" && cpack -G DEB >/dev/null)
deb=$(ls "$work"/tovarin_*.deb)
version=$(dpkg-deb -f "$deb" Version)
echo "Built $deb"

tmp=$(mktemp -d)
weston_pid=
installed_before=$(dpkg-query -W -f='${Status}' tovarin 2>/dev/null || true)
cleanup() {
    if [[ -n $weston_pid ]]; then
        kill "$weston_pid" 2>/dev/null || true
        wait "$weston_pid" 2>/dev/null || true
    fi
    if $in_ci && [[ $installed_before != "install ok installed" ]]; then
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get remove -y -qq tovarin >/dev/null 2>&1 || true
    fi
    rm -rf "$tmp"
}
trap cleanup EXIT

# What a distribution's checker says. Its notes on running as root are not about the package.
lintian --fail-on error,warning "$deb" 2> >(grep -v 'root privileges' >&2) ||
    fail "lintian has errors or warnings"
echo "lintian: no error, no warning."
description=$(dpkg-deb -f "$deb" Description)
if grep -qE ';|&[a-z]+;' <<<"$description"; then
    fail "the description reads as a list or holds entities: $description"
fi

root=$tmp/root
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop file"
# The app id's capitals are the one remark accepted: the id is the store's and cannot change.
metainfo=$root/usr/share/metainfo/$id.metainfo.xml
remarks=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1) || fail "metainfo: $remarks"
if grep -E '^[EWIP]: ' <<<"$remarks" | grep -v 'cid-contains-uppercase-letter'; then
    fail "appstreamcli has remarks on the metainfo"
fi
grep -q '<project_license>MIT</project_license>' "$metainfo" || fail "metainfo: not MIT"
[[ -f $root/usr/share/icons/hicolor/scalable/apps/$id.svg ]] || fail "scalable icon"
for size in 16 24 32 48 64 128 256 512; do
    icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png
    [[ -f $icon ]] || fail "no ${size}px icon"
    file "$icon" | grep -q "$size x $size" || fail "$icon is not $size px"
done
python3 "$(dirname "$0")/licences.py" "$root" || fail "the copyright file"

# The changelog and the AppStream data name the version the package is.
zcat "$root/usr/share/doc/tovarin/changelog.gz" | head -1 | grep -q "^tovarin ($version) " ||
    fail "the changelog's newest entry is not $version"
grep -q "<release version=\"$version\"" "$metainfo" || fail "no AppStream release $version"

# Where the game runs from: the unpacked package, or in CI the installed one.
game=$root/usr/games/tovarin
if $in_ci; then
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "$deb" >"$tmp/apt.log" 2>&1 || fail "apt-get install: $(cat "$tmp/apt.log")"
    game=/usr/games/tovarin
    for file in "$game" /usr/share/man/man6/tovarin.6.gz /usr/share/doc/tovarin/copyright \
        "/usr/share/applications/$id.desktop" "/usr/share/metainfo/$id.metainfo.xml"; do
        [[ -f $file ]] || fail "not installed: $file"
    done
    echo "Installed with apt-get."
else
    # Its dependencies resolve on this system, without installing anything (nor writing apt's
    # caches).
    apt-get install --simulate -qq --no-install-recommends -o Dir::Cache::pkgcache= \
        -o Dir::Cache::srcpkgcache= "$deb" >"$tmp/apt.log" 2>&1 ||
        fail "apt cannot install the package: $(cat "$tmp/apt.log")"
    echo "apt can install the package and what it depends on."
fi
[[ -x $game ]] || fail "no executable $game"

# As a command-line program: it answers without any display, and rejects what it does not know.
no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$tmp")
[[ $("${no_display[@]}" "$game" --version) == "tovarin $version" ]] || fail "--version"
# Qt's own options beside it are taken as Qt's, even one naming a display that is not there.
[[ $("${no_display[@]}" "$game" -platform xcb -reverse -v) == "tovarin $version" ]] ||
    fail "-v among Qt's options"
help=$("${no_display[@]}" "$game" --help) || fail "--help"
"${no_display[@]}" "$game" --help-all | grep -q -- '-qwindowgeometry' || fail "--help-all"
manual=$(MANWIDTH=200 man -l "$root/usr/share/man/man6/tovarin.6.gz" 2>&1)
for option in $(grep -oE '^ +(-[a-z], )?--?[a-z-]+' <<<"$help" | grep -oE -- '--?[a-z-]+'); do
    grep -q -- "$option" <<<"$manual" || fail "the manual page does not describe $option"
done
status=0
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$tmp "$game" --no-such-option 2>"$tmp/err" || status=$?
[[ $status -eq 2 ]] && grep -q "no-such-option" "$tmp/err" ||
    fail "an unknown option gave status $status: $(cat "$tmp/err")"
echo "--help, --help-all and --version answer without a display; an unknown option is refused."

mkdir -m 700 "$tmp/config" "$tmp/run"
XDG_CONFIG_HOME=$tmp/config XDG_RUNTIME_DIR=$tmp/run QT_QPA_PLATFORM=offscreen \
    QT_QUICK_BACKEND=software TOVARIN_QUIT_AFTER_FIRST_FRAME=1 \
    timeout 120 "$game" -qwindowgeometry 430x932 || fail "$game did not reach its first frame"
echo "$game started (with Qt's -qwindowgeometry) and drew its first frame."

# On Wayland alone, as a phone runs it: a headless Weston (no seat) on its own socket in a private
# runtime folder, no X server to fall back to, and no input method chosen by the environment.
mkdir -m 700 "$tmp/wayland"
XDG_RUNTIME_DIR=$tmp/wayland weston --backend=headless-backend.so --socket=wayland-tovarin \
    --use-pixman --idle-time=0 --log="$tmp/weston.log" </dev/null &
weston_pid=$!
timeout 60 bash -c "until [[ -S $tmp/wayland/wayland-tovarin ]]; do sleep 0.1; done" ||
    fail "Weston did not open its socket: $(tail -5 "$tmp/weston.log")"
env -u DISPLAY -u QT_IM_MODULE XDG_CONFIG_HOME=$tmp/config XDG_RUNTIME_DIR=$tmp/wayland \
    WAYLAND_DISPLAY=wayland-tovarin QT_QPA_PLATFORM=wayland TOVARIN_QUIT_AFTER_FIRST_FRAME=1 \
    timeout 120 "$game" || fail "$game did not reach its first frame on Wayland"
echo "$game started and drew its first frame on Wayland."

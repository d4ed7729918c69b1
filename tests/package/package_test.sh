#!/usr/bin/env bash
# Builds the Debian package from a release build, installs it with apt-get, checks what it put in
# place, starts the installed game offscreen and on a headless Weston to its first frame, and
# removes it again.
set -euo pipefail
source_dir=$1
work=$2

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    if sudo -n true 2>/dev/null; then sudo=(sudo -n); else
        echo "Installing a package needs root or password-less sudo; skipped."
        exit 77
    fi
fi

cmake -S "$source_dir" -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOVARIN_BUILD_TESTS=OFF >/dev/null
cmake --build "$work" --target tovarin
rm -f "$work"/tovarin_*.deb
(cd "$work" && cpack -G DEB >/dev/null)
deb=$(ls "$work"/tovarin_*.deb)
echo "Built $deb"

installed_before=$(dpkg-query -W -f='${Status}' tovarin 2>/dev/null || true)
cleanup() {
    if [[ $installed_before != "install ok installed" ]]; then
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get remove -y -qq tovarin >/dev/null 2>&1 || true
    fi
}
trap cleanup EXIT

DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "$deb" >/dev/null

fail() { echo "FAIL: $*"; exit 1; }
id=app.tovarin.Tovarin
[[ -x /usr/bin/tovarin ]] || fail "no /usr/bin/tovarin"
desktop-file-validate "/usr/share/applications/$id.desktop" || fail "desktop file"
appstreamcli validate --no-net "/usr/share/metainfo/$id.metainfo.xml" || fail "metainfo"
[[ -f /usr/share/icons/hicolor/scalable/apps/$id.svg ]] || fail "scalable icon"
for size in 16 24 32 48 64 128 256 512; do
    icon=/usr/share/icons/hicolor/${size}x${size}/apps/$id.png
    [[ -f $icon ]] || fail "no ${size}px icon"
    file "$icon" | grep -q "$size x $size" || fail "$icon is not $size px"
done

config=$(mktemp -d)
weston_pid=
stop_weston() {
    if [[ -n $weston_pid ]]; then
        kill "$weston_pid" 2>/dev/null || true
        wait "$weston_pid" 2>/dev/null || true
    fi
}
trap 'stop_weston; rm -rf "$config"; cleanup' EXIT
mkdir -m 700 "$config/run"
XDG_CONFIG_HOME=$config XDG_RUNTIME_DIR=$config/run QT_QPA_PLATFORM=offscreen \
    QT_QUICK_BACKEND=software TOVARIN_QUIT_AFTER_FIRST_FRAME=1 \
    timeout 120 /usr/bin/tovarin || fail "the installed game did not reach its first frame"
echo "The installed game started and drew its first frame."

# On Wayland alone, as a phone runs it: a headless Weston (no seat) on its own socket in a private
# runtime folder, no X server to fall back to, and no input method chosen by the environment.
mkdir -m 700 "$config/wayland"
XDG_RUNTIME_DIR=$config/wayland weston --backend=headless-backend.so --socket=wayland-tovarin \
    --use-pixman --idle-time=0 --log="$config/weston.log" </dev/null &
weston_pid=$!
timeout 60 bash -c "until [[ -S $config/wayland/wayland-tovarin ]]; do sleep 0.1; done" ||
    fail "Weston did not open its socket: $(tail -5 "$config/weston.log")"
env -u DISPLAY -u QT_IM_MODULE XDG_CONFIG_HOME=$config XDG_RUNTIME_DIR=$config/wayland \
    WAYLAND_DISPLAY=wayland-tovarin QT_QPA_PLATFORM=wayland TOVARIN_QUIT_AFTER_FIRST_FRAME=1 \
    timeout 120 /usr/bin/tovarin || fail "the installed game did not reach its first frame on Wayland"
echo "The installed game started and drew its first frame on Wayland."

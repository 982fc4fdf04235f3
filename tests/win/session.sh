#!/usr/bin/env bash
# Runs a command on a private X display for Wine: Xvfb with openbox as window manager (Wine
# waits at the end of a program for a window manager's answer to a topmost window, and without
# one that answer never comes). When the command ends, the Wine processes of the prefix that
# still run on this display are given a moment to end, then the display is stopped.
#
#   tests/win/session.sh COMMAND [ARGUMENTS...]
set -u
tmp=$(mktemp -d)
pids=()
cleanup() {
    # wineserver lingers a few seconds after the last program; it and its helpers hold a
    # connection to the display, so let them go before the display does.
    if [ -n "${WINEPREFIX:-}" ]; then
        timeout 30 "${KANALINO_WINESERVER:-/usr/lib/wine/wineserver}" -w 2>/dev/null
    fi
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT

exec 3>"$tmp/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 400); do
    [ -s "$tmp/display" ] && break
    sleep 0.05
done
[ -s "$tmp/display" ] || { echo "Xvfb did not start"; cat "$tmp/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n1 "$tmp/display")"
unset WAYLAND_DISPLAY

openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
pids+=($!)
wm_ready() { xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_ACTIVE_WINDOW; }
for _ in $(seq 600); do
    wm_ready && break
    sleep 0.05
done
wm_ready || { echo "openbox did not start"; cat "$tmp/openbox.log"; exit 1; }

"$@"

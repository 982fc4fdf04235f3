#!/usr/bin/env bash
# Runs a command on a private X display: Xvfb, openbox as window manager and trayer as the
# notification area, all stopped when the command ends. Set KANALINO_NO_WM=1 or
# KANALINO_NO_TRAY=1 to leave those out, KANALINO_SCREEN=WIDTHxHEIGHT for another screen size,
# KANALINO_XFT_DPI=N for a desktop whose fonts are set to N dots per inch (Xft.dpi; 192 is
# 200 % scaling). With WINEPREFIX set, the Wine processes of that prefix
# that still run on the display are given a moment to end before the display goes.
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

# No reset when the last client leaves: the readiness probes below come and go while openbox
# is still connecting, and a reset at that moment turns it away ("Failed to open the display");
# it would also forget the Xft.dpi setting.
exec 3>"$tmp/display"
Xvfb -displayfd 3 -screen 0 "${KANALINO_SCREEN:-1280x1024}x24" -nolisten tcp -noreset \
    >"$tmp/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 400); do
    [ -s "$tmp/display" ] && break
    sleep 0.05
done
[ -s "$tmp/display" ] || { echo "Xvfb did not start"; cat "$tmp/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n1 "$tmp/display")"
if [ -n "${KANALINO_XFT_DPI:-}" ]; then
    xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$KANALINO_XFT_DPI"
fi
# No session bus: tray icons then use the X11 notification area that trayer offers.
unset WAYLAND_DISPLAY QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS

if [ "${KANALINO_NO_WM:-0}" != 1 ]; then
    openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
    pids+=($!)
    # Ready once it lists what it supports: tools such as xdotool check that list.
    wm_ready() { xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_ACTIVE_WINDOW; }
    for _ in $(seq 600); do
        wm_ready && break
        sleep 0.05
    done
    wm_ready || {
        echo "openbox did not start"
        cat "$tmp/openbox.log" "$tmp/xvfb.log"
        exit 1
    }
fi
if [ "${KANALINO_NO_TRAY:-0}" != 1 ]; then
    trayer --edge bottom --align right --widthtype pixel --width 200 --height 32 \
        >"$tmp/trayer.log" 2>&1 &
    pids+=($!)
    # The notification area is a selection that trayer takes once its panel window exists;
    # wait for the window, then give it a moment to announce the selection.
    # Generous: on a loaded machine (tests run side by side) trayer can take many seconds.
    for _ in $(seq 600); do
        xdotool search --onlyvisible --class trayer >/dev/null 2>&1 && break
        sleep 0.05
    done
    xdotool search --onlyvisible --class trayer >/dev/null 2>&1 || {
        echo "trayer did not start"
        cat "$tmp/trayer.log"
        exit 1
    }
    sleep 0.2
fi

"$@"

#!/usr/bin/env bash
# Runs a command on a private X display: Xvfb, openbox as window manager and trayer as the
# notification area, all stopped when the command ends. Set KANALINO_NO_WM=1 or
# KANALINO_NO_TRAY=1 to leave those out.
set -u
tmp=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT

exec 3>"$tmp/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 100); do
    [ -s "$tmp/display" ] && break
    sleep 0.05
done
[ -s "$tmp/display" ] || { echo "Xvfb did not start"; cat "$tmp/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n1 "$tmp/display")"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

if [ "${KANALINO_NO_WM:-0}" != 1 ]; then
    openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.05
    done
fi
if [ "${KANALINO_NO_TRAY:-0}" != 1 ]; then
    trayer --edge bottom --align right --widthtype pixel --width 200 --height 32 \
        >"$tmp/trayer.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do
        xprop -root 2>/dev/null | grep -q '_NET_SYSTEM_TRAY' && break
        sleep 0.05
    done
fi

"$@"

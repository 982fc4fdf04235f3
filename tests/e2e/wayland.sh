#!/usr/bin/env bash
# shellcheck disable=SC2317 # the scenario functions are called by name
# Kanalino natively on Wayland, under a real compositor (weston's headless backend, no X server
# at all): the window maps with its shape as the input region, the login reaches the box, and
# keyboard mode, which cannot read keys typed into other windows there, says once that it is
# off. Exits 77 (skipped) only when weston or Qt's Wayland platform is not there to be tried.

# No X desktop for this one: Kanalino must not find any X server to fall back to.
KANALINO_IN_XSESSION=1
# shellcheck source=lib/stage.sh
source "$(dirname "$0")/lib/stage.sh"
unset DISPLAY QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS

WL_SOCKET=kanalino-wayland
WL_SHOTS=$E2E_BUILD/screenshots

wayland_skip() {
    echo "skipped: $*"
    exit 77
}
command -v weston >/dev/null || wayland_skip "weston is not installed (scripts/setup installs it)"
compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so" >/dev/null ||
    wayland_skip "Qt's Wayland platform is not installed (qt6-wayland)"

# weston_start RUNTIME: a headless compositor on RUNTIME/$WL_SOCKET with the pixman renderer
# (screenshots need one) and every protocol request in its log; WESTON is its process id.
weston_start() {
    local runtime=$1
    XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --use-pixman \
        --width=800 --height=700 --idle-time=0 --socket="$WL_SOCKET" --debug \
        --logger-scopes=log,proto --log="$runtime/weston.log" >/dev/null 2>&1 &
    WESTON=$!
    wait_for 10 test -S "$runtime/$WL_SOCKET"
}

# Whether weston can start here at all: otherwise the test is skipped, not failed.
probe=$(mktemp -d "$E2E_ROOT/probe.XXXX")
chmod 700 "$probe"
if ! weston_start "$probe"; then
    kill "$WESTON" 2>/dev/null
    tail -n 20 "$probe/weston.log" 2>/dev/null
    wayland_skip "weston does not start on this machine"
fi
kill "$WESTON" 2>/dev/null
wait "$WESTON" 2>/dev/null

# The stage's program start, on weston instead of X.
app_start() {
    weston_start "$STAGE/runtime" || fail "weston did not start" || return 1
    E2E_EXTRA_PIDS+=("$WESTON")
    (cd "$STAGE/app" && XDG_RUNTIME_DIR=$STAGE/runtime WAYLAND_DISPLAY=$WL_SOCKET \
        QT_QPA_PLATFORM=wayland exec nsenter --target "$STAGE_NS" --user --net \
        --preserve-credentials -- ./Kanalino >>"$STAGE/kanalino.out" 2>&1) &
    APP=$!
    disown "$APP"
}

# The compositor's record of what Kanalino asked of it.
proto() { grep -F '[proto]' "$STAGE/runtime/weston.log"; }
titled() { proto | grep -q 'xdg_toplevel@[0-9]*\.set_title("Kanalino\. '; }
# A buffer committed to a surface after the window was configured: it is on screen.
mapped() { proto | grep -A 1000000 'xdg_surface@[0-9]*\.ack_configure' | grep -q '\.attach(wl_buffer'; }
unmapped() { proto | grep -q 'xdg_toplevel@[0-9]*\.destroy('; }
input_region_set() { proto | grep -q 'wl_surface@[0-9]*\.set_input_region(wl_region@'; }

screenshot() { # NAME: the whole headless screen
    mkdir -p "$WL_SHOTS"
    (cd "$STAGE/runtime" && rm -f wayland-screenshot-*.png &&
        XDG_RUNTIME_DIR=$STAGE/runtime WAYLAND_DISPLAY=$WL_SOCKET timeout 10 weston-screenshooter &&
        mv wayland-screenshot-*.png "$WL_SHOTS/$1.png")
}

# The log view's line, as standard error shows it: with its logging category.

KEYBOARD_LINE='kanalino.app: Keyboard mode: off, Wayland hides keys typed into other windows'

start_on_wayland() {
    wait_for 15 titled || fail "no window titled Kanalino reached the compositor"
    wait_for 15 mapped || fail "the window never showed a picture"
    wait_for 15 input_region_set || fail "the window's shape never became its input region"
    expect_login 1
    expect_records_since 0 "login root" "password $E2E_PASSWORD"
    wait_for 10 grep -qxF "$KEYBOARD_LINE" "$STAGE/kanalino.out" ||
        fail "keyboard mode did not say it is off"
    [ "$(grep -cF 'Keyboard mode:' "$STAGE/kanalino.out")" -eq 1 ] ||
        fail "keyboard mode said more than one line"
    # weston offers no notification area: the window must not hide when its three seconds are
    # up, since nothing could bring it back.
    if wait_for 4 unmapped; then fail "the window hid without a notification area"; fi
    app_running || fail "Kanalino ended"
    # The screen shows the picture and not one pixel of the key colour around it.
    screenshot wayland-start || fail "no screenshot (weston-screenshooter)"
    [ "$(key_coloured_pixels "$WL_SHOTS/wayland-start.png")" -eq 0 ] ||
        fail "the key-coloured surround shows"
    [ "$(picture_pixels "$WL_SHOTS/wayland-start.png")" -gt 1000 ] || fail "no remote on the screen"
    # Nothing about X11 or a failure went to standard error besides keyboard mode's line.
    if grep -v -xF "$KEYBOARD_LINE" "$STAGE/kanalino.out" | grep -q .; then
        echo "Kanalino's other output:" >&2
        grep -v -xF "$KEYBOARD_LINE" "$STAGE/kanalino.out" | sed 's/^/  | /' >&2
        fail "unexpected output on standard error"
    fi
}

scenario "start natively on Wayland" start_on_wayland
finish

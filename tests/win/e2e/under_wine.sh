#!/usr/bin/env bash
# shellcheck disable=SC2317 # the scenario functions are called by name
# Kanalino.exe under Wine, end to end: on the stage of the Linux end-to-end scripts (a private
# Xvfb with openbox, a private network namespace per scenario), against the box simulator built
# for Linux, with real clicks and key presses. The program comes from the portable zip when
# KANALINO_WIN_ZIP names one (unzipped into an empty folder, run with no DLL but its own), else
# from the build folder with the Qt and runtime DLLs on its search path.
#
#   under_wine.sh WINDOWS_BUILD_FOLDER
#
# Environment: KANALINO_HOST_BIN, the folder of the Linux kanalino-boxsim (required);
# KANALINO_WIN_ZIP; KANALINO_WIN_QT and WINEPREFIX as scripts/windows-env sets them.
# shellcheck source=tests/e2e/lib/stage.sh
source "$(dirname "$0")/../../e2e/lib/stage.sh"

WINE_RUN=$(cd "$E2E_HERE/../../scripts" && pwd)/wine-run
BOXSIM=${KANALINO_HOST_BIN:?the folder of the Linux kanalino-boxsim}/kanalino-boxsim
[ -x "$BOXSIM" ] || {
    echo "no box simulator at $BOXSIM (scripts/setup kanalino-boxsim builds it)"
    echo "0 passed, 1 failed"
    exit 1
}

# --- the stage, with the box simulator as the box ----------------------------------------------

# The program's folder: the zip's one folder, or the build's program alone.
install_program() { # FOLDER
    if [ -n "${KANALINO_WIN_ZIP:-}" ]; then
        mkdir -p "$STAGE/unzip"
        (cd "$STAGE/unzip" && cmake -E tar xf "$KANALINO_WIN_ZIP") || return 1
        local inside=("$STAGE"/unzip/*)
        if [ ${#inside[@]} -ne 1 ] || [ ! -d "${inside[0]}" ]; then
            fail "the zip holds not one folder"
            return 1
        fi
        mv "${inside[0]}" "$1"
        WINE_RUN_ARGS=(--bare)
    else
        mkdir -p "$1"
        cp "$E2E_BUILD/bin/Kanalino.exe" "$1/"
        WINE_RUN_ARGS=(--dll-dir "${KANALINO_WIN_QT:?}/bin")
    fi
}

stage_start() {
    local ini=$1
    STAGE=$(mktemp -d "$E2E_ROOT/stage.XXXX")
    mkdir -p "$STAGE/box"
    install_program "$STAGE/app" || fail "the program could not be installed" || return 1
    # shellcheck disable=SC2059
    [ "$ini" = none ] || printf "$ini" >"$STAGE/app/Kanalino.ini"
    STAGE_INI=$STAGE/app/Kanalino.ini
    STAGE_RECORD=$STAGE/box/boxsim.log
    : >"$STAGE_RECORD"
    # Wine's server makes the program's sockets, so it must start inside the stage's network
    # namespace: one lingering from an earlier Wine run outside would connect the program to
    # this machine's loopback instead of the simulator's.
    "${KANALINO_WINESERVER:-/usr/lib/wine/wineserver}" -k 2>/dev/null || true
    timeout 30 "${KANALINO_WINESERVER:-/usr/lib/wine/wineserver}" -w 2>/dev/null || true

    stage_network_up || return 1
    (exec nsenter --target "$STAGE_NS" --user --net --preserve-credentials -- \
        "$BOXSIM" --telnet-port 23 --http-port 80 >"$STAGE_RECORD" 2>"$STAGE/box/boxsim.err") &
    disown $!
    wait_for 10 grep -q '^ready ' "$STAGE_RECORD" || fail "the box simulator does not listen" ||
        return 1
    app_start
}

# Starts Kanalino.exe under Wine in the stage's network namespace; APP is the process id of
# wine-run, which ends with the program and hands back its exit code.
app_start() {
    (cd "$STAGE/app" && exec nsenter --target "$STAGE_NS" --user --net --preserve-credentials -- \
        "$WINE_RUN" "${WINE_RUN_ARGS[@]}" "$STAGE/app/Kanalino.exe" >>"$STAGE/kanalino.out" 2>&1) &
    APP=$!
    disown "$APP"
}

# A Wine program run in the stage (taskkill, wineboot), waited for.
in_wine() {
    nsenter --target "$STAGE_NS" --user --net --preserve-credentials -- \
        "$WINE_RUN" --bare "$@" >>"$STAGE/wine-tools.out" 2>&1
}

stage_dump() {
    local file
    for file in "$STAGE_RECORD" "$STAGE/box/boxsim.err" "$STAGE/kanalino.out" \
        "$STAGE/second.out" "$STAGE/wine-tools.out" "$STAGE_INI"; do
        [ -e "$file" ] || continue
        echo "----- ${file#"$STAGE"/}"
        cat -A "$file" | tail -n 60
    done
}

# --- what reached the box (the simulator's event lines) ---------------------------------------

record_has() { grep -qxF -- "$1" "$STAGE_RECORD"; }
expect_event() { # LINE [SECONDS]
    wait_for "${2:-20}" record_has "$1" || fail "the box never saw: $1"
}

# The first events of the session, in order: the login and the ready announcement.
expect_login_bytes() {
    local want got
    want=$(printf '%s\n' "telnet connect" "telnet line root" \
        "telnet password $E2E_PASSWORD" "http GET /control/message?popup=kanalino%20bereit.")
    wait_for 30 record_has "http GET /control/message?popup=kanalino%20bereit." || true
    # No event yet is a failure to report, not an error that ends the scenario silently.
    got=$({ grep -v '^ready \|^popup ' "$STAGE_RECORD" || true; } | head -n 4)
    [ "$got" = "$want" ] || {
        printf 'expected:\n%s\nactual:\n%s\n' "$want" "$got" >&2
        fail "the login did not reach the box as expected"
    }
}

SEVEN_KEYS='[INI]\r\nDBOXip=127.0.0.1\r\nDBOXpassword=geheim 7&x\r\nTimeouT=300\r\nProgramFilesPath=\r\nDVDdecrypterPath=\r\nCloneDVDPath=\r\nPowerDVDPath=\r\nCodeKey=27\r\n'

expect_ended() { wait_for 20 app_ended || fail "the program did not end"; }
app_window_active() { [ "$(xdotool getactivewindow)" = "$(app_window)" ]; }

# The window on the desktop, after its hide into the notification area three seconds after
# start: a second start brings it forward and ends by itself with status 0.
second_start_brings_it_forward() {
    wait_for 20 window_hidden || fail "the window did not go into the notification area"
    (cd "$STAGE/app" && timeout 60 nsenter --target "$STAGE_NS" --user --net \
        --preserve-credentials -- "$WINE_RUN" "${WINE_RUN_ARGS[@]}" "$STAGE/app/Kanalino.exe" \
        >>"$STAGE/second.out" 2>&1) || fail "the second copy did not end by itself with status 0"
    wait_for 20 window_viewable || fail "the second start did not show the window"
    wait_for 20 app_window_active || fail "the second start did not bring the window forward"
    [ "$(xdotool search --name '^Kanalino\.' | wc -l)" -eq 1 ] || fail "a second window showed"
}

# The Linux process of Kanalino.exe: the Wine program that wine-run ($APP) started.
app_program() {
    local child
    for child in $(pgrep -P "$APP"); do
        if grep -qaF 'Kanalino.exe' "/proc/$child/cmdline" 2>/dev/null; then
            echo "$child"
        fi
    done
}

# The process id that the lock file of the running copy names (Windows' id, as Wine gave it).
lock_process_id() { head -n1 "${WINEPREFIX:?}"/drive_c/users/*/Kanalino-*.lock 2>/dev/null; }
connect_count() { grep -cxF 'telnet connect' "$STAGE_RECORD" || true; }
error_box_shown() { xdotool search --name '^%&irgendwas$' >/dev/null 2>&1; }

# --- scenarios ---------------------------------------------------------------------------------

login_keys_message_and_close() {
    expect_login_bytes
    second_start_brings_it_forward
    click_zone 27 212 23 23 # OK
    expect_event 'telnet line rcsim KEY_OK 0  300'
    click 72 491 # the message box; its text is selected, typing replaces it
    xdotool type --delay 60 '&=#?+ Wine'
    xdotool key Return
    expect_event 'http GET /control/message?popup=%26%3D%23%3F%2B%20Wine'
    expect_event 'popup &=#?+ Wine'
    wmctrl -i -c "$(app_window)"
    expect_ended
    expect_ini "$SEVEN_KEYS"
}

power_symbol() {
    expect_login_bytes
    second_start_brings_it_forward
    cp "$STAGE_INI" "$STAGE/ini.before"
    click_zone 95 22 23 21 # the power symbol, away from the dash key's corner
    expect_ended
    cmp -s "$STAGE_INI" "$STAGE/ini.before" || fail "the power symbol wrote the settings file"
}

# taskkill without /F sends WM_CLOSE: the close of the task bar, with the settings written.
closed_by_taskkill() {
    expect_login_bytes
    wait_for 20 window_hidden || fail "the window did not go into the notification area"
    in_wine taskkill /IM Kanalino.exe || fail "taskkill failed"
    expect_ended
    expect_ini "$SEVEN_KEYS"
}

# The end of the Windows session (WM_QUERYENDSESSION, WM_ENDSESSION) writes the settings.
closed_by_session_end() {
    expect_login_bytes
    in_wine wineboot --end-session || fail "wineboot --end-session failed"
    expect_ended
    expect_ini "$SEVEN_KEYS"
}

# A copy that ended without a word (killed: a crash, the task manager, a power cut), and Wine's
# server with it. Wine then hands out the same process ids again, so the lock file left behind
# names the next copy itself. The next start is the running copy all the same, ten times in a
# row: it logs in, and no box says that the running copy cannot be reached.
dead_copy_and_wine_server() {
    local round program named previous="" reused=0
    for round in $(seq 1 10); do
        wait_for 30 at_least "$round" connect_count || fail "start $round did not log in"
        named=$(lock_process_id)
        [ "$named" != "$previous" ] || reused=$((reused + 1))
        previous=$named
        program=$(app_program)
        [ -n "$program" ] || fail "start $round: no Kanalino.exe process"
        kill -KILL "$program"
        wait_for 10 app_ended || fail "start $round: the killed copy did not end"
        "${KANALINO_WINESERVER:-/usr/lib/wine/wineserver}" -k 2>/dev/null || true
        timeout 30 "${KANALINO_WINESERVER:-/usr/lib/wine/wineserver}" -w 2>/dev/null || true
        app_start
    done
    wait_for 30 at_least 11 connect_count || fail "the last start did not log in"
    [ "$(lock_process_id)" != "$previous" ] || reused=$((reused + 1))
    ! error_box_shown || fail "a box says the running copy cannot be reached"
    echo "the next copy had the killed copy's process id in $reused of 10 restarts"
    [ "$reused" -gt 0 ] || fail "Wine gave no copy its predecessor's process id: nothing tested"
}

scenario "under Wine: login, second start, a key, a message, closed by the window manager" \
    login_keys_message_and_close
scenario "under Wine: the power symbol writes nothing" power_symbol
scenario "under Wine: closed by taskkill" closed_by_taskkill
scenario "under Wine: the end of the session" closed_by_session_end
scenario "under Wine: a killed copy and an ended Wine server, ten times" dead_copy_and_wine_server
finish

#!/usr/bin/env bash
# shellcheck disable=SC2317 # the scenario functions are called by name
# The notification area, a second start, and a box whose telnet server goes away.
# shellcheck source=lib/stage.sh
source "$(dirname "$0")/lib/stage.sh"

dash_key_and_tray() {
    # Three seconds after start the window goes into the notification area by itself.
    expect_login 1
    expect_in_tray
    restore_from_tray
    click_zone 118 43 21 24 # the dash key
    expect_in_tray
    restore_from_tray
    # Where the dash key lies over the power symbol, the dash key takes the click.
    click 119 48
    expect_in_tray
    app_running || fail "the click over the power symbol's corner ended the program"
    restore_from_tray
    # Hidden once only: the window is still up after all this.
    window_viewable || fail "the window went away again by itself"
}

second_copy() {
    (cd "$STAGE/app" && XDG_RUNTIME_DIR=$STAGE/runtime timeout 30 nsenter --target "$STAGE_NS" \
        --user --net --preserve-credentials -- ./Kanalino >>"$STAGE/second.out" 2>&1)
}

expect_in_front() {
    wait_for 10 window_viewable || fail "the second start did not show the window"
    wait_for 10 app_window_active || fail "the second start did not bring the window forward"
}
app_window_active() { [ "$(xdotool getactivewindow)" = "$(app_window)" ]; }

second_start() {
    expect_login 1
    expect_in_tray
    cp "$STAGE_INI" "$STAGE/ini.before"
    second_copy || fail "the second copy did not end by itself with status 0"
    expect_in_front
    [ "$(xdotool search --name '^Kanalino\.' | wc -l)" -eq 1 ] || fail "a second window showed"

    # Shown but behind another window.
    backdrop
    xdotool windowactivate --sync "$(xdotool search --onlyvisible --class Xmessage | head -n1)"
    app_window_active && fail "the other window did not take the focus"
    second_copy || fail "the second copy did not end by itself with status 0"
    expect_in_front
    cmp -s "$STAGE_INI" "$STAGE/ini.before" || fail "a second start touched the settings file"
    app_running || fail "the first copy ended"
}

telnet_server_killed() {
    ready_on_desktop
    local mark want=()
    # busybox's telnetd serves every session from its one process.
    kill -KILL "$STAGE_TELNETD"
    wait_for 10 process_gone "$STAGE_TELNETD" || fail "telnetd did not end"
    mark=$(record_mark)
    click_zone 27 212 23 23 # OK, into the void
    stage_start_telnetd
    wait_for 10 stage_listening 23 || fail "telnetd did not come back"
    click_zone 58 11 35 21 # reset
    expect_login 2
    click_zone 99 212 19 23 # Home
    mapfile -t want < <(printf 'login root\npassword %s\n' "$E2E_PASSWORD"
        key_records KEY_HOME 300)
    expect_records_since "$mark" "${want[@]}"
}

scenario "the dash key, the hide after start and the tray icon" dash_key_and_tray
scenario "a second start brings the window forward" second_start
scenario "the telnet server killed and the reset key" telnet_server_killed
finish

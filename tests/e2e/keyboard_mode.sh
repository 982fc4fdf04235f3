#!/usr/bin/env bash
# shellcheck disable=SC2317 # the scenario functions are called by name
# Keyboard mode with the keyboard focus in another program's window: armed for one key by
# the code key (Esc), latched with Scroll Lock (announced on the television), a held key
# repeating once per guard time.
# shellcheck source=lib/stage.sh
source "$(dirname "$0")/lib/stage.sh"

# hold KEY: down long enough for a 75 ms poll to see it, then up.
hold() { xdotool keydown "$1" sleep 0.25 keyup "$1"; }

# Kanalino stays hidden in the notification area; another window has the focus.
focus_elsewhere() {
    expect_login 1
    expect_in_tray
    backdrop
    local other
    other=$(xdotool search --onlyvisible --class Xmessage | head -n1)
    xdotool windowactivate --sync "$other"
    [ "$(xdotool getactivewindow)" = "$other" ] || fail "the other window has no focus"
}

armed_by_escape() {
    focus_elsewhere
    local mark want=()
    mark=$(record_mark)
    hold o # keyboard mode is off: nothing
    hold Escape
    hold o
    expect_record "$(key_records KEY_OK 300 | tail -n1)"
    hold o # the one key of the arming has been used: nothing
    hold Escape
    hold h
    mapfile -t want < <(key_records KEY_OK 300; key_records KEY_HOME 300)
    expect_records_since "$mark" "${want[@]}"
    window_hidden || fail "keyboard mode brought the window up"
}

ok_count() { grep -cxF 'rcsim [KEY_OK] [0] [300]' "$STAGE_RECORD" || true; }

latched_by_scroll_lock() {
    focus_elsewhere
    local mark want=() before
    hold Scroll_Lock
    expect_request "$(popup_request 'Keyboard%20Mode%20%3D%20DBOX')"

    mark=$(record_mark)
    before=$(ok_count)
    xdotool keydown o sleep 1 keyup o
    wait_for 10 at_least $((before + 2)) ok_count || fail "a held key did not repeat"
    local sent=$(($(ok_count) - before))
    echo "O held for 1 s: KEY_OK sent $sent times"
    mapfile -t want < <(for _ in $(seq "$sent"); do key_records KEY_OK 300; done)
    expect_records_since "$mark" "${want[@]}"
    # Latched, the first key does not end keyboard mode: another key still goes.
    hold g
    mapfile -t -O "${#want[@]}" want < <(key_records KEY_GREEN 300)
    expect_records_since "$mark" "${want[@]}"

    hold Scroll_Lock
    expect_request "$(popup_request 'Keyboard%20Mode%20%3D%20normal')"
    mark=$(record_mark)
    hold o # off again: nothing
    hold Escape
    hold h
    mapfile -t want < <(key_records KEY_HOME 300)
    expect_records_since "$mark" "${want[@]}"
    local announcements
    announcements=$(http_requests | grep -F 'Keyboard%20Mode')
    [ "$announcements" = "$(popup_request 'Keyboard%20Mode%20%3D%20DBOX'; echo
        popup_request 'Keyboard%20Mode%20%3D%20normal')" ] || fail "announcements: $announcements"
}

scenario "keyboard mode armed with Esc" armed_by_escape
scenario "keyboard mode latched with Scroll Lock" latched_by_scroll_lock
finish

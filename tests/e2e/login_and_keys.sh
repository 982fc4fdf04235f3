#!/usr/bin/env bash
# shellcheck disable=SC2317 # the scenario functions are called by name
# Start and login against busybox's telnetd and python's web server, every painted key, the
# repeat guard, the two macros and a typed message, all with real clicks and key presses.
# shellcheck source=lib/stage.sh
source "$(dirname "$0")/lib/stage.sh"

# The log view holds what the box sent in the last five seconds at most; a reset brings the
# whole login back into it when a clear came in between. The shell's prompt comes a moment after
# the password, so a view without it is read again at once rather than after a wait, which a
# clear may well overtake on a busy machine.
log_view_shows_login() { # TEXT
    grep -qF '<FF><FD><01><FF><FD><1F><FF><FB><01><FF><FB><03>' <<<"$1" &&
        grep -qF 'login: root' <<<"$1" && grep -qF 'Password: ' <<<"$1" &&
        grep -qF 'root@dbox:~# ' <<<"$1"
}

expect_log_view_shows_login() {
    local attempt read text logins=1
    for attempt in 1 2 3; do
        for read in 1 2 3; do
            text=$(log_view_text)
            log_view_shows_login "$text" && break 2
            sleep 0.3
        done
        echo "log view, attempt $attempt:" >&2
        printf '%s\n' "$text" | sed 's/^/  | /' >&2
        [ "$attempt" -lt 3 ] || fail "the log view never showed the box's login" || return 1
        click_zone 58 11 35 21 # reset
        logins=$((logins + 1))
        expect_login "$logins"
    done
    if grep -qF -- "$E2E_PASSWORD" <<<"$text"; then
        fail "the password showed in the log view"
    fi
}

start_and_login() {
    backdrop
    wait_for 10 at_least 2 record_mark || fail "no login records"
    mapfile -t want < <(printf 'login root\npassword %s\n' "$E2E_PASSWORD")
    expect_records_since 0 "${want[@]}"
    expect_request "$(popup_request 'kanalino%20bereit.')"
    screenshot after-start
    expect_in_tray
    restore_from_tray
    expect_log_view_shows_login
    if grep -qF -- "$E2E_PASSWORD" "$STAGE/kanalino.out"; then
        fail "the password reached the program's output"
    fi
}

# Every painted key that sends a key command: its rectangle and the key name.
PAINTED_KEYS=(
    "43 60 26 17 KEY_GREEN" "75 60 30 17 KEY_YELLOW" "103 74 22 21 KEY_BLUE"
    "19 76 26 17 KEY_RED" "19 104 23 27 KEY_HELP" "103 104 23 27 KEY_SETUP"
    "59 132 28 20 KEY_UP" "87 160 28 20 KEY_RIGHT" "35 164 28 20 KEY_LEFT"
    "59 184 28 20 KEY_DOWN" "27 212 23 23 KEY_OK" "99 212 19 23 KEY_HOME"
    "35 244 30 23 KEY_VOLUMEDOWN" "83 248 30 19 KEY_VOLUMEUP" "59 280 26 19 KEY_MUTE"
    "27 307 23 27 KEY_1" "62 312 19 23 KEY_2" "99 308 19 23 KEY_3" "27 336 23 23 KEY_4"
    "62 341 23 19 KEY_5" "99 337 19 23 KEY_6" "27 369 23 23 KEY_7" "62 366 23 23 KEY_8"
    "99 366 23 23 KEY_9" "61 392 23 27 KEY_0"
)

every_painted_key() {
    ready_on_desktop
    local mark entry want=()
    mark=$(record_mark)
    for entry in "${PAINTED_KEYS[@]}"; do
        read -r x y w h key <<<"$entry"
        click_zone "$x" "$y" "$w" "$h"
        mapfile -t -O "${#want[@]}" want < <(key_records "$key" 300)
    done
    expect_records_since "$mark" "${want[@]}"
}

# With a guard time of 1000 ms: a second click on the same key within it is dropped, a
# different key goes at once, and the same key goes again once the guard time is over.
same_key_twice() {
    ready_on_desktop
    local mark want=()
    mark=$(record_mark)
    xdotool mousemove --sync --window "$(app_window)" 38 223 click --repeat 2 --delay 100 1
    click_zone 99 212 19 23 # Home
    mapfile -t want < <(key_records KEY_OK 1000; key_records KEY_HOME 1000)
    expect_records_since "$mark" "${want[@]}"

    mark=$(record_mark)
    click_zone 27 212 23 23 # OK
    expect_record "$(key_records KEY_OK 1000 | tail -n1)"
    # Past the guard time counted from that command.
    sleep 1.3
    click_zone 27 212 23 23
    mapfile -t want < <(key_records KEY_OK 1000; key_records KEY_OK 1000)
    expect_records_since "$mark" "${want[@]}"
}

rec_twice_and_scart() {
    ready_on_desktop
    local mark want=()
    mark=$(record_mark)
    click_zone 55 80 37 21 # REC
    mapfile -t want < <(for key in KEY_RED KEY_RED KEY_RIGHT KEY_RED KEY_HOME KEY_HOME KEY_HOME; do
        macro_records "$key" 300
    done)
    expect_records_since "$mark" "${want[@]}"
    # The series ends one step (300 ms) after its last line; the next click starts the other.
    sleep 0.6
    mark=$(record_mark)
    click_zone 55 80 37 21
    mapfile -t want < <(for key in KEY_BLUE KEY_RED KEY_HOME; do macro_records "$key" 300; done)
    expect_records_since "$mark" "${want[@]}"

    mark=$(record_mark)
    click_zone 55 104 37 17 # Scart
    mapfile -t want < <(macro_records KEY_SETUP 300; macro_records KEY_YELLOW 300)
    expect_records_since "$mark" "${want[@]}"
    # Macro lines leave the repeat guard alone: the same key right after still goes.
    mark=$(record_mark)
    click_zone 75 60 30 17 # yellow
    mapfile -t want < <(key_records KEY_YELLOW 300)
    expect_records_since "$mark" "${want[@]}"
}

message_with_enter() {
    backdrop
    ready_on_desktop
    local before
    before=$(record_mark)
    click 72 491 # the message box; its text is selected, typing replaces it
    # On a German layout "ü" has a key of its own: xdotool would otherwise remap a spare
    # keycode for it, and the program may read the key after the mapping is gone again.
    setxkbmap de
    xdotool type --delay 40 '&=#?+ grün'
    setxkbmap us
    screenshot message-box-in-use
    xdotool key Return
    local request
    request=$(popup_request '%26%3D%23%3F%2B%20gr%FCn')
    expect_request "$request"
    # The painted Send key sends the same text again; there is no guard for popups.
    click_zone 53 499 37 25
    wait_for 10 at_least 2 request_count "$request" || fail "the Send key did not send again"
    [ "$(record_mark)" -eq "$before" ] || fail "a popup wrote to the telnet connection"
    [ ! -e "$STAGE/app/download.tmp" ] || fail "download.tmp was left behind"
}
request_count() { http_requests | grep -cxF "$1" || true; }

scenario "start and login" start_and_login
scenario "every painted key once" every_painted_key
scenario "the same key twice, within and after the guard time" same_key_twice \
    "${E2E_DEFAULT_INI}TimeouT=1000\\r\\n"
scenario "REC twice and Scart" rec_twice_and_scart
scenario "a message sent with Enter" message_with_enter
finish

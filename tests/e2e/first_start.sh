#!/usr/bin/env bash
# shellcheck disable=SC2317 # the scenario functions are called by name
# The first start of the real program: without a box address it shows "Set up your box" beside
# the remote, which stays when the remote goes into the notification area, and nothing reaches
# the box until an address is typed in with the keyboard; then the login and the ready popup
# go out as at a start with that address, and the close writes the address. Escape leaves the
# remote as a start without an address always was; a start with an address shows no dialog.
# shellcheck source=lib/stage.sh
source "$(dirname "$0")/lib/stage.sh"

setup_window() { xdotool search --onlyvisible --name '^Set up your box$' 2>/dev/null | head -n1; }
setup_shown() { [ -n "$(setup_window)" ]; }
setup_gone() { ! setup_shown; }

# Nothing has reached the box: no telnet login, no web request.
box_untouched() {
    [ ! -s "$STAGE_RECORD" ] || fail "the box's telnet side heard: $(cat "$STAGE_RECORD")" || return 1
    [ "$(http_mark)" -eq 0 ] || fail "the box's web server heard: $(http_requests)"
}

# The dialog's keys go to it: the focus on it, as a click on it gives.
focus_setup() {
    xdotool windowactivate --sync "$(setup_window)" ||
        fail "the dialog could not take the focus"
}

NEW_FILE='[INI]\r\nTimeouT=300\r\nDBOXip=127.0.0.1\r\nProgramFilesPath=\r\nDVDdecrypterPath=\r\nCloneDVDPath=\r\nPowerDVDPath=\r\nCodeKey=27\r\n'

address_typed_in() {
    wait_for 15 setup_shown || fail "no \"Set up your box\" at a start without an address"
    expect_window_shown
    local remote dialog
    eval "$(xdotool getwindowgeometry --shell "$(app_window)" | sed 's/^/REMOTE_/')"
    eval "$(xdotool getwindowgeometry --shell "$(setup_window)" | sed 's/^/SETUP_/')"
    remote=$((REMOTE_X + REMOTE_WIDTH))
    dialog=$SETUP_X
    [ "$dialog" -ge "$remote" ] || fail "the dialog is not beside the remote ($dialog < $remote)"
    # Three seconds after start the remote goes into the notification area, as always; the
    # dialog stays, and still nothing has gone to the box.
    expect_in_tray
    setup_shown || fail "the dialog went with the remote"
    box_untouched
    screenshot first-start
    # Tab to "Enter the address…", Space presses it, the address, Enter takes it.
    focus_setup
    xdotool key Tab space
    xdotool type --delay 40 '127.0.0.1'
    xdotool key Return
    wait_for 10 setup_gone || fail "the dialog stayed after the address was entered"
    expect_records_since 0 "login root" "password "
    expect_request "$(popup_request 'kanalino%20bereit.')"
    restore_from_tray
    wmctrl -i -c "$(app_window)"
    wait_for 15 app_ended || fail "the program did not end"
    expect_ini "$NEW_FILE"
}

# A settings file without an address but with the password: an address with a port is not
# taken (the dialog stays for the next one, which the keys go on into), and the login the
# address then starts uses the file's password.
empty_address_with_password() {
    wait_for 15 setup_shown || fail "no \"Set up your box\" for DBOXip="
    box_untouched
    focus_setup
    xdotool key Tab space
    xdotool type --delay 40 '127.0.0.1:23'
    xdotool key Return ctrl+a
    xdotool type --delay 40 '127.0.0.1'
    xdotool key Return
    expect_login 1
    expect_records_since 0 "login root" "password $E2E_PASSWORD"
    setup_gone || fail "the dialog stayed after the address was entered"
}

escape_is_later() {
    wait_for 15 setup_shown || fail "no \"Set up your box\" at a start without an address"
    focus_setup
    xdotool key Escape
    wait_for 10 setup_gone || fail "Escape did not close the dialog"
    # As a start without an address always was: no box to log in to, the window hides and
    # comes back, the dialog does not.
    expect_in_tray
    restore_from_tray
    setup_gone || fail "the dialog came back"
    box_untouched
    click_zone 95 22 23 21 # the power symbol
    wait_for 15 app_ended || fail "the program did not end"
    [ ! -e "$STAGE_INI" ] || fail "the power symbol created a settings file"
}

with_address() {
    expect_login 1
    expect_in_tray
    setup_gone || fail "\"Set up your box\" showed at a start with an address"
}

scenario "the first start: the address typed into \"Set up your box\"" address_typed_in none
scenario "an empty address: a port refused, then the login with the file's password" \
    empty_address_with_password '[INI]\r\nDBOXip=\r\nDBOXpassword=geheim 7&x\r\n'
scenario "the first start: Escape is Later" escape_is_later none
scenario "a start with an address shows no dialog" with_address
finish

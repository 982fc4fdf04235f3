#!/usr/bin/env bash
# shellcheck disable=SC2317 # the scenario functions are called by name
# The three ends of the program: closed by the window manager and by SIGTERM (the settings
# written back in order, the password line untouched), and the power symbol (nothing written).
# shellcheck source=lib/stage.sh
source "$(dirname "$0")/lib/stage.sh"

expect_ended() {
    wait_for 15 app_ended || fail "the program did not end"
}

closed_by_window_manager() {
    ready_on_desktop
    click_zone 27 212 23 23 # OK: the program is in use when it is closed
    expect_record 'rcsim [KEY_OK] [0] [300]'
    wmctrl -i -c "$(app_window)"
    expect_ended
    expect_ini '[INI]\r\nDBOXip=127.0.0.1\r\nDBOXpassword=geheim 7&x\r\nTimeouT=300\r\nProgramFilesPath=\r\nDVDdecrypterPath=\r\nCloneDVDPath=\r\nPowerDVDPath=\r\nCodeKey=27\r\n'
    tray_icon_gone || fail "the tray icon outlived the program"
}

# Keys in other letter cases, blanks around the values, unusable numbers: the values are
# replaced where they stand, the missing keys follow in the order of writing, and the
# password line stays exactly as the user wrote it.
SIGTERM_INI='[ini]\r\ndboxpassword =  geheim 7&x \r\ntimeout=abc\r\nDBOXip = 127.0.0.1\r\ncodekey=0\r\n'

closed_by_sigterm() {
    expect_login 1 # the password was read in spite of the other spelling and the blanks
    expect_in_tray
    kill -TERM "$APP"
    expect_ended
    expect_ini '[ini]\r\ndboxpassword =  geheim 7&x \r\ntimeout=300\r\nDBOXip = 127.0.0.1\r\ncodekey=27\r\nProgramFilesPath=\r\nDVDdecrypterPath=\r\nCloneDVDPath=\r\nPowerDVDPath=\r\n'
    tray_icon_gone || fail "the tray icon outlived the program"
}

power_symbol() {
    ready_on_desktop
    cp "$STAGE_INI" "$STAGE/ini.before"
    click_zone 95 22 23 21 # the power symbol, away from the dash key's corner
    expect_ended
    cmp -s "$STAGE_INI" "$STAGE/ini.before" || fail "the power symbol wrote the settings file"
}

power_symbol_without_settings() {
    # No address: no box to log in to; the window still hides and comes back.
    expect_in_tray
    restore_from_tray
    click_zone 95 22 23 21
    expect_ended
    [ ! -e "$STAGE_INI" ] || fail "the power symbol created a settings file"
    [ ! -s "$STAGE_RECORD" ] || fail "something reached the box without an address"
}

scenario "closed by the window manager" closed_by_window_manager
scenario "closed by SIGTERM while in the tray" closed_by_sigterm "$SIGTERM_INI"
scenario "the power symbol" power_symbol
scenario "the power symbol without a settings file" power_symbol_without_settings none
finish

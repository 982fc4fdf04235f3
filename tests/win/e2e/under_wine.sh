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

# shellcheck source=tests/win/e2e/lib/wine_stage.sh
source "$(dirname "$0")/lib/wine_stage.sh"

# --- scenarios ---------------------------------------------------------------------------------

SEVEN_KEYS='[INI]\r\nDBOXip=127.0.0.1\r\nDBOXpassword=geheim 7&x\r\nTimeouT=300\r\nProgramFilesPath=\r\nDVDdecrypterPath=\r\nCloneDVDPath=\r\nPowerDVDPath=\r\nCodeKey=27\r\n'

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

# A runaway process on the box floods the connection with its output while the user clicks five
# keys one second apart: each key's line reaches the box within half a second more than a click
# took before the flood (on a busy machine Wine's own click-to-box time is already hundreds of
# milliseconds), and once the log view has emptied itself the program's memory is back where
# it was (within 2 MB). The flood goes on until a last key ends it, so the five clicks fall into
# it however fast this machine reads.
keys_during_a_flood() {
    local latency late=0
    expect_login_bytes
    second_start_brings_it_forward
    clicks_during_a_flood 5 1000
    echo "click to box before the flood: $FLOOD_QUIET_MS ms; during the flood" \
        "($((FLOOD_BYTES / 1048576)) MB in $FLOOD_MS ms): ${FLOOD_LATENCIES[*]} ms"
    echo "resident memory before the flood, at its peak, after: ${FLOOD_MEMORY_KB[*]} kB"
    for latency in "${FLOOD_LATENCIES[@]}"; do
        [ "$latency" != lost ] && [ "$latency" -le $((FLOOD_QUIET_MS + 500)) ] ||
            late=$((late + 1))
    done
    [ "$late" -eq 0 ] || fail "$late of 5 keys reached the box 0.5 s later than with no flood, or never"
    [ "${FLOOD_MEMORY_KB[2]}" -le $((FLOOD_MEMORY_KB[0] + 2048)) ] ||
        fail "memory after the flood is not back where it was"
}

# At 200 % and 150 % (Windows' LogPixels 192 and 144) the window is the picture's size at that
# density in device pixels; its surround is cut away, so a click there reaches the window below
# and not one key-coloured pixel shows; a click on a key sends its line.
at_density() { # PERCENT
    local percent=$1 w shot
    expect_login_bytes
    backdrop
    second_start_brings_it_forward
    w=$(app_window)
    eval "$(xdotool getwindowgeometry --shell "$w")"
    echo "at $percent %: the window is $WIDTH x $HEIGHT device pixels at $X,$Y"
    if [ "$WIDTH" -ne "$(scaled 150 "$percent")" ] || [ "$HEIGHT" -ne "$(scaled 533 "$percent")" ]; then
        fail "the window is $WIDTH x $HEIGHT, not the picture's size at $percent %"
    fi
    shot=$STAGE/density.png
    import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$shot"
    [ "$(key_coloured_pixels "$shot")" -eq 0 ] || fail "key-coloured pixels show"
    [ "$(picture_pixels "$shot")" -gt 1000 ] || fail "no remote in the window's place"
    [ "$(window_under "$X" "$Y")" != "$w" ] || fail "the window's corner takes the pointer"
    click_scaled "$percent" 27 212 23 23 # OK
    expect_event 'telnet line rcsim KEY_OK 0  300'
}
at_200_percent() { at_density 200; }
at_150_percent() { at_density 150; }

# A word with an umlaut typed into the message box goes out as the Windows build got it from
# the keyboard, which is what a plain Win32 edit control gets from the same typing under the
# same Wine: whether the ü arrives is up to Wine's keyboard, not to Kanalino.
#
# The typing is done on a German layout, where the ü has a key of its own: on the US layout
# xdotool maps a key code to it for the moment and back at once, and Wine, reading that mapping
# late at times, then loses the ü in whichever window is typed into. The message box has three
# tries all the same: Kanalino is at fault only where the edit control got the ü and the
# message box lost it every time.
typed_umlaut() {
    local probe_text sent try
    expect_login_bytes
    second_start_brings_it_forward
    trap 'setxkbmap us' EXIT
    setxkbmap de
    sleep 1 # Wine takes the new layout before the typing
    for try in 1 2 3; do
        sent=$(send_typed_umlaut) || fail "the message never reached the box"
        echo "try $try: the message box sent popup=$sent"
        [ "$(popup_text "$sent")" != grün ] || return 0
    done
    (cd "$STAGE" && KANALINO_PROBE_REPORT=edit-probe.txt in_wine \
        "$E2E_BUILD/tests/win/edit_probe.exe") &
    wait_for 20 sh -c "xdotool search --name '^Kanalino edit probe$' | grep -q ." ||
        fail "the edit probe did not show"
    xdotool windowactivate --sync "$(xdotool search --name '^Kanalino edit probe$' | head -n1)"
    xdotool type --delay 60 'grün'
    xdotool key Return
    wait_for 20 test -s "$STAGE/edit-probe.txt" || fail "the edit probe wrote nothing"
    probe_text=$(sed -n 's/^text //p' "$STAGE/edit-probe.txt")
    echo "the edit control got: $probe_text"
    tr '\n' ' ' <"$STAGE/edit-probe.txt"
    echo
    case "$(popup_text "$sent")" in
    grn) [ "$probe_text" != grün ] || fail "the message box lost the ü that the edit control got" ;;
    *) fail "the message box sent neither grün nor grn" ;;
    esac
}
umlaut_messages() { records | grep -c '^http GET /control/message?popup=gr' || true; }
# Types "grün" into the message box and prints the popup's query that reached the box.
send_typed_umlaut() {
    local before
    before=$(umlaut_messages)
    click 72 491 # the message box
    # Its text is selected when it gets the focus; after a try it has the focus already.
    xdotool key ctrl+a
    xdotool type --delay 60 'grün'
    xdotool key Return
    wait_for 20 at_least $((before + 1)) umlaut_messages || return 1
    records | sed -n 's|^http GET /control/message?popup=||p' | tail -n1
}
# A popup's query as text: its %XX bytes read as Windows-1252.
popup_text() { printf '%b' "${1//%/\\x}" | iconv -f WINDOWS-1252 -t UTF-8; }

# A box of today's firmware over HTTP with Basic authentication: its status request and the
# ready popup, a painted key as the kind's request, a typed message, a channel chosen by name,
# the TV picture, the MAC the box told written at the close, and the password in the settings file alone.
web_box() { # KIND STATUS_EVENT KEY_EVENT
    local found
    expect_event "http GET $2" 30
    expect_event "popup kanalino bereit."
    second_start_brings_it_forward
    click_zone 27 212 23 23 # OK
    expect_event "$3"
    expect_event "http authorization Basic $(printf 'root:%s' "$WEB_PASSWORD" | base64)"
    ! record_has "auth refused" || fail "a request went without the user and password"
    click 72 491 # the message box; its text is selected, typing replaces it
    xdotool type --delay 60 'Hallo & gruen = 1'
    xdotool key Return
    expect_event 'popup Hallo & gruen = 1'
    channel_by_name "$1"
    tv_picture
    wmctrl -i -c "$(app_window)"
    expect_ended
    grep -q '^BoxMac=00:11:22:33:44:55' "$STAGE_INI" || fail "the learned MAC was not written"
    grep -q "^BoxKind=$1" "$STAGE_INI" || fail "BoxKind changed"
    found=$(grep -rlF -- "$WEB_PASSWORD" "$STAGE" | grep -v '/box/')
    [ "$found" = "$STAGE_INI" ] || fail "the password is in a file other than the settings: $found"
}
# The menu's Channels… (Boxes, Find, Channels), a typed filter and Enter: the box is zapped
# with the kind's request.
FAVOURITES='1%3A7%3A1%3A0%3A0%3A0%3A0%3A0%3A0%3A0%3AFROM%20BOUQUET%20%22userbouquet.favourites.tv%22%20ORDER%20BY%20bouquet'
channel_by_name() { # KIND
    xdotool mousemove --sync --window "$(app_window)" 75 228 click 3
    sleep 1
    xdotool key --delay 300 Down Down Down Return
    wait_for 20 sh -c "xdotool search --onlyvisible --name '^Channels$' | grep -q ." ||
        fail "the channel window did not show"
    if [ "$1" = neutrino ]; then
        expect_event 'http GET /control/getbouquet?bouquet=1&mode=TV'
    else
        expect_event "http GET /api/getservices?sRef=$FAVOURITES"
    fi
    xdotool type --delay 60 'arte'
    xdotool key Return
    expect_event 'zap arte HD'
    if [ "$1" = neutrino ]; then
        expect_event 'http GET /control/zapto?c00441000132f2'
    else
        expect_event 'http GET /api/zap?sRef=1%3A0%3A19%3A283F%3A3FB%3A1%3AC00000%3A0%3A0%3A0%3A'
    fi
}
# The menu's TV picture… (Boxes, Find, Channels, Watch, TV picture): the window shows the box's
# picture, the simulator's dark blue behind the channel's name (a JPEG from Enigma2, a PNG from
# Neutrino, each read by the image plugin the zip brings).
tv_picture() {
    local w shot blue
    xdotool mousemove --sync --window "$(app_window)" 75 228 click 3
    sleep 1
    xdotool key --delay 300 Down Down Down Down Down Return
    wait_for 20 sh -c "xdotool search --onlyvisible --name '^TV picture$' | grep -q ." ||
        fail "the TV picture window did not show"
    w=$(xdotool search --onlyvisible --name '^TV picture$' | head -n1)
    shot=$STAGE/tv-picture.png
    for _ in $(seq 20); do
        import -window "$w" "$shot"
        blue=$(convert "$shot" -alpha off -fuzz 6% -fill black +opaque '#0C1840' -fill white \
            -opaque '#0C1840' -format '%[fx:round(mean*w*h)]' info:)
        [ "$blue" -lt 50000 ] || break
        sleep 0.5
    done
    echo "the TV picture window shows $blue pixels of the box's picture"
    [ "$blue" -ge 50000 ] || fail "the TV picture window does not show the box's picture"
    # Closed as a person closes it, it goes alone; the remote stays.
    wmctrl -i -c "$w"
    wait_for 10 sh -c "! xdotool search --onlyvisible --name '^TV picture$' | grep -q ." ||
        fail "the TV picture window did not close"
    sleep 1
    [ -n "$(app_program)" ] || fail "closing the TV picture window ended the program"
    wait_for 10 sh -c "xdotool search --name '^Kanalino\.' | grep -q ." ||
        fail "the remote's window is gone"
}
neutrino_box() { web_box neutrino /control/standby "key KEY_OK"; }
enigma2_box() { web_box enigma2 /api/statusinfo "key 352 KEY_OK"; }
WEB_PASSWORD='Geh-7&x!'
web_ini() { printf '[INI]\\r\\nDBOXip=127.0.0.1\\r\\nDBOXpassword=%s\\r\\nBoxKind=%s\\r\\nBoxUser=root\\r\\n' "$WEB_PASSWORD" "$1"; }

# Two known boxes: the old one logged in, then the Enigma2 box on 127.0.0.2 chosen from the
# menu of a right click (keys: Boxes, the second box). Its first key goes to it, nothing more
# to the old box, and the close writes the chosen box as the current one.
SECOND_RECORD=
second_records() { sed -E 's/^[0-9]+ //' "$SECOND_RECORD"; }
second_has() { second_records | grep -qxF -- "$1"; }
switching_boxes() {
    local mark
    SECOND_RECORD=$STAGE/box/second.log
    (exec nsenter --target "$STAGE_NS" --user --net --preserve-credentials -- \
        "$BOXSIM" --kind enigma2 --listen 127.0.0.2 --http-port 80 --wol-port 0 --event-times \
        >"$SECOND_RECORD" 2>"$STAGE/box/second.err") &
    disown $!
    wait_for 10 second_has_ready || fail "the second box simulator does not listen"
    expect_login_bytes
    second_start_brings_it_forward
    click_zone 27 212 23 23 # OK
    expect_event 'telnet line rcsim KEY_OK 0  300'
    mark=$(wc -l <"$STAGE_RECORD")
    xdotool mousemove --sync --window "$(app_window)" 75 228 click 3
    sleep 1
    xdotool key --delay 300 Down Right Down Return
    wait_for 20 second_has 'popup kanalino bereit.' || fail "the chosen box was not asked"
    click_zone 27 212 23 23 # OK
    wait_for 20 second_has 'key 352 KEY_OK' || fail "the key did not reach the chosen box"
    second_has 'http GET /api/remotecontrol?command=352' || fail "not the key's request"
    sleep 1
    ! tail -n +"$((mark + 1))" "$STAGE_RECORD" | sed -E 's/^[0-9]+ //' |
        grep -vxF 'telnet disconnect' || fail "the old box got more after the switch"
    wmctrl -i -c "$(app_window)"
    expect_ended
    grep -q '^DBOXip=127.0.0.2' "$STAGE_INI" || fail "the chosen box was not written as DBOXip"
    grep -q '^BoxKind=enigma2' "$STAGE_INI" || fail "the chosen box's kind was not written"
    # The password of the box left is in Wine's Credential Manager (CredWrite), not in the file.
    [ "$(grep -c 'Password=' "$STAGE_INI")" = 0 ] ||
        fail "a Password= line is in the settings file: $(grep 'Password=' "$STAGE_INI")"
    in_wine reg query 'HKCU\Software\Wine\Credential Manager' /s
    grep -qF 'kanalino://127.0.0.1' "$STAGE/wine-tools.out" ||
        fail "the Credential Manager holds no kanalino://127.0.0.1"
}
second_has_ready() { second_records | grep -q '^ready '; }
# A file whose second box keeps its password in its section: at the close the line is gone and
# the Credential Manager holds it; at the next start, chosen from the menu, that box logs in with
# it (Basic authentication, no login dialog), and DBOXpassword stayed as written.
logged_in_twice() { [ "$(records | grep -cxF "telnet password $E2E_PASSWORD")" -ge 2 ]; }
app_window_there() { [ -n "$(app_window)" ]; }
popup_twice() { [ "$(records | grep -cxF 'popup kanalino bereit.')" -ge 2 ]; }
known_box_password_moves() {
    SECOND_RECORD=$STAGE/box/second.log
    (exec nsenter --target "$STAGE_NS" --user --net --preserve-credentials -- \
        "$BOXSIM" --kind enigma2 --listen 127.0.0.2 --http-port 80 --wol-port 0 --event-times \
        --user root --password "$WEB_PASSWORD" >"$SECOND_RECORD" 2>"$STAGE/box/second.err") &
    disown $!
    wait_for 10 second_has_ready || fail "the second box simulator does not listen"
    expect_login_bytes
    wmctrl -i -c "$(app_window)"
    expect_ended
    [ "$(grep -c 'Password=' "$STAGE_INI")" = 0 ] ||
        fail "the Password= line stayed: $(grep 'Password=' "$STAGE_INI")"
    grep -qxF "DBOXpassword=$E2E_PASSWORD"$'\r' "$STAGE_INI" || fail "DBOXpassword changed"
    grep -qF "$WEB_PASSWORD" "$STAGE_INI" && fail "the second box's password is in the file"
    app_start
    wait_for 30 logged_in_twice || fail "the next start did not log in"
    wait_for 30 app_window_there || fail "no window at the next start"
    # The ready popup is the login's end; the window, gone into the notification area, is
    # brought back and its menu opened, as a person would.
    wait_for 30 popup_twice || fail "no ready popup at the next start"
    second_start_brings_it_forward
    xdotool mousemove --sync --window "$(app_window)" 75 228 click 3
    sleep 1
    xdotool key --delay 300 Down Right Down Return
    wait_for 20 second_has 'popup kanalino bereit.' || fail "the chosen box did not log in"
    second_has "http authorization Basic $(printf 'root:%s' "$WEB_PASSWORD" | base64)" ||
        fail "the chosen box was not asked with the keyring's password"
    ! second_has 'auth refused' || fail "a request went without the password"
    wmctrl -i -c "$(app_window)"
    expect_ended
}
KNOWN_BOX_PASSWORD='[INI]\r\nDBOXip=127.0.0.1\r\nDBOXpassword=geheim 7&x\r\n[Box 1]\r\nAddress=127.0.0.1\r\nKind=telnet\r\nName=127.0.0.1\r\n[Box 2]\r\nAddress=127.0.0.2\r\nKind=enigma2\r\nName=Vu+ Uno 4K SE\r\nUser=root\r\nPassword=Geh-7&x!\r\n'
TWO_BOXES='[INI]\r\nDBOXip=127.0.0.1\r\nDBOXpassword=geheim 7&x\r\n[Box 1]\r\nAddress=127.0.0.1\r\nKind=telnet\r\nName=127.0.0.1\r\n[Box 2]\r\nAddress=127.0.0.2\r\nKind=enigma2\r\nName=Vu+ Uno 4K SE\r\nMac=00:11:22:33:44:66\r\n'

# wine_command ARGS...: Kanalino.exe as a command typed into a console, under Wine in the
# stage; OUT, ERR and RC afterwards.
wine_command() {
    RC=0
    (cd "$STAGE/app" && timeout 60 nsenter --target "$STAGE_NS" --user --net \
        --preserve-credentials -- "$WINE_RUN" "${WINE_RUN_ARGS[@]}" "$STAGE/app/Kanalino.exe" \
        "$@" >"$STAGE/command.out" 2>"$STAGE/command.err") || RC=$?
    OUT=$(tr -d '\r' <"$STAGE/command.out")
    ERR=$(tr -d '\r' <"$STAGE/command.err")
}
expect_wine_command() { # RC -- ARGS...
    local rc=$1
    shift 2
    wine_command "$@"
    [ "$RC" = "$rc" ] || fail "Kanalino.exe $*: exit status $RC, not $rc (out: $OUT; err: $ERR)"
}

# The command line of the Windows build: commands to the running copy, their output and exit
# status on the console, a usage error, --quit; then a start by a command.
command_line() {
    expect_login_bytes
    expect_wine_command 0 -- --key OK
    expect_event 'telnet line rcsim KEY_OK 0  300'
    expect_wine_command 0 -- --status
    echo "Kanalino.exe --status: $OUT"
    [[ "$OUT" == "Box 127.0.0.1: running"* ]] || fail "--status printed: $OUT"
    expect_wine_command 0 -- --message 'Grüße'
    expect_event 'popup Grüße'
    expect_wine_command 2 -- --key NOPE
    [[ "$ERR" == *"there is no key 'NOPE'; the keys are: 1 2 3"* ]] || fail "--key NOPE: $ERR"
    expect_wine_command 1 -- --channel arte
    [ "$ERR" = "Box: the box does not offer a channel list" ] || fail "--channel: $ERR"
    expect_wine_command 0 -- --quit
    expect_ended
    expect_ini "$SEVEN_KEYS"
    # No copy runs: the command's process becomes the remote and sends the key once it is in.
    (cd "$STAGE/app" && exec nsenter --target "$STAGE_NS" --user --net --preserve-credentials -- \
        "$WINE_RUN" "${WINE_RUN_ARGS[@]}" "$STAGE/app/Kanalino.exe" --key UP \
        >>"$STAGE/kanalino.out" 2>&1) &
    APP=$!
    disown "$APP"
    expect_event 'telnet line rcsim KEY_UP 0  300' 60
    expect_wine_command 0 -- --quit
    expect_ended
}

scenario "under Wine: the command line" command_line
# A first start in an empty folder: "Set up your box" shows and stays when the remote goes into
# the notification area, nothing reaches the box meanwhile, the address typed with the keys
# (Tab to "Enter the address…", Space, the address, Enter) starts the login, the ready popup
# reaches the box, and the close writes the address into the new settings file.
# The dialog's title in the language the program speaks.
SETUP_TITLE='Set up your box'
setup_window() { xdotool search --onlyvisible --name "^$SETUP_TITLE\$" 2>/dev/null | head -n1; }
setup_shown() { [ -n "$(setup_window)" ]; }
setup_gone() { ! setup_shown; }
box_heard_nothing() { ! records | grep -vq '^ready '; }
first_start_in_an_empty_folder() {
    wait_for 30 setup_shown || fail "no \"Set up your box\" at a start without a settings file"
    wait_for 20 window_hidden || fail "the window did not go into the notification area"
    setup_shown || fail "the dialog went with the remote"
    box_heard_nothing || fail "the box heard something before an address was chosen"
    xdotool windowactivate --sync "$(setup_window)" || fail "the dialog could not take the focus"
    xdotool key --delay 100 Tab space
    xdotool type --delay 60 '127.0.0.1'
    xdotool key Return
    wait_for 20 setup_gone || fail "the dialog stayed after the address was entered"
    expect_event 'http GET /control/message?popup=kanalino%20bereit.' 30
    expect_event 'popup kanalino bereit.'
    local want got
    want=$(printf '%s\n' "telnet connect" "telnet line root" "telnet password " \
        "http GET /control/message?popup=kanalino%20bereit.")
    got=$({ records | grep -v '^ready \|^popup ' || true; } | head -n 4)
    [ "$got" = "$want" ] || {
        printf 'expected:\n%s\nactual:\n%s\n' "$want" "$got" >&2
        fail "the login did not reach the box as expected"
    }
    second_start_brings_it_forward
    wmctrl -i -c "$(app_window)"
    expect_ended
    grep -q '^DBOXip=127.0.0.1' "$STAGE_INI" || fail "the address was not written as DBOXip"
}

# The same first start with a German user locale: the dialog is "Box einrichten", the remote's
# title stays, and the box gets the same bytes and the file the same lines as in English.
first_start_in_german() {
    first_start_in_an_empty_folder
    records | grep -v '^ready ' >"$E2E_ROOT/first-start-records.de"
    cp "$STAGE_INI" "$E2E_ROOT/first-start-ini.de"
    [ -s "$E2E_ROOT/first-start-ini.en" ] || return 0 # the English scenario was left out
    cmp "$E2E_ROOT/first-start-ini.en" "$E2E_ROOT/first-start-ini.de" ||
        fail "the settings file differs between English and German"
    diff "$E2E_ROOT/first-start-records.en" "$E2E_ROOT/first-start-records.de" >&2 ||
        fail "the box heard other bytes in German"
}
first_start_in_english() {
    first_start_in_an_empty_folder
    records | grep -v '^ready ' >"$E2E_ROOT/first-start-records.en"
    cp "$STAGE_INI" "$E2E_ROOT/first-start-ini.en"
}

scenario "under Wine: login, second start, a key, a message, closed by the window manager" \
    login_keys_message_and_close
scenario "under Wine: the power symbol writes nothing" power_symbol
scenario "under Wine: the first start in an empty folder, the address typed into Set up your box" \
    first_start_in_english none
SETUP_TITLE='Box einrichten'
E2E_APP_ENV=(LANG=de_DE.UTF-8)
scenario "under Wine: the first start with a German user locale, Box einrichten, the same bytes" \
    first_start_in_german none
SETUP_TITLE='Set up your box'
E2E_APP_ENV=()
scenario "under Wine: the second box chosen from the menu" switching_boxes "$TWO_BOXES"
scenario "under Wine: a known box's password moved into the Credential Manager" \
    known_box_password_moves "$KNOWN_BOX_PASSWORD"
scenario "under Wine: closed by taskkill" closed_by_taskkill
scenario "under Wine: the end of the session" closed_by_session_end
scenario "under Wine: a killed copy and an ended Wine server, ten times" dead_copy_and_wine_server
scenario "under Wine: an umlaut typed into the message box" typed_umlaut
WINE_LOG_PIXELS=192
scenario "under Wine at 200 %: size, shape, a click" at_200_percent
WINE_LOG_PIXELS=144
scenario "under Wine at 150 %: size, shape, a click" at_150_percent
WINE_LOG_PIXELS=96

BOXSIM_ARGS=(--kind neutrino --user root --password "$WEB_PASSWORD" --wol-port 0)
scenario "under Wine: a Neutrino box over HTTP with a user and password" neutrino_box \
    "$(web_ini neutrino)"
BOXSIM_ARGS=(--kind enigma2 --user root --password "$WEB_PASSWORD" --wol-port 0)
scenario "under Wine: an Enigma2 box over HTTP with a user and password" enigma2_box \
    "$(web_ini enigma2)"

# An Enigma2 box whose web server speaks TLS with a certificate made now: the dialog shows its
# fingerprint before anything reaches the box, Alt+A accepts it, the status and a key go over
# TLS, and the close pins it (CertSha256).
certificate_window() {
    xdotool search --onlyvisible --name "^The box's certificate\$" 2>/dev/null | head -n1
}
certificate_shown() { [ -n "$(certificate_window)" ]; }
https_box() {
    wait_for 30 certificate_shown || fail "no dialog for the box's certificate"
    ! records | grep -q '^http ' || fail "a request reached the box before the certificate was accepted"
    xdotool windowactivate --sync "$(certificate_window)" || fail "the dialog could not take the focus"
    xdotool key alt+a
    expect_event "http GET /api/statusinfo" 30
    expect_event "popup kanalino bereit."
    click_zone 27 212 23 23 # OK
    expect_event "key 352 KEY_OK"
    wmctrl -i -c "$(app_window)"
    expect_ended
    grep -q '^CertSha256=' "$STAGE_INI" || fail "the accepted certificate was not pinned"
}
HTTPS_CERTS=$(mktemp -d)
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 -subj /CN=box \
    -keyout "$HTTPS_CERTS/key.pem" -out "$HTTPS_CERTS/cert.pem" 2>/dev/null
BOXSIM_ARGS=(--kind enigma2 --wol-port 0 --tls-cert "$HTTPS_CERTS/cert.pem"
    --tls-key "$HTTPS_CERTS/key.pem")
scenario "under Wine: an Enigma2 box over HTTPS, its certificate accepted" https_box \
    '[INI]\r\nDBOXip=https://127.0.0.1:80\r\nBoxKind=enigma2\r\n'
rm -rf "$HTTPS_CERTS"

BOXSIM_ARGS=("${FLOOD_BOX_ARGS[@]}")
scenario "under Wine: keys clicked while the box floods the connection" keys_during_a_flood
BOXSIM_ARGS=()
finish

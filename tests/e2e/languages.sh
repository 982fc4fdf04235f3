#!/usr/bin/env bash
# shellcheck disable=SC2317,SC2034 # the scenario functions and word tables are used by name
# The desktop's language: with LANG=de_DE.UTF-8 the menu's entries, a dialog's title and
# buttons and a painted key's tooltip read German over AT-SPI (as a screen reader reads them),
# with LANG=C English; in both the box receives the same bytes and the settings file at the
# close is the same, byte for byte.
# shellcheck source=lib/stage.sh
source "$(dirname "$0")/lib/stage.sh"

command -v /usr/libexec/at-spi2-registryd >/dev/null || {
    echo "missing: at-spi2-core (scripts/setup installs it)"
    echo "0 passed, 1 failed"
    exit 1
}
"$E2E_PYTHON" -c 'import pyatspi' 2>/dev/null || {
    echo "missing: python3-pyatspi (scripts/setup installs it)"
    echo "0 passed, 1 failed"
    exit 1
}

# The desktop's accessibility: a session bus of its own and at-spi's bus launcher on it (which
# starts the accessibility bus and its registry), both on socket files that the program in its
# network namespace reaches. Only the program and the reader are given the session bus; the
# program speaks on the accessibility bus without a desktop setting that asks for it.
A11Y=$E2E_ROOT/a11y
mkdir -p "$A11Y"
chmod 700 "$A11Y"
E2E_SESSION_BUS=unix:path=$A11Y/session
dbus-daemon --session --address="$E2E_SESSION_BUS" --nofork --nopidfile >"$A11Y/session.log" 2>&1 &
E2E_A11Y_PIDS=($!)
for _ in $(seq 200); do
    [ -S "$A11Y/session" ] && break
    sleep 0.05
done
XDG_RUNTIME_DIR=$A11Y DBUS_SESSION_BUS_ADDRESS=$E2E_SESSION_BUS \
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$A11Y/launcher.log" 2>&1 &
E2E_A11Y_PIDS+=($!)
trap 'kill "${E2E_A11Y_PIDS[@]}" 2>/dev/null; stage_stop; rm -rf "$E2E_ROOT"' EXIT
a11y_bus_up() {
    DBUS_SESSION_BUS_ADDRESS=$E2E_SESSION_BUS dbus-send --session --print-reply \
        --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1
}
wait_for 10 a11y_bus_up || echo "the accessibility bus did not start" >&2
E2E_A11Y_ENV=(DBUS_SESSION_BUS_ADDRESS="$E2E_SESSION_BUS" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1)

# What a screen reader reads of the program: "ROLE|NAME|DESCRIPTION" lines.
read_aloud() {
    DBUS_SESSION_BUS_ADDRESS=$E2E_SESSION_BUS "$E2E_PYTHON" "$E2E_HERE/lib/atspi_tree.py" Kanalino \
        2>/dev/null || true
}
reads() { read_aloud | grep -qxF -- "$1"; }
expect_read() { # LINE [SECONDS]
    wait_for "${2:-15}" reads "$1" || {
        echo "read over AT-SPI:" >&2
        read_aloud >&2
        fail "a screen reader does not read: $1"
    }
}

menu_reads() { grep -qxF -- "$1" "$menu" 2>/dev/null; }
expect_menu() { # LINE
    wait_for 15 menu_reads "$1" || {
        echo "the menu read over AT-SPI:" >&2
        cat "$menu" >&2 2>/dev/null
        fail "a screen reader does not read in the menu: $1"
    }
}

window_gone() { ! xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }

right_click() { # X Y: the menu of the remote
    xdotool mousemove --sync --window "$(app_window)" "$1" "$2" click 3
}

# A language's words, as a table: what each one must read.
words_de=(
    'push button|Ziffer 1|Ziffer 1 – 1 im Tastaturmodus'
    'push button|Lauter|Lauter – Pos1 im Tastaturmodus'
    'filler|Statusanzeige|Box 127.0.0.1: eingeschaltet'
    'menu item|Boxen im Netzwerk suchen…|'
    'menu item|Sender…|'
    'menu item|Box aufwecken|'
    'menu item|Beenden|'
    'dialog|Boxen im Netzwerk suchen|'
    'push button|Verwenden|'
    'push button|Schließen|' # the scan of a network without boxes ends at once
)
words_en=(
    'push button|Digit 1|Digit 1 — 1 in keyboard mode'
    'push button|Volume up|Volume up — Home in keyboard mode'
    'filler|Status light|Box 127.0.0.1: running'
    'menu item|Find boxes on the network…|'
    'menu item|Channels…|'
    'menu item|Wake the box|'
    'menu item|Quit|'
    'dialog|Find boxes on the network|'
    'push button|Use|'
    'push button|Close|'
)

# One run in a language: the keys' words, the menu, the finder dialog, two keys and a message
# at the box, then the close by the window manager. What the box got and the settings file
# written are kept for the comparison.
in_language() { # NAME: de or en
    local -n words=words_$1
    ready_on_desktop
    expect_read "${words[0]}"
    expect_read "${words[1]}"
    expect_read "${words[2]}"
    click_zone 27 212 23 23 # OK
    expect_record 'rcsim [KEY_OK] [0] [300]'
    click 72 491 # the message box
    sleep 0.3
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 20 'Hallo Box'
    xdotool key Return
    expect_request "$(popup_request 'Hallo%20Box')"

    # The menu, as a screen reader learns of it: by the focus of its entries.
    local menu=$STAGE/menu.txt listener
    DBUS_SESSION_BUS_ADDRESS=$E2E_SESSION_BUS "$E2E_PYTHON" "$E2E_HERE/lib/atspi_tree.py" \
        --menus "$menu" Kanalino 2>"$STAGE/menus.err" &
    listener=$!
    wait_for 10 test -e "$menu.ready" || fail "the menu's listener did not start"
    right_click 75 228
    xdotool key --delay 150 Down Down # Boxes, then the finder
    expect_menu "${words[3]}"
    expect_menu "${words[4]}"
    expect_menu "${words[5]}"
    expect_menu "${words[6]}"
    kill "$listener"
    xdotool key Return
    expect_read "${words[7]}"
    expect_read "${words[8]}"
    expect_read "${words[9]}"
    local title=${words[7]#dialog|}
    title=${title%|}
    local dialog
    dialog=$(xdotool search --onlyvisible --name "^$title\$" | head -n1)
    [ -n "$dialog" ] || fail "no window is called $title"
    xdotool windowactivate --sync "$dialog" key --clearmodifiers Escape
    wait_for 10 window_gone "$title" || fail "the finder did not close"

    wmctrl -i -c "$(app_window)"
    wait_for 15 app_ended || fail "the program did not end"
    cp "$STAGE_RECORD" "$E2E_ROOT/record.$1"
    http_requests >"$E2E_ROOT/requests.$1"
    cp "$STAGE_INI" "$E2E_ROOT/ini.$1"
}

german() { in_language de; }

# English, then the same bytes at the box and in the file as the German run's.
english() {
    in_language en
    local what
    for what in record requests ini; do
        [ -s "$E2E_ROOT/$what.de" ] || fail "the German run left no $what" || return 1
        cmp "$E2E_ROOT/$what.de" "$E2E_ROOT/$what.en" || {
            diff "$E2E_ROOT/$what.en" "$E2E_ROOT/$what.de" >&2
            fail "the $what differs between German and English"
            return 1
        }
    done
}

E2E_APP_ENV=(LANG=de_DE.UTF-8 "${E2E_A11Y_ENV[@]}")
scenario "German: LANG=de_DE.UTF-8" german
E2E_APP_ENV=(LANG=C "${E2E_A11Y_ENV[@]}")
scenario "English: LANG=C, and the same bytes as in German" english
E2E_APP_ENV=()
finish

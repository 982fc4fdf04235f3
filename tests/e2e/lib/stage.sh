# shellcheck shell=bash
# The stage of the end-to-end scripts: a private X desktop (Xvfb, openbox, trayer), and per
# scenario a fresh program folder and a private network namespace in which busybox's telnetd
# (with the login program of fixtures/) listens on port 23 and python3's http.server on
# port 80, so that Kanalino talks to the box exactly as in the field. xdotool plays the user.
#
# A script sources this file with the build folder as its first argument, defines one
# function per scenario and runs each with `scenario NAME FUNCTION [INI]`; `finish` prints
# "N passed, M failed" and gives the exit status. A scenario runs with `set -e`: any helper
# that does not see what it waits for fails it, and the stage's logs are printed.
#
# Every wait is bounded and polls; nothing relies on a fixed long sleep.

set -uo pipefail

E2E_BUILD=$(cd "${1:?the build folder}" && pwd)
E2E_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
E2E_FIXTURES=$E2E_HERE/fixtures
E2E_SHOTS=$E2E_BUILD/screenshots

if [ -z "${KANALINO_IN_XSESSION:-}" ]; then
    KANALINO_IN_XSESSION=1 exec "$E2E_HERE/../support/xsession.sh" bash "$0" "$E2E_BUILD"
fi

for tool in busybox python3 nsenter unshare ss xdotool xwininfo xclip wmctrl import xmessage; do
    command -v "$tool" >/dev/null || {
        echo "missing tool: $tool (scripts/setup installs it)"
        echo "0 passed, 1 failed"
        exit 1
    }
done
# The distribution's python3, not a per-user one that a PATH shim might pick.
E2E_PYTHON=$(command -v /usr/bin/python3 || command -v python3)
# The program speaks English unless a scenario gives it another language (E2E_APP_ENV), whatever
# the desktop the tests are run from speaks.
export LANG=C.UTF-8
unset LANGUAGE LC_ALL LC_MESSAGES
# Variables the program is started with (NAME=VALUE ...), for the scenario that sets them.
E2E_APP_ENV=()

E2E_PASSED=0
E2E_FAILED=0
E2E_ROOT=$(mktemp -d)
E2E_EXTRA_PIDS=()
trap 'stage_stop; rm -rf "$E2E_ROOT"' EXIT

# --- results ---------------------------------------------------------------------------------

fail() {
    echo "FAIL: $*" >&2
    return 1
}

# scenario NAME FUNCTION [INI]: a fresh stage (INI is the settings file's content as a printf
# format; the word "none" leaves the file out), the function run under `set -e`, then the stage taken down.
# KANALINO_E2E_ONLY=TEXT runs only the scenarios whose name holds TEXT.
scenario() {
    local name=$1 function=$2 ini=${3:-$E2E_DEFAULT_INI}
    [[ "$name" == *"${KANALINO_E2E_ONLY:-}"* ]] || return 0
    echo "--- $name"
    local status=0
    if stage_start "$ini"; then
        (set -e; "$function")
        status=$?
    else
        status=1
    fi
    if [ "$status" -eq 0 ]; then
        E2E_PASSED=$((E2E_PASSED + 1))
        echo "ok: $name"
    else
        E2E_FAILED=$((E2E_FAILED + 1))
        echo "FAILED: $name"
        stage_dump
    fi
    stage_stop
}

finish() {
    echo "$E2E_PASSED passed, $E2E_FAILED failed"
    [ "$E2E_FAILED" -eq 0 ]
    exit
}

# --- waiting ---------------------------------------------------------------------------------

# wait_for SECONDS COMMAND...: polls COMMAND every 50 ms until it succeeds or time runs out.
# at_least N COMMAND...: COMMAND prints a number that is at least N.
at_least() {
    local n=$1
    shift
    [ "$("$@")" -ge "$n" ]
}

wait_for() {
    local limit=$1
    shift
    local tries=$((limit * 20))
    while [ "$tries" -gt 0 ]; do
        "$@" 2>/dev/null && return 0
        sleep 0.05
        tries=$((tries - 1))
    done
    return 1
}

# --- the stage -------------------------------------------------------------------------------

E2E_PASSWORD='geheim 7&x'
# Settings files are given as printf formats (\r\n line ends).
E2E_DEFAULT_INI="[INI]\\r\\nDBOXip=127.0.0.1\\r\\nDBOXpassword=$E2E_PASSWORD\\r\\n"

namespace_apart() { # PID: the process has a network namespace of its own
    local theirs
    theirs=$(readlink "/proc/$1/ns/net") && [ "$theirs" != "$(readlink /proc/self/ns/net)" ] &&
        # and its user namespace has its root mapped: unshare writes the map only after it has
        # made the namespaces, and an unmapped root may not bring the loopback up.
        [ -n "$(cat "/proc/$1/uid_map" 2>/dev/null)" ]
}

in_stage() {
    nsenter --target "$STAGE_NS" --user --net --preserve-credentials -- "$@"
}

stage_listening() { # PORT
    in_stage ss -Hltn "sport = :$1" | grep -q LISTEN
}

# A network namespace of the stage's own with only a loopback; STAGE_NS is the process that
# keeps it alive.
stage_network_up() {
    unshare --net --map-root-user sleep infinity &
    STAGE_NS=$!
    disown "$STAGE_NS"
    wait_for 5 namespace_apart "$STAGE_NS" ||
        fail "no private network namespace (unshare --net)" || return 1
    in_stage ip link set lo up || fail "loopback not up" || return 1
}

# expect_ini CONTENT: the settings file afterwards, byte for byte (CONTENT uses \r\n escapes).
expect_ini() {
    local want
    want=$(mktemp)
    # shellcheck disable=SC2059
    printf "$1" >"$want"
    cmp -s "$want" "$STAGE_INI" || {
        echo "expected settings file:" >&2
        cat -A "$want" >&2
        echo "actual:" >&2
        cat -A "$STAGE_INI" >&2
        rm -f "$want"
        fail "the settings file is not as expected"
        return 1
    }
    rm -f "$want"
}

stage_start() {
    local ini=$1
    STAGE=$(mktemp -d "$E2E_ROOT/stage.XXXX")
    mkdir -p "$STAGE/app" "$STAGE/box" "$STAGE/runtime"
    chmod 700 "$STAGE/runtime"
    cp "$E2E_BUILD/bin/Kanalino" "$STAGE/app/"
    # shellcheck disable=SC2059
    [ "$ini" = none ] || printf "$ini" >"$STAGE/app/Kanalino.ini"
    STAGE_INI=$STAGE/app/Kanalino.ini
    STAGE_RECORD=$STAGE/box/record.log
    STAGE_HTTP_LOG=$STAGE/box/http.log
    : >"$STAGE_RECORD"
    : >"$STAGE_HTTP_LOG"
    printf '#!/bin/sh\nexec "%s/login" "%s"\n' "$E2E_FIXTURES" "$STAGE_RECORD" >"$STAGE/box/login"
    chmod +x "$STAGE/box/login"

    stage_network_up || return 1

    stage_start_telnetd
    (cd "$STAGE/box" && exec nsenter --target "$STAGE_NS" --user --net --preserve-credentials -- \
        "$E2E_PYTHON" -u -m http.server --bind 127.0.0.1 --directory "$E2E_FIXTURES/www" 80 \
        >/dev/null 2>"$STAGE_HTTP_LOG") &
    STAGE_HTTPD=$!
    disown "$STAGE_HTTPD"
    wait_for 10 stage_listening 23 || fail "telnetd does not listen" || return 1
    wait_for 10 stage_listening 80 || fail "the web server does not listen" || return 1

    app_start
}

stage_start_telnetd() {
    (cd "$STAGE/box" && exec nsenter --target "$STAGE_NS" --user --net --preserve-credentials -- \
        busybox telnetd -F -p 23 -l "$STAGE/box/login" >>"$STAGE/box/telnetd.log" 2>&1) &
    STAGE_TELNETD=$!
    disown "$STAGE_TELNETD"
}

# Starts Kanalino from the stage's program folder; APP is its process id.
app_start() {
    (cd "$STAGE/app" && XDG_RUNTIME_DIR=$STAGE/runtime exec env "${E2E_APP_ENV[@]}" \
        nsenter --target "$STAGE_NS" --user --net --preserve-credentials -- ./Kanalino \
        >>"$STAGE/kanalino.out" 2>&1) &
    APP=$!
    disown "$APP"
}

# Every process in the stage's namespace, the namespace holder last.
stage_stop() {
    [ -n "${STAGE_NS:-}" ] || return 0
    local ns pid
    ns=$(readlink "/proc/$STAGE_NS/ns/net" 2>/dev/null)
    if [ -n "$ns" ]; then
        for pid in /proc/[0-9]*; do
            pid=${pid#/proc/}
            [ "$pid" = "$STAGE_NS" ] && continue
            [ "$(readlink "/proc/$pid/ns/net" 2>/dev/null)" = "$ns" ] && kill -KILL "$pid" 2>/dev/null
        done
    fi
    kill -KILL "$STAGE_NS" 2>/dev/null
    for pid in "${E2E_EXTRA_PIDS[@]}"; do kill "$pid" 2>/dev/null; done
    E2E_EXTRA_PIDS=()
    wait_for 5 process_gone "$STAGE_NS"
    STAGE_NS=
}

stage_dump() {
    local file
    for file in "$STAGE_RECORD" "$STAGE_HTTP_LOG" "$STAGE/box/telnetd.log" "$STAGE/kanalino.out" \
        "$STAGE/second.out" "$STAGE_INI"; do
        [ -e "$file" ] || continue
        echo "----- ${file#"$STAGE"/}"
        cat -A "$file" | tail -n 60
    done
}

# --- what reached the box --------------------------------------------------------------------

# The record of the telnet side (see fixtures/login): "login ...", "password ...",
# "line ..." and "rcsim [arg]...". A mark is the number of records so far.
record_mark() { wc -l <"$STAGE_RECORD"; }

record_has() { grep -qxF -- "$1" "$STAGE_RECORD"; }

# The request lines the web server logged, one per request.
http_requests() {
    sed -n 's/^[^"]*"\(.*\)" [0-9-]* [0-9-]*$/\1/p' "$STAGE_HTTP_LOG"
}
http_mark() { http_requests | wc -l; }

popup_request() { # ENCODED_TEXT: the request line of one popup
    printf 'GET /control/message?popup=%s HTTP/1.1' "$1"
}

http_has() { http_requests | grep -qxF -- "$1"; }

expect_record() { # LINE [SECONDS]
    wait_for "${2:-10}" record_has "$1" || fail "the box never recorded: $1"
}

expect_request() { # REQUEST_LINE [SECONDS]
    wait_for "${2:-10}" http_has "$1" || fail "the web server never logged: $1"
}

records_since_count() { # MARK COUNT: at least COUNT records after MARK
    [ "$(($(record_mark) - $1))" -ge "$2" ]
}

# expect_records_since MARK LINE...: waits until as many records as lines have come after
# MARK, then requires them to be exactly these lines and no more. The terminal's records and
# rcsim's come from two processes, so each of the two streams is compared in its own order.
expect_records_since() {
    local mark=$1
    shift
    wait_for 10 records_since_count "$mark" "$#" || true
    local expected actual stream
    expected=$(printf '%s\n' "$@")
    actual=$(tail -n +"$((mark + 1))" "$STAGE_RECORD")
    for stream in '^rcsim ' '^(login|password|line) '; do
        if [ "$(grep -E "$stream" <<<"$actual")" != "$(grep -E "$stream" <<<"$expected")" ]; then
            echo "expected records:" >&2
            printf '  %s\n' "$@" >&2
            echo "actual records:" >&2
            printf '%s\n' "$actual" | sed 's/^/  /' >&2
            fail "the box did not receive exactly the expected lines"
            return 1
        fi
    done
    [ "$(wc -l <<<"$actual")" -eq "$(wc -l <<<"$expected")" ] || fail "unexpected records"
}

# The records a key command line gives: the line as the shell read it, and what rcsim got.
key_records() { # KEY TIMEOUT
    printf 'line rcsim %s 0  %s\n' "$1" "$2"
    printf 'rcsim [%s] [0] [%s]\n' "$1" "$2"
}

macro_records() { # KEY TIMEOUT
    printf 'line rcsim %s 0 %s\n' "$1" "$2"
    printf 'rcsim [%s] [0] [%s]\n' "$1" "$2"
}

# --- the window ------------------------------------------------------------------------------

app_window() { xdotool search --name '^Kanalino\.' 2>/dev/null | head -n1; }

window_viewable() {
    local w
    w=$(app_window)
    [ -n "$w" ] && xwininfo -id "$w" 2>/dev/null | grep -q 'Map State: IsViewable'
}
window_hidden() { ! window_viewable; }

process_gone() { ! kill -0 "$1" 2>/dev/null; }

app_running() { kill -0 "$APP" 2>/dev/null; }
app_ended() { ! app_running; }

expect_window_shown() { wait_for 10 window_viewable || fail "the window is not shown"; }

# click X Y: a left click at a point of the remote-control picture.
click() {
    local w
    w=$(app_window)
    [ -n "$w" ] || fail "no Kanalino window to click" || return 1
    xdotool mousemove --sync --window "$w" "$1" "$2" click 1
}

# click_zone X Y W H: a click in the middle of a hot zone's rectangle.
click_zone() { click $(($1 + $3 / 2)) $(($2 + $4 / 2)); }

# The login and the ready announcement of a start (or a reset) have reached the box.
expect_login() { # COUNT: the how-many-th login
    wait_for 15 at_least "$1" login_count || fail "login number $1 never completed"
    wait_for 15 at_least "$1" ready_count || fail "ready announcement number $1 never arrived"
}
login_count() { grep -cxF "password $E2E_PASSWORD" "$STAGE_RECORD" || true; }
ready_count() { http_requests | grep -cxF "$(popup_request 'kanalino%20bereit.')" || true; }

# --- the notification area -------------------------------------------------------------------

# The absolute centre "X Y" of Kanalino's icon docked in trayer, or nothing.
tray_icon_centre() {
    local trayer
    for trayer in $(xdotool search --class trayer 2>/dev/null); do
        xwininfo -tree -id "$trayer" 2>/dev/null |
            sed -n 's/.*("Kanalino" "Kanalino")  *\([0-9]*\)x\([0-9]*\)+-*[0-9]*+-*[0-9]*  *+\(-*[0-9]*\)+\(-*[0-9]*\).*/\1 \2 \3 \4/p' |
            while read -r w h x y; do
                [ "$w" -gt 1 ] && [ "$h" -gt 1 ] && echo "$((x + w / 2)) $((y + h / 2))"
            done
    done | head -n1
}
tray_icon_shown() { [ -n "$(tray_icon_centre)" ]; }
tray_icon_gone() { ! tray_icon_shown; }

# The window has gone into the notification area: hidden, with its icon docked.
expect_in_tray() {
    wait_for 10 window_hidden || fail "the window did not hide"
    wait_for 10 tray_icon_shown || fail "no icon in the notification area"
}

restore_from_tray() {
    local centre
    centre=$(tray_icon_centre)
    [ -n "$centre" ] || fail "no icon to click" || return 1
    # shellcheck disable=SC2086
    xdotool mousemove --sync $centre click 1
    wait_for 10 window_viewable || fail "a click on the icon did not bring the window back"
    wait_for 10 tray_icon_gone || fail "the icon stayed after the restore"
}

# Start, login and the hide three seconds after start, then the window back from the tray:
# where most scenarios begin.
ready_on_desktop() {
    expect_login 1
    expect_in_tray
    restore_from_tray
}

# --- the log view ----------------------------------------------------------------------------

# The text of the log view: a click into it, select all, copy, read the clipboard. The keys
# reach the program, and its copy the clipboard, a while after xdotool returns: on a busy
# machine the first reads can still find the clipboard empty, so the copy is read until it
# holds something, for five seconds at most (an empty view stays empty).
log_view_text() {
    local text tries=25
    while [ "$tries" -gt 0 ]; do
        if [ $((tries % 5)) -eq 0 ]; then
            click 70 450
            xdotool key --clearmodifiers ctrl+a ctrl+c
        fi
        text=$(xclip -o -selection clipboard 2>/dev/null) || text=
        [ -z "$text" ] || break
        sleep 0.2
        tries=$((tries - 1))
    done
    printf '%s\n' "$text"
}

# --- pictures for a person -------------------------------------------------------------------

screenshot() { # NAME
    mkdir -p "$E2E_SHOTS"
    import -window root "$E2E_SHOTS/$1.png"
}

# Pixels of exactly one colour in a picture.
pixels_of() { # PNG COLOUR
    convert "$1" -alpha off -fill black +opaque "$2" -fill white -opaque "$2" \
        -format '%[fx:round(mean*w*h)]' info:
}
# The picture's surround, which must never show.
key_coloured_pixels() { pixels_of "$1" '#0B0C0D'; }
# The olive of the address and message boxes, which only the remote has.
picture_pixels() { pixels_of "$1" '#404000'; }

# A plain window under Kanalino's place, so the shaped outline shows against something.
backdrop() {
    xmessage -geometry 420x640+120+90 -bg '#3a6ea5' -fg white \
        "$(printf 'a window behind Kanalino\n%.0s' $(seq 30))" >/dev/null 2>&1 &
    E2E_EXTRA_PIDS+=($!)
    disown $!
    wait_for 10 sh -c 'xdotool search --onlyvisible --class Xmessage | grep -q .'
}

#!/usr/bin/env bash
# The command line end to end: the real program against the box simulator of each kind, in a
# private network namespace (ports 23 and 80 as in the field), on a private X display with a
# notification area. Each command is a second process that hands its command to the running
# copy: the exact line or request at the box, what it prints, its exit status. Then a start by
# a command, a running copy that hangs, usage errors, another user's process on the channel,
# and a command's process that has no display and a settings file it must not touch.
set -uo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${KANALINO_IN_XSESSION:-}" ]; then
    KANALINO_IN_XSESSION=1 exec "$here/../support/xsession.sh" "$0" "$build"
fi

work=$(mktemp -d)
chmod 755 "$work"
NS=
cleanup() {
    stop_all
    [ -n "$NS" ] && kill -KILL "$NS" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

passed=0
failed=0
fail() {
    echo "FAIL: $*" >&2
    return 1
}

wait_for() { # SECONDS COMMAND...
    local tries=$(($1 * 20))
    shift
    while [ "$tries" -gt 0 ]; do
        "$@" 2>/dev/null && return 0
        sleep 0.05
        tries=$((tries - 1))
    done
    return 1
}

unshare --net --map-root-user sleep infinity &
NS=$!
in_ns() { nsenter --target "$NS" --user --net --preserve-credentials -- "$@"; }
# Magic packets go to the limited broadcast, which the loopback then carries.
wait_for 5 in_ns ip link set lo up && in_ns ip route add broadcast 255.255.255.255 dev lo table local || {
    echo "no private network namespace (unshare --net)"
    exit 1
}

# --- the box, the running copy, a command ------------------------------------------------------

APP_DIR=$work/app
RUNTIME=$work/runtime
BOX_LOG=$work/box.log
ready_lines() { grep -c '^ready' "$BOX_LOG" 2>/dev/null || true; }
start_box() { # KIND [SIMULATOR OPTIONS...]
    local kind=$1 ready
    shift
    ready=$(($(ready_lines) + 1))
    (exec nsenter --target "$NS" --user --net --preserve-credentials -- \
        "$build/bin/kanalino-boxsim" --kind "$kind" "$@" >>"$BOX_LOG" 2>>"$work/box.err") &
    wait_for 10 at_least "$ready" ready_lines || fail "the box simulator did not start"
}
at_least() { # N COMMAND...
    local n=$1
    shift
    [ "$("$@")" -ge "$n" ]
}
box_has() { grep -qxF -- "$1" "$BOX_LOG"; }
expect_box() { # LINE
    wait_for 10 box_has "$1" || fail "the box never recorded: $1"
}

# The copies of this stage's program (other tests may run theirs meanwhile).
app_pids() {
    local pid
    for pid in $(pgrep -x Kanalino || true); do
        [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$APP_DIR/Kanalino" ] && echo "$pid"
    done
    return 0
}
copies() { app_pids | wc -l; }
no_copy() { [ "$(copies)" = 0 ]; }
start_app() {
    (cd "$APP_DIR" && XDG_RUNTIME_DIR=$RUNTIME exec nsenter --target "$NS" --user --net \
        --preserve-credentials -- ./Kanalino >>"$work/app.out" 2>&1) &
}

# kanalino ARGS...: a command's process, as a person types it; OUT, ERR and RC afterwards.
kanalino() {
    RC=0
    (cd "$APP_DIR" && XDG_RUNTIME_DIR=$RUNTIME timeout 40 nsenter --target "$NS" --user --net \
        --preserve-credentials -- ./Kanalino "$@" >"$work/out" 2>"$work/err") || RC=$?
    OUT=$(cat "$work/out")
    ERR=$(cat "$work/err")
}
expect_command() { # RC [STDOUT] -- ARGS...: the command's exit status and its output
    local rc=$1 out=$2
    shift 3
    kanalino "$@"
    [ "$RC" = "$rc" ] || fail "kanalino $*: exit status $RC, not $rc (out: $OUT; err: $ERR)" ||
        return 1
    [ -z "$out" ] || [ "$OUT" = "$out" ] || fail "kanalino $*: printed '$OUT', not '$out'"
}

# Every process of the stage: the copies, and whatever runs in its network namespace.
stop_all() {
    local pid ns
    for pid in $(app_pids); do kill -CONT "$pid" 2>/dev/null; kill -KILL "$pid" 2>/dev/null; done
    ns=$(readlink "/proc/$NS/ns/net" 2>/dev/null)
    for pid in /proc/[0-9]*; do
        pid=${pid#/proc/}
        [ "$pid" != "$NS" ] && [ -n "$ns" ] &&
            [ "$(readlink "/proc/$pid/ns/net" 2>/dev/null)" = "$ns" ] && kill -KILL "$pid" 2>/dev/null
    done
    wait_for 5 no_copy
}

fresh() { # SETTINGS (printf format)
    stop_all
    rm -rf "$APP_DIR" "$RUNTIME" "$BOX_LOG" "$work/app.out" "$work/box.err"
    mkdir -p "$APP_DIR"
    mkdir -m 700 "$RUNTIME"
    cp "$build/bin/Kanalino" "$APP_DIR/"
    # shellcheck disable=SC2059
    printf "$1" >"$APP_DIR/Kanalino.ini"
}

scenario() { # NAME FUNCTION
    [[ "$1" == *"${KANALINO_E2E_ONLY:-}"* ]] || return 0
    echo "--- $1"
    (
        set -eE
        trap 'echo "stopped at line $LINENO: $BASH_COMMAND" >&2' ERR
        "$2"
    )
    if [ $? = 0 ]; then
        passed=$((passed + 1))
        echo "ok: $1"
    else
        failed=$((failed + 1))
        echo "FAILED: $1"
        for file in "$BOX_LOG" "$work/box.err" "$work/app.out" "$APP_DIR/Kanalino.ini"; do
            [ -e "$file" ] && { echo "----- ${file#"$work"/}"; tail -n 40 "$file"; }
        done
    fi
}

ini() { # KIND
    if [ "$1" = telnet ]; then
        printf '[INI]\\r\\nDBOXip=127.0.0.1\\r\\nDBOXpassword=geheim\\r\\n'
    else
        printf '[INI]\\r\\nDBOXip=127.0.0.1\\r\\nBoxKind=%s\\r\\n' "$1"
    fi
}

ready_line() { # KIND: the box's word that the remote has reached it
    echo "popup kanalino bereit."
}

# --- scenarios -------------------------------------------------------------------------------

# Each option against a box of each kind: KIND, then the lines the key and the zap give.
each_option() { # KIND KEY_LINE KEY_REQUEST
    local kind=$1
    fresh "$(ini "$kind")"
    start_box "$kind" --channels 12 --wol-port 9 --wol-listen 0.0.0.0
    start_app
    expect_box "$(ready_line "$kind")"

    expect_command 0 "" -- --key ok
    expect_box "$2"
    [ -z "$3" ] || expect_box "$3"

    expect_command 0 "" -- --message 'Grüße & mehr = 1'
    expect_box 'popup Grüße & mehr = 1'

    kanalino --status
    [ "$RC" = 0 ] || fail "--status: exit status $RC ($ERR)"
    [[ "$OUT" == "Box 127.0.0.1: running"* ]] || fail "--status printed: $OUT"
    echo "kanalino --status: $OUT"

    if [ "$kind" = telnet ]; then
        # The old box's web server knows no channel list: the box's word, exit status 1.
        expect_command 1 "" -- --channel arte
        [ "$ERR" = "Box: the box does not offer a channel list" ] || fail "--channel: $ERR"
        expect_command 1 "" -- --wake
        [ "$ERR" = "Wake-on-LAN: no MAC of the box known" ] || fail "--wake: $ERR"
    else
        expect_command 0 "Zapped to arte HD" -- --channel ARTE
        expect_box "zap arte HD"
        kanalino --status
        [[ "$OUT" == "Box 127.0.0.1: running, arte HD"* ]] || fail "--status after the zap: $OUT"
        expect_command 1 "" -- --channel 'no such channel'
        [ "$ERR" = "no channel of the box is called 'no such channel'" ] || fail "$ERR"
        expect_command 0 "Wake-on-LAN sent to 00:11:22:33:44:55" -- --wake
        expect_box "wol 00:11:22:33:44:55"
    fi

    expect_command 0 "" -- --quit
    wait_for 10 no_copy || fail "--quit left the copy running"
    grep -q '^CodeKey=27' "$APP_DIR/Kanalino.ini" || fail "the settings were not written at --quit"
    expect_command 1 "" -- --status
    [ "$ERR" = "kanalino: Kanalino is not running" ] || fail "--status without a copy: $ERR"
}
telnet_box() { each_option telnet "telnet line rcsim KEY_OK 0  300" ""; }
neutrino_box() { each_option neutrino "key KEY_OK" "http GET /control/rcem?KEY_OK"; }
enigma2_box() { each_option enigma2 "key 352 KEY_OK" "http GET /api/remotecontrol?command=352"; }

# No copy runs: the command's process becomes the remote, logs in and then sends the key.
started_by_a_command() {
    fresh "$(ini telnet)"
    start_box telnet
    (cd "$APP_DIR" && XDG_RUNTIME_DIR=$RUNTIME exec nsenter --target "$NS" --user --net \
        --preserve-credentials -- ./Kanalino --key OK >>"$work/app.out" 2>&1) &
    expect_box "popup kanalino bereit."
    expect_box "telnet line rcsim KEY_OK 0  300"
    [ "$(copies)" = 1 ] || fail "not exactly one copy runs"
    expect_command 0 "" -- --key UP
    expect_box "telnet line rcsim KEY_UP 0  300"
}

# The running copy hangs (stopped): the command gives up after 5 s with a clear line, and no
# second copy starts beside it.
hung_copy() {
    fresh "$(ini enigma2)"
    start_box enigma2
    start_app
    expect_box "popup kanalino bereit."
    local copy started took
    copy=$(app_pids)
    kill -STOP "$copy"
    started=$(date +%s%N)
    kanalino --key OK
    took=$((($(date +%s%N) - started) / 1000000))
    kill -CONT "$copy"
    echo "a hung copy: the command gave up after $took ms: $ERR"
    [ "$RC" = 1 ] || fail "exit status $RC, not 1"
    [[ "$ERR" == "kanalino: the running copy of Kanalino does not answer within 5 s"* ]] ||
        fail "the line: $ERR"
    [ "$took" -lt 9000 ] || fail "it took $took ms"
    [ "$(copies)" = 1 ] || fail "a second copy was started"
    ! box_has "key 352 KEY_OK" || fail "the key went after all"
    expect_command 0 "" -- --key OK
    expect_box "key 352 KEY_OK"
}

# Usage errors end with status 2 and a clear line, and change nothing at the box.
usage_errors() {
    fresh "$(ini enigma2)"
    start_box enigma2
    start_app
    expect_box "popup kanalino bereit."
    local mark long
    mark=$(wc -l <"$BOX_LOG")
    expect_command 2 "" -- --bogus
    [[ "$ERR" == "kanalino: Unknown option 'bogus'."* ]] || fail "--bogus: $ERR"
    expect_command 2 "" -- --key NOPE
    [[ "$ERR" == *"there is no key 'NOPE'; the keys are: 1 2 3"*"VOLUMEUP VOLUMEDOWN POWER"* ]] ||
        fail "--key NOPE: $ERR"
    expect_command 2 "" -- --key
    [[ "$ERR" == "kanalino: Missing value after '--key'."* ]] || fail "--key: $ERR"
    expect_command 2 "" -- --wake --show
    expect_command 2 "" -- --key OK --key UP
    expect_command 2 "" -- stray
    # One argument may have 128 KiB on Linux: the longest the system passes is refused here.
    long=$(head -c 131000 /dev/zero | tr '\0' x)
    expect_command 2 "" -- --message "$long"
    [[ "$ERR" == "kanalino: a message has at most 32767 characters; this one has 131000"* ]] ||
        fail "a long message: $ERR"
    sleep 0.5
    [ "$(tail -n +"$((mark + 1))" "$BOX_LOG" | grep -cv '^http GET /api/\(statusinfo\|getcurrent\)$')" = 0 ] ||
        fail "the box got something: $(tail -n +"$((mark + 1))" "$BOX_LOG")"
    # Bytes that are no UTF-8 still make a message, with the replacement character for them.
    expect_command 0 "" -- --message $'gr\xfcn'
    expect_box $'popup gr\xef\xbf\xbdn'
    expect_command 0 "" -- --help
    [[ "$OUT" == *"--channel <NAME>"* && "$OUT" == *"--list-keys"* ]] || fail "--help: $OUT"
    expect_command 0 "Kanalino 1.5.62" -- --version
}

# A command's process loads no window system and reads no settings: it has no display, an
# unknown Qt platform, and a settings file beside it that blocks whoever opens it.
no_window_system_no_settings() {
    fresh "$(ini enigma2)"
    start_box enigma2
    start_app
    expect_box "popup kanalino bereit."
    mkdir -p "$work/elsewhere"
    cp "$build/bin/Kanalino" "$work/elsewhere/"
    mkfifo "$work/elsewhere/Kanalino.ini"
    RC=0
    (cd "$work/elsewhere" && env -u DISPLAY QT_QPA_PLATFORM=nowhere XDG_RUNTIME_DIR=$RUNTIME \
        timeout 20 nsenter --target "$NS" --user --net --preserve-credentials -- \
        ./Kanalino --key RED >"$work/out" 2>"$work/err") || RC=$?
    [ "$RC" = 0 ] || fail "exit status $RC: $(cat "$work/err")"
    expect_box "key 398 KEY_RED"
    [ "$(ls "$work/elsewhere")" = "$(printf 'Kanalino\nKanalino.ini')" ] ||
        fail "the command's process wrote beside itself: $(ls "$work/elsewhere")"
    rm -rf "$work/elsewhere"
}

# Another user's process that reaches the channel (its folder and socket opened to everyone
# here) is turned away before a word: only the same user's commands are taken.
another_user() {
    fresh "$(ini enigma2)"
    start_box enigma2
    start_app
    expect_box "popup kanalino bereit."
    local socket asked
    wait_for 10 sh -c "ls '$RUNTIME'/*.socket >/dev/null 2>&1" || fail "no socket"
    socket=$(ls "$RUNTIME"/*.socket)
    chmod 777 "$RUNTIME" "$socket"
    asked='import socket, sys
s = socket.socket(socket.AF_UNIX)
s.connect(sys.argv[1])
try:
    s.sendall(sys.argv[2].encode() + b"\n")
    s.settimeout(5)
    print(repr(s.recv(16)))
except (ConnectionResetError, BrokenPipeError):
    print("reset")'
    request="command key KEY_GREEN - $(($(date +%s%3N) + 5000))"
    runuser -u nobody -- python3 -c "$asked" "$socket" "$request" >"$work/out" 2>&1 || true
    echo "another user's process read: $(cat "$work/out")"
    grep -qx "b''\|reset" "$work/out" || fail "another user was answered: $(cat "$work/out")"
    wait_for 10 grep -qxF "kanalino: a process of another user on the single-instance channel was dropped" \
        "$work/app.out" || fail "the copy did not say it turned another user away"
    # A request of this user's that does not read is dropped too, with its line.
    python3 -c "$asked" "$socket" "command jump KEY_OK - 1" >"$work/out" 2>&1 || true
    grep -qx "b''\|reset" "$work/out" || fail "a broken request was answered: $(cat "$work/out")"
    wait_for 10 grep -qxF "kanalino: a request that does not read on the single-instance channel was dropped" \
        "$work/app.out" || fail "the copy did not say it dropped a broken request"
    sleep 0.5
    ! box_has "key 399 KEY_GREEN" || fail "another user's key reached the box"
    # The same request from this user is taken.
    python3 -c "$asked" "$socket" "$request" >"$work/out" 2>&1 || true
    grep -q "b'ok" "$work/out" || fail "this user was not answered: $(cat "$work/out")"
    expect_box "key 399 KEY_GREEN"
}

# --show brings the remote back from the notification area.
show_from_tray() {
    fresh "$(ini enigma2)"
    start_box enigma2
    start_app
    expect_box "popup kanalino bereit."
    local window
    wait_for 10 sh -c "xdotool search --name '^Kanalino\\.' >/dev/null" || fail "no window"
    window=$(xdotool search --name '^Kanalino\.' | head -n1)
    wait_for 10 sh -c "! xwininfo -id $window | grep -q IsViewable" || fail "it did not hide"
    expect_command 0 "" -- --show
    wait_for 10 sh -c "xwininfo -id $window | grep -q IsViewable" || fail "--show did not show it"
}

# Two known boxes: --box by name or address makes one current, and the command goes to it.
two_boxes() {
    fresh '[INI]\r\nDBOXip=127.0.0.1\r\nBoxKind=enigma2\r\n[Box 1]\r\nAddress=127.0.0.1\r\nKind=enigma2\r\nName=Wohnzimmer\r\n[Box 2]\r\nAddress=127.0.0.2\r\nKind=neutrino\r\nName=K\xfcche\r\n'
    start_box enigma2
    start_box neutrino --listen 127.0.0.2
    start_app
    expect_box "popup kanalino bereit."
    expect_command 0 "" -- --box küche --key OK
    expect_box "key KEY_OK"
    expect_box "http GET /control/rcem?KEY_OK"
    expect_command 0 "" -- --box 127.0.0.1 --key UP
    expect_box "key 103 KEY_UP"
    expect_command 2 "" -- --box 'Keller Box' --key OK
    [ "$ERR" = "no known box is called 'Keller Box'; the known boxes: Wohnzimmer, Küche" ] ||
        fail "$ERR"
    expect_command 0 "" -- --quit
    wait_for 10 no_copy || fail "--quit left it running"
    grep -q '^DBOXip=127.0.0.1' "$APP_DIR/Kanalino.ini" || fail "the current box was not written"
}

scenario "each option, the old box (telnet)" telnet_box
scenario "each option, a Neutrino box" neutrino_box
scenario "each option, an Enigma2 box" enigma2_box
scenario "a start by a command" started_by_a_command
scenario "a running copy that hangs" hung_copy
scenario "usage errors" usage_errors
scenario "no window system and no settings in a command's process" no_window_system_no_settings
scenario "another user's process on the channel" another_user
scenario "--show from the notification area" show_from_tray
scenario "two known boxes, by name and address" two_boxes
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]

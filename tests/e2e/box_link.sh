#!/usr/bin/env bash
# Kanalino and the box simulator together in a private network namespace, so Kanalino talks
# to ports 23 and 80 exactly as in the field: the login, a painted key, a typed popup, and the
# settings written at SIGTERM.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${KANALINO_IN_XSESSION:-}" ]; then
    KANALINO_IN_XSESSION=1 KANALINO_NO_TRAY=1 exec "$here/../support/xsession.sh" "$0" "$build"
fi

work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; wait 2>/dev/null; rm -rf "$work"' EXIT
cp "$build/bin/Kanalino" "$build/bin/kanalino-boxsim" "$work/"
printf '[INI]\r\nDBOXip=127.0.0.1\r\nDBOXpassword=pw-123\r\n' >"$work/Kanalino.ini"
mkdir -m 700 "$work/runtime"
cd "$work"

XDG_RUNTIME_DIR="$work/runtime" unshare --net --map-root-user bash -c '
    ip link set lo up
    # Kanalino takes this shell'"'"'s place below; the simulator ends with it.
    setpriv --pdeathsig KILL ./kanalino-boxsim >box.log &
    for _ in $(seq 100); do grep -q "^ready" box.log && break; sleep 0.05; done
    exec ./Kanalino' >kanalino.log 2>&1 &
app=$!

fail() { echo "FAIL: $*"; echo "--- box.log"; cat box.log; echo "--- kanalino.log"; cat kanalino.log; exit 1; }
expect() { # waits up to 10 s for an exact line of the box's record
    for _ in $(seq 200); do grep -qxF -- "$1" box.log 2>/dev/null && return 0; sleep 0.05; done
    fail "the box never recorded: $1"
}
click() { xdotool mousemove $((181 + $1)) $((134 + $2)) click 1; }

expect "telnet line root"
expect "telnet password pw-123"
expect "popup kanalino bereit."
click 38 223 # OK
expect "telnet line rcsim KEY_OK 0  300"
click 73 90 # REC: the first series ends with three KEY_HOME lines
expect "telnet line rcsim KEY_RIGHT 0 300"
click 72 491 # the message box: its text is selected, typing replaces it
sleep 0.3
xdotool type --delay 20 'Hallo & gruen'
xdotool key Return
expect "popup Hallo & gruen"
grep -qF 'pw-123' kanalino.log && fail "the password reached the program's output"

kill -TERM $app 2>/dev/null || pkill -TERM -x Kanalino
for _ in $(seq 100); do kill -0 $app 2>/dev/null || break; sleep 0.05; done
grep -q '^DBOXpassword=pw-123' Kanalino.ini || fail "the password line changed"
grep -q '^TimeouT=300' Kanalino.ini || fail "TimeouT not written back"
echo "1 passed, 0 failed"

#!/usr/bin/env bash
# Kanalino against the box simulator as a Neutrino and as an Enigma2 box, each asking for HTTP
# Basic authentication, in a private network namespace (port 80 as in the field): the status
# request and "kanalino bereit.", a painted key, a typed popup, the MAC learned and written at
# SIGTERM, a channel chosen by name from the channel window, and the password in no output of
# the run.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${KANALINO_IN_XSESSION:-}" ]; then
    KANALINO_IN_XSESSION=1 KANALINO_NO_TRAY=1 exec "$here/../support/xsession.sh" "$0" "$build"
fi

password='Geh-7&x!'
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; wait 2>/dev/null; rm -rf "$work"' EXIT
cp "$build/bin/Kanalino" "$build/bin/kanalino-boxsim" "$work/"
mkdir -m 700 "$work/runtime"
cd "$work"

fail() { echo "FAIL ($kind): $*"; echo "--- box.log"; cat box.log; echo "--- kanalino.log"; cat kanalino.log; exit 1; }
expect() { # waits up to 10 s for an exact line of the box's record
    for _ in $(seq 200); do grep -qxF -- "$1" box.log 2>/dev/null && return 0; sleep 0.05; done
    fail "the box never recorded: $1"
}
click() { xdotool mousemove $((181 + $1)) $((134 + $2)) click 1; }

passed=0
for kind in neutrino enigma2; do
    rm -f box.log kanalino.log
    printf '[INI]\r\nDBOXip=127.0.0.1\r\nDBOXpassword=%s\r\nBoxKind=%s\r\nBoxUser=root\r\n' \
        "$password" "$kind" >Kanalino.ini
    # shellcheck disable=SC2016 # expanded by the inner shell
    KIND=$kind PASSWORD=$password XDG_RUNTIME_DIR="$work/runtime" \
        unshare --net --map-root-user bash -c '
        ip link set lo up
        setpriv --pdeathsig KILL ./kanalino-boxsim --kind "$KIND" --user root \
            --password "$PASSWORD" --wol-port 0 >box.log &
        for _ in $(seq 100); do grep -q "^ready" box.log && break; sleep 0.05; done
        exec ./Kanalino' >kanalino.log 2>&1 &
    app=$!

    authorization="http authorization Basic $(printf 'root:%s' "$password" | base64)"
    if [ "$kind" = neutrino ]; then
        expect "http GET /control/standby"
        expect "popup kanalino bereit."
        expect "http GET /control/info?hwinfo"
        click 38 223 # OK
        expect "key KEY_OK"
    else
        expect "http GET /api/statusinfo"
        expect "popup kanalino bereit."
        expect "http GET /api/deviceinfo"
        click 38 223 # OK
        expect "key 352 KEY_OK"
    fi
    expect "$authorization"
    grep -qxF "auth refused" box.log && fail "a request went without the user and password"
    click 72 491 # the message box: its text is selected, typing replaces it
    sleep 0.3
    xdotool type --delay 20 'Hallo & gruen = 1'
    xdotool key Return
    expect "popup Hallo & gruen = 1"

    # A channel chosen by name: the menu's Channels… (Boxes, Find, Channels), a typed filter
    # and Enter zap the box with the kind's request.
    xdotool mousemove $((181 + 75)) $((134 + 228)) click 3
    sleep 0.5
    xdotool key --delay 150 Down Down Down Return
    for _ in $(seq 100); do xdotool search --onlyvisible --name '^Channels$' >/dev/null && break; sleep 0.1; done
    xdotool search --onlyvisible --name '^Channels$' >/dev/null || fail "the channel window did not show"
    if [ "$kind" = neutrino ]; then
        expect "http GET /control/getbouquet?bouquet=1&mode=TV"
    else
        expect "http GET /api/getservices?sRef=1%3A7%3A1%3A0%3A0%3A0%3A0%3A0%3A0%3A0%3AFROM%20BOUQUET%20%22userbouquet.favourites.tv%22%20ORDER%20BY%20bouquet"
    fi
    xdotool type --delay 40 'arte'
    xdotool key Return
    expect "zap arte HD"
    if [ "$kind" = neutrino ]; then
        expect "http GET /control/zapto?c00441000132f2"
    else
        expect "http GET /api/zap?sRef=1%3A0%3A19%3A283F%3A3FB%3A1%3AC00000%3A0%3A0%3A0%3A"
    fi

    kill -TERM $app 2>/dev/null || true
    for _ in $(seq 100); do kill -0 $app 2>/dev/null || break; sleep 0.05; done
    grep -q '^BoxMac=00:11:22:33:44:55' Kanalino.ini || fail "the learned MAC was not written"
    grep -q '^BoxKind='"$kind" Kanalino.ini || fail "BoxKind changed"
    grep -qF -- "$password" kanalino.log && fail "the password reached the program's output"
    [ "$(grep -rlF -- "$password" . | grep -v '^./box.log$')" = "./Kanalino.ini" ] ||
        fail "the password is in a file other than the settings: $(grep -rlF -- "$password" .)"
    [ "$(grep -cF -- "$password" Kanalino.ini)" = 1 ] || fail "the password line was copied"
    echo "ok: $kind"
    passed=$((passed + 1))
done
echo "$passed passed, 0 failed"

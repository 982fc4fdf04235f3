#!/usr/bin/env bash
# A key from the command line: `kanalino --key` typed while a copy runs, from the command's
# start to the key's request at the box (the box simulator's own clock), against curl sending
# the same GET from its start, both measured here in turn. The box is an Enigma2 simulator and
# the copy runs on a private X display in a private network namespace.
#
#   bench/command_line.sh BUILD_FOLDER
#
# KANALINO_BENCH_COMMANDS rounds (default 21). With KANALINO_BENCH_RESULTS set, the medians are
# also recorded there for bench/measure.sh (command_key_p50_us, command_curl_p50_us).
set -uo pipefail
build=$(cd "${1:?the build folder}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${KANALINO_IN_XSESSION:-}" ]; then
    KANALINO_IN_XSESSION=1 KANALINO_NO_TRAY=1 exec "$here/../tests/support/xsession.sh" "$0" "$build"
fi
rounds=${KANALINO_BENCH_COMMANDS:-21}

work=$(mktemp -d)
unshare --net --map-root-user sleep infinity &
ns=$!
# Everything in the namespace goes with it.
stop() {
    local pid own
    own=$(readlink "/proc/$ns/ns/net")
    for pid in /proc/[0-9]*; do
        pid=${pid#/proc/}
        [ "$pid" != "$ns" ] && [ "$(readlink "/proc/$pid/ns/net" 2>/dev/null)" = "$own" ] &&
            kill -KILL "$pid" 2>/dev/null
    done
    kill -KILL "$ns" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
    return 0
}
trap 'stop 2>/dev/null' EXIT
in_ns() { nsenter --target "$ns" --user --net --preserve-credentials -- "$@"; }
for _ in $(seq 100); do in_ns ip link set lo up 2>/dev/null && break; sleep 0.05; done

mkdir -m 700 "$work/runtime"
cp "$build/bin/Kanalino" "$work/"
printf '[INI]\r\nDBOXip=127.0.0.1\r\nBoxKind=enigma2\r\nBoxMac=00:11:22:33:44:55\r\n' >"$work/Kanalino.ini"
(exec nsenter --target "$ns" --user --net --preserve-credentials -- \
    "$build/bin/kanalino-boxsim" --kind enigma2 --event-times --wol-port 0 >"$work/box.log") &
(cd "$work" && XDG_RUNTIME_DIR=$work/runtime exec nsenter --target "$ns" --user --net \
    --preserve-credentials -- ./Kanalino >/dev/null 2>&1) &
for _ in $(seq 200); do grep -q "popup kanalino bereit.$" "$work/box.log" && break; sleep 0.05; done
grep -q "popup kanalino bereit.$" "$work/box.log" || { echo "the copy did not reach the box"; exit 1; }

now_ms() { echo $(($(date +%s%N) / 1000000)); }
# The box's time of the first request for TARGET after line MARK of its record.
seen_at() { # MARK TARGET
    tail -n +"$(($1 + 1))" "$work/box.log" | awk -v want="http GET $2" \
        '{ at = $1; sub(/^[0-9]+ /, "") } $0 == want { print at; exit }'
}
# One round: starts COMMAND..., waits for TARGET at the box, prints the milliseconds between.
round() { # TARGET COMMAND...
    local target=$1 mark start at
    shift
    mark=$(wc -l <"$work/box.log")
    start=$(now_ms)
    "$@" >/dev/null 2>&1
    for _ in $(seq 200); do
        at=$(seen_at "$mark" "$target")
        [ -n "$at" ] && break
        sleep 0.01
    done
    [ -n "$at" ] && echo $((at - start))
}
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

keys=() curls=()
for i in $(seq "$rounds"); do
    # Two keys in turn: the same key again within the repeat guard (300 ms) would be held back.
    if [ $((i % 2)) = 0 ]; then key=UP code=103; else key=DOWN code=108; fi
    keys+=("$(round "/api/remotecontrol?command=$code" \
        env XDG_RUNTIME_DIR="$work/runtime" nsenter --target "$ns" --user --net \
        --preserve-credentials -- "$work/Kanalino" --key "$key")")
    curls+=("$(round "/api/remotecontrol?command=$code" in_ns curl -s -o /dev/null \
        "http://127.0.0.1/api/remotecontrol?command=$code")")
    sleep 0.35
done
key_ms=$(printf '%s\n' "${keys[@]}" | median)
curl_ms=$(printf '%s\n' "${curls[@]}" | median)
echo "kanalino --key, start to the request at the box, median of $rounds: $key_ms ms (each: ${keys[*]})"
echo "curl, the same GET, median of $rounds: $curl_ms ms (each: ${curls[*]})"
if [ -n "${KANALINO_BENCH_RESULTS:-}" ]; then
    echo "command_key_p50_us $((key_ms * 1000))" >>"$KANALINO_BENCH_RESULTS"
    echo "command_curl_p50_us $((curl_ms * 1000))" >>"$KANALINO_BENCH_RESULTS"
fi

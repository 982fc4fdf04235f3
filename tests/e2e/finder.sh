#!/usr/bin/env bash
# "Find boxes on the network…" on a small network of its own: a private network and mount
# namespace (for a private system bus) whose /24 is a veth pair to a second namespace, where
# the box simulator plays three boxes on three addresses (an old telnet box, a Neutrino and an
# Enigma2 box); avahi-daemon announces the Enigma2 one. The way out of the /24 is a default
# route over a second veth pair whose sent packets are counted. The test program
# (finder/finder_lan_test.cpp) then drives the real dialog with the real scan and Avahi over
# D-Bus. Skipped (77) only where the kernel refuses namespaces.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)

if [ -z "${KANALINO_FINDER_LAN:-}" ]; then
    for tool in avahi-daemon avahi-publish dbus-daemon ip nsenter unshare; do
        command -v "$tool" >/dev/null || {
            echo "missing tool: $tool (scripts/setup installs it)"
            exit 1
        }
    done
    # As root a network and mount namespace; otherwise in a user namespace of our own as well.
    unshare_args=(--net --mount)
    [ "$(id -u)" = 0 ] || unshare_args+=(--map-root-user)
    if ! unshare "${unshare_args[@]}" true 2>/dev/null; then
        echo "SKIP: this kernel refuses network and mount namespaces (unshare ${unshare_args[*]})"
        exit 77
    fi
    if [ -z "${KANALINO_IN_XSESSION:-}" ]; then
        KANALINO_IN_XSESSION=1 KANALINO_NO_TRAY=1 exec "$here/../support/xsession.sh" "$0" "$build"
    fi
    KANALINO_FINDER_LAN=1 exec unshare "${unshare_args[@]}" "$0" "$build"
fi

# --- inside the namespaces ------------------------------------------------------------------
work=$(mktemp -d)
# Every process started here is a job of this shell (daemons in the foreground, each program
# exec'd by its job), so that all end with it: one left would hold ctest's output open.
cleanup() {
    set +e # whatever has ended already, the rest is still taken down
    kill $(jobs -p) 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap 'status=$?; cleanup; exit $status' EXIT
fail() {
    echo "FAIL: $*"
    for log in "$work"/*.log; do echo "--- $log"; cat "$log"; done
    exit 1
}
# within SECONDS COMMAND...: polls COMMAND until it succeeds, false once SECONDS have passed.
# Generous: on a loaded machine each daemon may take many seconds to come up.
within() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@" 2>/dev/null; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

# A private system bus and Avahi's run folder, seen by no one outside.
mkdir -p "$work/dbus" "$work/avahi" /run/dbus /run/avahi-daemon
mount --bind "$work/dbus" /run/dbus
mount --bind "$work/avahi" /run/avahi-daemon

# IPv6 off, so that nothing but what is asked goes out.
sysctl -qw net.ipv6.conf.all.disable_ipv6=1 net.ipv6.conf.default.disable_ipv6=1 2>/dev/null ||
    true
ip link set lo up
# The boxes' side of the /24: a namespace of its own.
unshare --net sleep infinity &
lan_pid=$!
lan=(nsenter --net="/proc/$lan_pid/ns/net")
in_lan() { "${lan[@]}" "$@"; }
lan_apart() { [ "$(readlink /proc/$lan_pid/ns/net)" != "$(readlink /proc/self/ns/net)" ]; }
within 20 lan_apart || fail "the boxes' network namespace was not made"
ip link add lan0 type veth peer name lan1
ip link set lan1 netns "/proc/$lan_pid/ns/net"
ip addr add 10.77.0.1/24 dev lan0
ip link set lan0 up
in_lan ip link set lo up
for a in 11 12 13; do in_lan ip addr add "10.77.0.$a/24" dev lan1; done
in_lan ip link set lan1 up
# The way out: any packet to an address outside the /24 leaves here, counted.
ip link add wan0 type veth peer name wan1
ip link set wan1 up
ip link set wan0 up
ip route add default dev wan0

cat >"$work/bus.conf" <<'CONF'
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=/run/dbus/system_bus_socket</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
CONF
dbus-daemon --config-file="$work/bus.conf" --nofork --nopidfile >"$work/bus.log" 2>&1 &
within 20 test -S /run/dbus/system_bus_socket || fail "the system bus did not start"
printf '[server]\nuse-ipv4=yes\nuse-ipv6=no\nallow-interfaces=lan0\nenable-dbus=yes\n[publish]\npublish-workstation=no\npublish-hinfo=no\n' >"$work/avahi.conf"
avahi-daemon -f "$work/avahi.conf" --no-drop-root --no-chroot --no-rlimits >"$work/avahi.log" 2>&1 &
# Running once its server says so on the bus: --check only finds the pid file, which the
# daemon writes before it is on the bus, and an avahi-publish started then gives up at once.
avahi_running() {
    dbus-send --system --print-reply=literal --dest=org.freedesktop.Avahi / \
        org.freedesktop.Avahi.Server.GetState | grep -qw 2
}
within 20 avahi_running || fail "avahi-daemon is not running"

sim=$build/bin/kanalino-boxsim
# nsenter execs each one, so that the test can look at their sockets by these process ids.
sims=()
"${lan[@]}" "$sim" --listen 10.77.0.11 >"$work/telnet-box.log" &
sims+=($!)
"${lan[@]}" "$sim" --kind neutrino --listen 10.77.0.12 --wol-listen 0.0.0.0 >"$work/neutrino.log" &
sims+=($!)
"${lan[@]}" "$sim" --kind enigma2 --listen 10.77.0.13 --wol-listen 0.0.0.0 >"$work/enigma2.log" &
sims+=($!)
for log in telnet-box neutrino enigma2; do
    within 20 grep -q '^ready' "$work/$log.log" || fail "the $log simulator did not start"
done
# The Enigma2 box's announcements, as its firmware makes them.
avahi-publish -a -R vuuno4kse.local 10.77.0.13 >"$work/publish-a.log" 2>&1 &
avahi-publish -s -H vuuno4kse.local "Vu+ Uno 4K SE" _e2stream._tcp 8001 >"$work/publish-s.log" 2>&1 &
avahi-publish -s -H vuuno4kse.local "Vu+ Uno 4K SE" _http._tcp 80 >"$work/publish-h.log" 2>&1 &
# The test expects the announced name: without it the scan lists the box by its address.
announced() { [ "$(grep -l Established "$work"/publish-[ash].log | wc -l)" = 3 ]; }
within 30 announced || fail "the Enigma2 box's announcements were not established"

KANALINO_FINDER_LOGS=$work KANALINO_FINDER_OUT=wan0 KANALINO_FINDER_SIMS="${sims[*]}" \
    KANALINO_FINDER_SHOT=${KANALINO_FINDER_SHOT:-$build/screenshots/finder.png} \
    QT_QPA_PLATFORM=xcb "$build/tests/e2e_finder_lan_test" 2>&1 || fail "the finder test failed"

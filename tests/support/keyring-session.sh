#!/usr/bin/env bash
# Runs a command with a system keyring as a desktop session has one: a private session bus
# (dbus-run-session) on which gnome-keyring-daemon offers the Secret Service, its login keyring
# made in a fresh home folder and unlocked, so that nothing ever prompts. The person's own bus
# and keyring are never touched; the daemon and the folder go when the command ends. The
# command sees KANALINO_TEST_KEYRING=1.
#
#   keyring-session.sh COMMAND...          # the Secret Service there, unlocked
#   keyring-session.sh --none COMMAND...   # a session bus with no Secret Service, none to start
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${KANALINO_IN_KEYRING_BUS:-}" ]; then
    none=0
    if [ "${1:-}" = --none ]; then
        none=1
        shift
    fi
    home=$(mktemp -d)
    mkdir -m 700 "$home/runtime"
    export HOME=$home XDG_DATA_HOME=$home/.local/share XDG_CONFIG_HOME=$home/.config \
        XDG_CACHE_HOME=$home/.cache XDG_RUNTIME_DIR=$home/runtime
    if [ $none = 1 ]; then
        # The session bus's own configuration would start gnome-keyring-daemon on the first
        # question; this one knows no services at all.
        dbus-run-session --config-file="$here/bare-session.conf" -- "$@"
    else
        KANALINO_IN_KEYRING_BUS=1 dbus-run-session -- "$0" "$@"
    fi
    status=$?
    rm -rf "$home"
    exit $status
fi

bus() {
    dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        "org.freedesktop.DBus.$1" "string:org.freedesktop.secrets" 2>/dev/null
}
# Reads the login keyring's password from standard input: a new keyring is made with it, unlocked.
eval "$(printf 'kanalino-test' | gnome-keyring-daemon --unlock --components=secrets)"
export GNOME_KEYRING_CONTROL
for _ in $(seq 400); do
    bus NameHasOwner | grep -q true && break
    sleep 0.05
done
bus NameHasOwner | grep -q true || { echo "keyring-session: no Secret Service on the bus"; exit 1; }
daemon=$(bus GetConnectionUnixProcessID | awk '{print $2}')
KANALINO_TEST_KEYRING=1 "$@"
status=$?
[ -n "$daemon" ] && kill "$daemon" 2>/dev/null
exit $status

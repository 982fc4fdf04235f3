# shellcheck shell=bash
# shellcheck disable=SC2034,SC2153 # set here for the scripts that source this; STAGE_NS by stage.sh
# The stage of the scripts that run Kanalino.exe under Wine (tests/win/e2e/under_wine.sh, the
# flood benchmark bench/wine_flood.sh), on top of the Linux end-to-end stage
# (tests/e2e/lib/stage.sh, sourced first): the program from the portable zip when
# KANALINO_WIN_ZIP names one (unzipped into an empty folder, run with no DLL but its own), else
# from the build folder with the Qt and runtime DLLs on its search path; the box simulator built
# for Linux as the box, in the stage's network namespace, each of its events with its time.
#
# Environment: KANALINO_HOST_BIN, the folder of the Linux kanalino-boxsim (required);
# KANALINO_WIN_ZIP; KANALINO_WIN_QT and WINEPREFIX as scripts/windows-env sets them.

WINE_RUN=$(cd "$E2E_HERE/../../scripts" && pwd)/wine-run
BOXSIM=${KANALINO_HOST_BIN:?the folder of the Linux kanalino-boxsim}/kanalino-boxsim
# What a scenario asks of the box simulator beyond the usual.
BOXSIM_ARGS=()
# The screen density Wine tells programs, as Windows' LogPixels (96: 100 %, 144: 150 %, 192:
# 200 %), for the scenarios that follow; every stage sets it in the prefix.
WINE_LOG_PIXELS=96
[ -x "$BOXSIM" ] || {
    echo "no box simulator at $BOXSIM (scripts/setup kanalino-boxsim builds it)"
    echo "0 passed, 1 failed"
    exit 1
}

# --- the stage, with the box simulator as the box ----------------------------------------------

# The program's folder: the zip's one folder, or the build's program alone.
install_program() { # FOLDER
    if [ -n "${KANALINO_WIN_ZIP:-}" ]; then
        mkdir -p "$STAGE/unzip"
        (cd "$STAGE/unzip" && cmake -E tar xf "$KANALINO_WIN_ZIP") || return 1
        local inside=("$STAGE"/unzip/*)
        if [ ${#inside[@]} -ne 1 ] || [ ! -d "${inside[0]}" ]; then
            fail "the zip holds not one folder"
            return 1
        fi
        mv "${inside[0]}" "$1"
        WINE_RUN_ARGS=(--bare)
    else
        mkdir -p "$1"
        cp "$E2E_BUILD/bin/Kanalino.exe" "$1/"
        WINE_RUN_ARGS=(--dll-dir "${KANALINO_WIN_QT:?}/bin")
    fi
}

stage_start() {
    local ini=$1
    STAGE=$(mktemp -d "$E2E_ROOT/stage.XXXX")
    mkdir -p "$STAGE/box"
    install_program "$STAGE/app" || fail "the program could not be installed" || return 1
    # shellcheck disable=SC2059
    [ "$ini" = none ] || printf "$ini" >"$STAGE/app/Kanalino.ini"
    STAGE_INI=$STAGE/app/Kanalino.ini
    STAGE_RECORD=$STAGE/box/boxsim.log
    : >"$STAGE_RECORD"
    # Wine's server makes the program's sockets, so it must start inside the stage's network
    # namespace: one lingering from an earlier Wine run outside would connect the program to
    # this machine's loopback instead of the simulator's.
    "${KANALINO_WINESERVER:-/usr/lib/wine/wineserver}" -k 2>/dev/null || true
    timeout 30 "${KANALINO_WINESERVER:-/usr/lib/wine/wineserver}" -w 2>/dev/null || true

    stage_network_up || return 1
    # Set in every stage: the Wine server ended above may not have saved the last stage's
    # value, and the next server would read an older one (a scenario at 96 after one at 144
    # then ran at 150 %, its clicks landing on other keys).
    in_wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
        /d "$WINE_LOG_PIXELS" /f || fail "LogPixels could not be set" || return 1
    (exec nsenter --target "$STAGE_NS" --user --net --preserve-credentials -- \
        "$BOXSIM" --telnet-port 23 --http-port 80 --event-times "${BOXSIM_ARGS[@]}" \
        >"$STAGE_RECORD" 2>"$STAGE/box/boxsim.err") &
    disown $!
    wait_for 10 record_has_prefix 'ready ' || fail "the box simulator does not listen" ||
        return 1
    app_start
}

# Starts Kanalino.exe under Wine in the stage's network namespace (with E2E_APP_ENV: a German
# user locale is LANG=de_DE.UTF-8 for Wine); APP is the process id of wine-run, which ends with
# the program and hands back its exit code.
app_start() {
    (cd "$STAGE/app" && exec env "${E2E_APP_ENV[@]}" nsenter --target "$STAGE_NS" --user --net \
        --preserve-credentials -- "$WINE_RUN" "${WINE_RUN_ARGS[@]}" "$STAGE/app/Kanalino.exe" \
        >>"$STAGE/kanalino.out" 2>&1) &
    APP=$!
    disown "$APP"
}

# A Wine program run in the stage (taskkill, wineboot), waited for.
in_wine() {
    nsenter --target "$STAGE_NS" --user --net --preserve-credentials -- \
        "$WINE_RUN" --bare "$@" >>"$STAGE/wine-tools.out" 2>&1
}

stage_dump() {
    local file
    for file in "$STAGE_RECORD" "$STAGE/box/boxsim.err" "$STAGE/kanalino.out" \
        "$STAGE/second.out" "$STAGE/wine-tools.out" "$STAGE_INI"; do
        [ -e "$file" ] || continue
        echo "----- ${file#"$STAGE"/}"
        cat -A "$file" | tail -n 60
    done
}

# --- what reached the box (the simulator's event lines) ---------------------------------------

# The simulator's event lines without the time each begins with.
records() { sed -E 's/^[0-9]+ //' "$STAGE_RECORD"; }
record_has() { records | grep -qxF -- "$1"; }
record_has_prefix() { records | grep -qF -- "$1"; }
# The time in milliseconds at which the box saw an event first.
record_time() {
    awk -v event="$1" '{ at = $1; sub(/^[0-9]+ /, "") } $0 == event { print at; exit }' \
        "$STAGE_RECORD"
}
expect_event() { # LINE [SECONDS]
    wait_for "${2:-20}" record_has "$1" || fail "the box never saw: $1"
}

# The first events of the session, in order: the login and the ready announcement.
expect_login_bytes() {
    local want got
    want=$(printf '%s\n' "telnet connect" "telnet line root" \
        "telnet password $E2E_PASSWORD" "http GET /control/message?popup=kanalino%20bereit.")
    wait_for 30 record_has "http GET /control/message?popup=kanalino%20bereit." || true
    # No event yet is a failure to report, not an error that ends the scenario silently.
    got=$({ records | grep -v '^ready \|^popup ' || true; } | head -n 4)
    [ "$got" = "$want" ] || {
        printf 'expected:\n%s\nactual:\n%s\n' "$want" "$got" >&2
        fail "the login did not reach the box as expected"
    }
}

expect_ended() { wait_for 20 app_ended || fail "the program did not end"; }
app_window_active() { [ "$(xdotool getactivewindow)" = "$(app_window)" ]; }

# The window on the desktop, after its hide into the notification area three seconds after
# start: a second start brings it forward and ends by itself with status 0.
second_start_brings_it_forward() {
    wait_for 20 window_hidden || fail "the window did not go into the notification area"
    (cd "$STAGE/app" && timeout 60 nsenter --target "$STAGE_NS" --user --net \
        --preserve-credentials -- "$WINE_RUN" "${WINE_RUN_ARGS[@]}" "$STAGE/app/Kanalino.exe" \
        >>"$STAGE/second.out" 2>&1) || fail "the second copy did not end by itself with status 0"
    wait_for 20 window_viewable || fail "the second start did not show the window"
    wait_for 20 app_window_active || fail "the second start did not bring the window forward"
    [ "$(xdotool search --name '^Kanalino\.' | wc -l)" -eq 1 ] || fail "a second window showed"
}

# The Linux process of Kanalino.exe: the Wine program that wine-run ($APP) started.
app_program() {
    local child
    for child in $(pgrep -P "$APP"); do
        if grep -qaF 'Kanalino.exe' "/proc/$child/cmdline" 2>/dev/null; then
            echo "$child"
        fi
    done
}

# The process id that the lock file of the running copy names (Windows' id, as Wine gave it).
lock_process_id() { head -n1 "${WINEPREFIX:?}"/drive_c/users/*/Kanalino-*.lock 2>/dev/null; }
connect_count() { records | grep -cxF 'telnet connect' || true; }
error_box_shown() { xdotool search --name '^%&irgendwas$' >/dev/null 2>&1; }

# A length in picture pixels at PERCENT, rounded as Qt rounds a window's size.
scaled() { echo $((($1 * $2 + 50) / 100)); }
# click_scaled PERCENT X Y W H: a click in the middle of a hot zone at that density.
click_scaled() {
    local w
    w=$(app_window)
    [ -n "$w" ] || fail "no Kanalino window to click" || return 1
    xdotool mousemove --sync --window "$w" "$(scaled $(($2 + $4 / 2)) "$1")" \
        "$(scaled $(($3 + $5 / 2)) "$1")" click 1
}
# The top-level window that takes the pointer at a point of the screen.
window_under() { # X Y
    xdotool mousemove --sync "$1" "$2"
    xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p'
}

now_ms() { date +%s%3N; }
resident_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
memory_within() { # PROCESS KB: resident memory at most KB
    [ "$(resident_kb "$1")" -le "$2" ]
}


# --- a runaway process on the box -------------------------------------------------------------

# What the box simulator needs to play it: the Help key's line sets the flood off, the Mute
# key's line ends it, and in between it sends as fast as Kanalino reads (at most 2000 MB).
FLOOD_BOX_ARGS=(--flood-mb 2000 --flood-after 'rcsim KEY_HELP 0  300'
    --flood-until 'rcsim KEY_MUTE 0  300')
# The digit keys 1 to 5 (their zones' X Y W H in picture pixels) and their key names; taken in
# turn, a key comes back only after the repeat guard's 300 ms.
FLOOD_KEYS=("27 307 23 27 KEY_1" "62 312 19 23 KEY_2" "99 308 19 23 KEY_3"
    "27 336 23 23 KEY_4" "62 341 23 19 KEY_5")

# The times at which the box saw an event, one a line, in order.
record_times() {
    awk -v event="$1" '{ at = $1; sub(/^[0-9]+ /, "") } $0 == event { print at }' \
        "$STAGE_RECORD"
}

# clicks_during_a_flood COUNT SPACING_MS: with the window on the desktop, sets the flood off,
# clicks COUNT keys SPACING_MS apart, ends the flood and waits for its end. Sets FLOOD_QUIET_MS
# (click to box for the Help key, before the flood), FLOOD_LATENCIES (click to box for each key,
# in ms; "lost" for one that never arrived), FLOOD_BYTES and FLOOD_MS (what the box sent, in
# how long), and FLOOD_MEMORY_KB (the resident memory before the flood, at its peak, after).
clicks_during_a_flood() {
    local count=$1 spacing=$2 program before at i key name sampler peak_file
    local clicked=() names=() times
    program=$(app_program)
    [ -n "$program" ] || fail "no Kanalino.exe process" || return 1
    before=$(resident_kb "$program")
    peak_file=$STAGE/peak-kb
    (
        peak=0
        while kb=$(resident_kb "$program" 2>/dev/null) && [ -n "$kb" ]; do
            [ "$kb" -le "$peak" ] || { peak=$kb; echo "$peak" >"$peak_file"; }
            sleep 0.05
        done
    ) &
    sampler=$!
    at=$(now_ms)
    click_zone 19 104 23 27 # Help
    expect_event 'telnet flood start' || return 1
    FLOOD_QUIET_MS=$(($(record_time 'telnet line rcsim KEY_HELP 0  300') - at))
    for ((i = 0; i < count; i++)); do
        key=${FLOOD_KEYS[i % ${#FLOOD_KEYS[@]}]}
        at=$(now_ms)
        # shellcheck disable=SC2086 # X Y W H
        click_zone ${key% *}
        clicked+=("$at")
        names+=("${key##* }")
        while [ "$(now_ms)" -lt $((at + spacing)) ]; do sleep 0.02; done
    done
    click_zone 59 280 26 19 # Mute
    wait_for 60 record_has_prefix 'telnet flood end ' || fail "the flood did not end" || return 1
    FLOOD_BYTES=$(records | sed -n 's/^telnet flood end //p')
    FLOOD_MS=$(($(record_time "telnet flood end $FLOOD_BYTES") - $(record_time 'telnet flood start')))
    FLOOD_LATENCIES=()
    for name in "${FLOOD_KEYS[@]##* }"; do
        # The n-th click on a key meets the n-th time its line reached the box.
        mapfile -t times < <(record_times "telnet line rcsim $name 0  300")
        local n=0
        for i in "${!names[@]}"; do
            [ "${names[i]}" = "$name" ] || continue
            if [ -n "${times[n]:-}" ]; then
                FLOOD_LATENCIES[i]=$((times[n] - clicked[i]))
            else
                FLOOD_LATENCIES[i]=lost
            fi
            n=$((n + 1))
        done
    done
    # The log view empties itself every five seconds; memory is read once it has.
    wait_for 15 memory_within "$program" "$before" || true
    kill "$sampler" 2>/dev/null || true
    wait "$sampler" 2>/dev/null || true
    FLOOD_MEMORY_KB=("$before" "$(cat "$peak_file" 2>/dev/null || echo "$before")"
        "$(resident_kb "$program")")
}

#!/usr/bin/env bash
# shellcheck disable=SC2317 # the scenario function is called by name
# The Windows build's CPU while idle, measured under Wine: Kanalino.exe on the stage of the Wine
# end-to-end test, logged in to the box simulator and past its start-up, then left alone with
# keyboard mode watching the keyboard; prints the share of one core that its threads used.
#
#   bench/wine_idle.sh WINDOWS_BUILD_FOLDER
#
# KANALINO_BENCH_IDLE seconds of idleness (default 60). With KANALINO_BENCH_RESULTS set, the
# figure is also recorded there for bench/measure.sh. Environment as for bench/wine_flood.sh.
here=$(cd "$(dirname "$0")" && pwd)
idle=${KANALINO_BENCH_IDLE:-60}
# shellcheck source=tests/e2e/lib/stage.sh
source "$here/../tests/e2e/lib/stage.sh"
# shellcheck source=tests/win/e2e/lib/wine_stage.sh
source "$here/../tests/win/e2e/lib/wine_stage.sh"

# CPU time of all the process's threads in nanoseconds, from the scheduler's own account.
cpu_ns() {
    local total=0 ns task
    for task in /proc/"$1"/task/*/schedstat; do
        read -r ns _ <"$task" 2>/dev/null && total=$((total + ns))
    done
    echo "$total"
}

idle_figures() {
    expect_login_bytes
    local pid
    pid=$(app_program)
    [ -n "$pid" ] || fail "no Kanalino.exe process"
    sleep 5 # past the hide into the notification area
    local before after start end percent
    before=$(cpu_ns "$pid")
    start=$(date +%s%N)
    sleep "$idle"
    after=$(cpu_ns "$pid")
    end=$(date +%s%N)
    percent=$(awk -v cpu=$((after - before)) -v wall=$((end - start)) \
        'BEGIN { printf "%.3f", 100 * cpu / wall }')
    echo "CPU while idle, Kanalino.exe under Wine, $idle s: $percent % of one core"
    if [ -n "${KANALINO_BENCH_RESULTS:-}" ]; then
        echo "idle_wine_pct $percent" >>"$KANALINO_BENCH_RESULTS"
    fi
}

scenario "Kanalino.exe under Wine, idle for $idle s" idle_figures
finish

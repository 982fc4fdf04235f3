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

# CPU time of the process's threads over a period in nanoseconds, from the scheduler's own
# account. A thread's account goes with it when it ends (Qt's pool threads end 30 s after their
# last job), so each thread is followed on its own, read every 0.1 s: what it used before the
# period is not counted, what it used after its last reading is lost. Usage: cpu_ns_over PID
# SECONDS.
cpu_ns_over() {
    local pid=$1 seconds=$2 task tid ns total=0 now end
    local -A first last
    end=$(($(date +%s%N) + seconds * 1000000000))
    for task in /proc/"$pid"/task/*; do
        read -r ns _ <"$task/schedstat" 2>/dev/null || continue
        first[${task##*/}]=$ns
    done
    while :; do
        for task in /proc/"$pid"/task/*; do
            read -r ns _ <"$task/schedstat" 2>/dev/null || continue
            tid=${task##*/}
            [ -n "${first[$tid]:-}" ] || first[$tid]=0 # started during the period
            last[$tid]=$ns
        done
        now=$(date +%s%N)
        [ "$now" -lt "$end" ] || break
        sleep 0.1
    done
    for tid in "${!last[@]}"; do total=$((total + last[$tid] - first[$tid])); done
    echo "$total"
}

idle_figures() {
    expect_login_bytes
    local pid
    pid=$(app_program)
    [ -n "$pid" ] || fail "no Kanalino.exe process"
    sleep 5 # past the hide into the notification area
    local used start end percent
    start=$(date +%s%N)
    used=$(cpu_ns_over "$pid" "$idle")
    end=$(date +%s%N)
    percent=$(awk -v cpu="$used" -v wall=$((end - start)) \
        'BEGIN { printf "%.3f", 100 * cpu / wall }')
    echo "CPU while idle, Kanalino.exe under Wine, $idle s: $percent % of one core"
    if [ -n "${KANALINO_BENCH_RESULTS:-}" ]; then
        echo "idle_wine_pct $percent" >>"$KANALINO_BENCH_RESULTS"
    fi
}

scenario "Kanalino.exe under Wine, idle for $idle s" idle_figures
finish

#!/usr/bin/env bash
# shellcheck disable=SC2317 # the scenario function is called by name
# The Windows build under a telnet flood, measured under Wine: Kanalino.exe on the stage of the
# Wine end-to-end test, the box simulator flooding the connection as fast as the program reads
# while xdotool clicks the digit keys; prints the click-to-box latencies (the simulator stamps
# each line it receives) and the resident memory before, at the peak of and after the flood.
#
#   bench/wine_flood.sh WINDOWS_BUILD_FOLDER
#
# KANALINO_FLOOD_CLICKS (default 30) clicks, KANALINO_FLOOD_SPACING_MS (default 400) apart.
# Environment as for tests/win/e2e/under_wine.sh (KANALINO_HOST_BIN, KANALINO_WIN_QT, WINEPREFIX,
# KANALINO_WIN_ZIP); `eval "$(scripts/windows-env)"` sets the last three.
here=$(cd "$(dirname "$0")" && pwd)
clicks=${KANALINO_FLOOD_CLICKS:-30}
spacing=${KANALINO_FLOOD_SPACING_MS:-400}
# shellcheck source=tests/e2e/lib/stage.sh
source "$here/../tests/e2e/lib/stage.sh"
# shellcheck source=tests/win/e2e/lib/wine_stage.sh
source "$here/../tests/win/e2e/lib/wine_stage.sh"

flood_figures() {
    expect_login_bytes
    second_start_brings_it_forward
    clicks_during_a_flood "$clicks" "$spacing"
    printf '%s\n' "${FLOOD_LATENCIES[@]}" | grep -vx lost | sort -n >"$STAGE/latencies"
    local count lost
    count=$(wc -l <"$STAGE/latencies")
    lost=$((clicks - count))
    echo "flood: $((FLOOD_BYTES / 1048576)) MB in $FLOOD_MS ms"
    echo "click to box before the flood: $FLOOD_QUIET_MS ms"
    echo "click to box during the flood: median $(sed -n "$(((count + 1) / 2))p" "$STAGE/latencies") ms," \
        "worst $(tail -n1 "$STAGE/latencies") ms, lost $lost of $clicks"
    echo "resident memory before, at the peak, after: ${FLOOD_MEMORY_KB[*]} kB"
}

BOXSIM_ARGS=("${FLOOD_BOX_ARGS[@]}")
scenario "Kanalino.exe under Wine: $clicks clicks $spacing ms apart during a flood" flood_figures
finish

#!/usr/bin/env bash
# Runs every benchmark against the programs in the given build folder and prints one table,
# each figure beside its floor measured in the same run. Usage: bench/measure.sh BUILD_DIR
# [WINDOWS_BUILD_DIR]: with the second, the Windows build's idle CPU is measured under Wine too
# (environment as for bench/wine_idle.sh).
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
windows_build=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
runs=${KANALINO_BENCH_RUNS:-7}
idle=${KANALINO_BENCH_IDLE:-60}

results=$(mktemp)
trap 'rm -f "$results"' EXIT
export KANALINO_BENCH_RESULTS=$results

echo "== in-process figures (key to wire, popup send, window shape)" >&2
QT_QPA_PLATFORM=offscreen "$build/bench/kanalino-bench-inprocess" >&2

echo "== reading the settings from a large file" >&2
"$build/bench/kanalino-bench-settings" >&2

echo "== a box flooding the telnet connection while keys are clicked" >&2
QT_QPA_PLATFORM=offscreen "$build/bench/kanalino-bench-flood" >&2

echo "== keys to a Neutrino box over HTTP, and its status polling at rest" >&2
QT_QPA_PLATFORM=offscreen "$build/bench/kanalino-bench-web-keys" >&2

echo "== a bouquet of 2 000 channels, the filter, a zap, now and next at rest" >&2
QT_QPA_PLATFORM=offscreen "$build/bench/kanalino-bench-channels" >&2

echo "== kanalino --key while a copy runs, against curl" >&2
"$here/command_line.sh" "$build" >&2

echo "== the desktop's media keys: playerctl next to the box, on a private session bus" >&2
QT_QPA_PLATFORM=offscreen dbus-run-session -- "$build/bench/kanalino-bench-mpris" >&2

echo "== two simulated hours of use" >&2
QT_QPA_PLATFORM=offscreen "$build/bench/kanalino-bench-soak" >&2

echo "== whole processes on a private X display (start-up x$runs, then ${idle} s idle)" >&2
KANALINO_NO_WM=1 KANALINO_NO_TRAY=1 "$here/../tests/support/xsession.sh" \
    "$build/bench/kanalino-bench-process" --kanalino "$build/bin/Kanalino" \
    --minimal "$build/bench/kanalino-bench-minimal" \
    --network-floor "$build/bench/kanalino-bench-minimal-network" --runs "$runs" --idle "$idle" >&2

echo "== Kanalino on a private session bus, the desktop's media widget told of it, ${idle} s idle" >&2
KANALINO_NO_WM=1 KANALINO_NO_TRAY=1 "$here/../tests/support/xsession.sh" \
    dbus-run-session -- "$build/bench/kanalino-bench-process" --kanalino "$build/bin/Kanalino" \
    --minimal "$build/bench/kanalino-bench-minimal" --idle "$idle" --idle-only kanalino_mpris >&2

if [ -n "$windows_build" ]; then
    echo "== the Windows build under Wine, ${idle} s idle" >&2
    "$here/wine_idle.sh" "$windows_build" >&2 || echo "the Wine idle measurement failed" >&2
fi

awk -v runs="$runs" -v idle="$idle" '
function ratio(a, b) { return b > 0 ? sprintf("%.2f×", a / b) : "—" }
function verdict(ok) { return ok ? "met" : "missed" }
function row(figure, mine, floor, r, target, met) {
    printf "| %s | %s | %s | %s | %s | %s |\n", figure, mine, floor, r, target, met
}
function us(v) { return v >= 1000 ? sprintf("%.2f ms", v / 1000) : sprintf("%.1f µs", v) }
function mb(kb) { return sprintf("%.1f MB", kb / 1024) }
{ v[$1] = $2 }
END {
    print "| Figure | Kanalino | Floor | Ratio | Target | Result |"
    print "|---|---|---|---|---|---|"
    row("Key to wire, `sendKey`, median", us(v["key_send_p50_us"]), us(v["key_floor_p50_us"]),
        ratio(v["key_send_p50_us"], v["key_floor_p50_us"]), "≤ 1.5×",
        verdict(v["key_send_p50_us"] <= 1.5 * v["key_floor_p50_us"]))
    row("Key to wire, `sendKey`, 99th percentile", us(v["key_send_p99_us"]), us(v["key_floor_p99_us"]),
        ratio(v["key_send_p99_us"], v["key_floor_p99_us"]), "≤ 2×",
        verdict(v["key_send_p99_us"] <= 2 * v["key_floor_p99_us"]))
    row("Key to wire, click on a hot zone, median", us(v["key_click_p50_us"]), us(v["key_floor_p50_us"]),
        ratio(v["key_click_p50_us"], v["key_floor_p50_us"]), "≤ 1.5×",
        verdict(v["key_click_p50_us"] <= 1.5 * v["key_floor_p50_us"]))
    row("Key to wire, click on a hot zone, 99th percentile", us(v["key_click_p99_us"]), us(v["key_floor_p99_us"]),
        ratio(v["key_click_p99_us"], v["key_floor_p99_us"]), "≤ 2×",
        verdict(v["key_click_p99_us"] <= 2 * v["key_floor_p99_us"]))
    row("Start-up to mapped window, median of " runs " (floor: a window with one text box)",
        sprintf("%.0f ms", v["start_kanalino_ms"]), sprintf("%.0f ms", v["start_text_ms"]),
        ratio(v["start_kanalino_ms"], v["start_text_ms"]), "≤ 1.1×",
        verdict(v["start_kanalino_ms"] <= 1.1 * v["start_text_ms"]))
    row("Start-up, bare window without text (no fonts loaded), for reference", sprintf("%.0f ms", v["start_kanalino_ms"]),
        sprintf("%.0f ms", v["start_minimal_ms"]), ratio(v["start_kanalino_ms"], v["start_minimal_ms"]), "—", "for reference")
    row("Start-up, the window with one text box also loading Qt Network and listening on a local socket, for reference",
        sprintf("%.0f ms", v["start_kanalino_ms"]), sprintf("%.0f ms", v["start_network_ms"]),
        ratio(v["start_kanalino_ms"], v["start_network_ms"]), "—", "for reference")
    row("Resident memory after start (floor: a window with one text box)", mb(v["rss_kanalino_kb"]), mb(v["rss_text_kb"]),
        sprintf("+%.1f MB", (v["rss_kanalino_kb"] - v["rss_text_kb"]) / 1024), "≤ floor + 4 MB",
        verdict(v["rss_kanalino_kb"] <= v["rss_text_kb"] + 4096))
    row("Resident memory after " idle " s idle (floor: the bare window)", mb(v["rss_kanalino_idle_end_kb"]), mb(v["rss_minimal_idle_end_kb"]),
        sprintf("+%.1f MB", (v["rss_kanalino_idle_end_kb"] - v["rss_minimal_idle_end_kb"]) / 1024),
        "≤ floor + 10 MB", verdict(v["rss_kanalino_idle_end_kb"] <= v["rss_minimal_idle_end_kb"] + 10240))
    row("Resident memory after start, the window with one text box and Qt Network, for reference", mb(v["rss_kanalino_kb"]),
        mb(v["rss_network_kb"]), sprintf("+%.1f MB", (v["rss_kanalino_kb"] - v["rss_network_kb"]) / 1024), "—", "for reference")
    row("Resident memory, bare window without text, for reference", mb(v["rss_kanalino_kb"]), mb(v["rss_minimal_kb"]),
        sprintf("+%.1f MB", (v["rss_kanalino_kb"] - v["rss_minimal_kb"]) / 1024), "—", "for reference")
    h1 = v["soak_rss_1h_kb"] - v["soak_rss_start_kb"]; h2 = v["soak_rss_2h_kb"] - v["soak_rss_1h_kb"]
    row(sprintf("Resident memory over a simulated hour (in-process, %.1f s each)", v["soak_hour_seconds"]),
        sprintf("%s → %s → %s", mb(v["soak_rss_start_kb"]), mb(v["soak_rss_1h_kb"]), mb(v["soak_rss_2h_kb"])),
        "flat", sprintf("%+.1f MB, then %+.1f MB", h1 / 1024, h2 / 1024), "flat (< 1 MB per hour)",
        verdict(h1 < 1024 && h2 < 1024))
    row("CPU while idle, keyboard mode watching, " idle " s", sprintf("%.3f %%", v["idle_kanalino_pct"]),
        sprintf("%.3f %%", v["idle_minimal_pct"]), "—", "< 0.05 % of one core",
        verdict(v["idle_kanalino_pct"] < 0.05))
    row("CPU while idle, on a session bus with MPRIS published, " idle " s", sprintf("%.3f %%", v["idle_kanalino_mpris_pct"]),
        "—", "—", "< 0.05 % of one core",
        v["idle_kanalino_mpris_published"] ? verdict(v["idle_kanalino_mpris_pct"] < 0.05) : "missed (not on the bus)")
    if ("idle_wine_pct" in v)
        row("CPU while idle, keyboard mode watching, Windows build under Wine, " idle " s",
            sprintf("%.3f %%", v["idle_wine_pct"]), "—", "—", "< 0.05 % of one core",
            verdict(v["idle_wine_pct"] < 0.05))
    else
        row("CPU while idle, Windows build under Wine", "not measured", "—", "—", "< 0.05 % of one core",
            "not measured (no Windows build given)")
    row("Popup send to the box simulator, median", us(v["popup_p50_us"]), us(v["popup_curl_p50_us"]) " (curl)",
        ratio(v["popup_p50_us"], v["popup_curl_p50_us"]), "≤ 1.5×",
        verdict(v["popup_p50_us"] <= 1.5 * v["popup_curl_p50_us"]))
    row("Popup send against a bare QNetworkAccessManager in-process, median", us(v["popup_p50_us"]),
        us(v["popup_qnam_p50_us"]), ratio(v["popup_p50_us"], v["popup_qnam_p50_us"]), "—", "for reference")
    row("Settings read at start, 10 MB file of lines without `=`, median", us(v["settings_read_10mb_p50_us"]),
        us(v["settings_floor_10mb_p50_us"]) " (bytes read, line ends found)",
        ratio(v["settings_read_10mb_p50_us"], v["settings_floor_10mb_p50_us"]), "< 1 s",
        verdict(v["settings_read_10mb_p50_us"] < 1000000))
    row("Settings read at start, 1 MB → 10 MB, medians",
        sprintf("%s → %s", us(v["settings_read_1mb_p50_us"]), us(v["settings_read_10mb_p50_us"])),
        sprintf("%s → %s", us(v["settings_floor_1mb_p50_us"]), us(v["settings_floor_10mb_p50_us"])),
        ratio(v["settings_read_10mb_p50_us"], v["settings_read_1mb_p50_us"]), "≤ 15× (linear: 10×)",
        verdict(v["settings_read_10mb_p50_us"] <= 15 * v["settings_read_1mb_p50_us"]))
    row("Click to wire while the box floods the connection, median", us(v["flood_click_p50_us"]),
        us(v["flood_quiet_click_p50_us"]) " (no flood)", ratio(v["flood_click_p50_us"], v["flood_quiet_click_p50_us"]),
        "a few ms", verdict(v["flood_click_p50_us"] < 5000))
    row("Click to wire during the flood, 99th percentile and worst", sprintf("%s, %s", us(v["flood_click_p99_us"]),
        us(v["flood_click_max_us"])), "—", "—", "a few ms", verdict(v["flood_click_p99_us"] < 10000))
    row("Clicks lost during the flood", sprintf("%d of %d", v["flood_clicks_lost"], v["flood_clicks"]), "0", "—", "none",
        verdict(v["flood_clicks_lost"] == 0))
    row(sprintf("Resident memory around the flood (%.0f MB in %.1f s): before → peak → after", v["flood_mb"], v["flood_seconds"]),
        sprintf("%s → %s → %s", mb(v["flood_rss_before_kb"]), mb(v["flood_rss_peak_kb"]), mb(v["flood_rss_after_kb"])),
        "before", sprintf("%+.1f MB after", (v["flood_rss_after_kb"] - v["flood_rss_before_kb"]) / 1024),
        "back to before (< 1 MB)", verdict(v["flood_rss_after_kb"] - v["flood_rss_before_kb"] < 1024))
    row("Key to a Neutrino box over HTTP, kept alive, median", us(v["web_key_p50_us"]), us(v["web_bare_get_p50_us"]),
        ratio(v["web_key_p50_us"], v["web_bare_get_p50_us"]), "≤ 1.5× a bare GET",
        verdict(v["web_key_p50_us"] <= 1.5 * v["web_bare_get_p50_us"]))
    row("Key to a Neutrino box over HTTP, 99th percentile", us(v["web_key_p99_us"]), us(v["web_bare_get_p99_us"]),
        ratio(v["web_key_p99_us"], v["web_bare_get_p99_us"]), "≤ 1.5× a bare GET",
        verdict(v["web_key_p99_us"] <= 1.5 * v["web_bare_get_p99_us"]))
    mpris_floor = v["mpris_dbus_send_p50_us"] + v["mpris_bare_get_p50_us"]
    row("`playerctl -p kanalino next` to the channel key at a Neutrino box, median (floor: a bare dbus-send call plus a bare GET)",
        us(v["mpris_next_p50_us"]), us(mpris_floor) sprintf(" (%s + %s)", us(v["mpris_dbus_send_p50_us"]), us(v["mpris_bare_get_p50_us"])),
        ratio(v["mpris_next_p50_us"], mpris_floor), "≤ 1.5×", verdict(v["mpris_next_p50_us"] <= 1.5 * mpris_floor))
    row("The same Next sent by dbus-send, to the key at the box, median (what Kanalino adds)", us(v["mpris_dbus_send_next_p50_us"]),
        us(mpris_floor), ratio(v["mpris_dbus_send_next_p50_us"], mpris_floor), "—", "for reference")
    row("`playerctl -l` alone, which asks Kanalino nothing (what playerctl itself takes), median", us(v["mpris_playerctl_list_p50_us"]),
        us(mpris_floor), ratio(v["mpris_playerctl_list_p50_us"], mpris_floor), "—", "for reference")
    row("Status polling every 5 s, CPU of the program thread at rest", sprintf("%.1f ms/min", v["web_status_idle_cpu_ms_per_min"]),
        "—", "—", "for reference", "for reference")
    row("A bouquet of 2 000 channels read and shown, median", us(v["channels_shown_p50_us"]),
        us(v["channels_bare_list_p50_us"]) " (the names into a bare list view)",
        ratio(v["channels_shown_p50_us"], v["channels_bare_list_p50_us"]), "≤ 1.5×",
        verdict(v["channels_shown_p50_us"] <= 1.5 * v["channels_bare_list_p50_us"]))
    row("A keystroke in the channel filter re-shown, median and worst",
        sprintf("%s, %s", us(v["channels_filter_keystroke_p50_us"]), us(v["channels_filter_keystroke_max_us"])),
        "—", "—", "within one frame (16 ms)", verdict(v["channels_filter_keystroke_max_us"] <= 16000))
    row("Resident memory with the 2 000 channels loaded", mb(v["channels_rss_loaded_kb"]), mb(v["channels_rss_before_kb"]) " (without)",
        sprintf("%+.1f MB", (v["channels_rss_loaded_kb"] - v["channels_rss_before_kb"]) / 1024), "≤ + 2 MB",
        verdict(v["channels_rss_loaded_kb"] - v["channels_rss_before_kb"] <= 2048))
    row("A channel chosen until the box took the zap, median", us(v["zap_p50_us"]), us(v["zap_bare_get_p50_us"]) " (a bare kept-alive GET)",
        ratio(v["zap_p50_us"], v["zap_bare_get_p50_us"]), "≤ 1.5×", verdict(v["zap_p50_us"] <= 1.5 * v["zap_bare_get_p50_us"]))
    row("Status with now and next at rest (every 60 s), CPU of the program thread", sprintf("%.4f %%", v["channels_idle_status_pct"]),
        "—", "—", "< 0.01 % of one core", verdict(v["channels_idle_status_pct"] < 0.01))
    row("`kanalino --key` with a copy running, from its start to the request at the box, median",
        us(v["command_key_p50_us"]), us(v["command_curl_p50_us"]) " (curl, the same GET)",
        ratio(v["command_key_p50_us"], v["command_curl_p50_us"]), "≤ 1.5×",
        verdict(v["command_key_p50_us"] <= 1.5 * v["command_curl_p50_us"]))
    row("Window shape: region scan of the 150 × 533 picture, median", us(v["shape_p50_us"]),
        us(v["shape_floor_p50_us"]) " (pixel pass)", ratio(v["shape_p50_us"], v["shape_floor_p50_us"]), "—",
        "for reference")
}' "$results"

#!/usr/bin/env bash
# Lightness benchmark (not a test): Zelvin.exe against a plain Win32 baseline
# (zelvin_baseline_tray: the same tray work and a property sheet from dialog
# templates with the same pages and controls) on the same simulated driver
# library, under Wine. Prints each figure for both, their ratio and the
# verdict against its target.
#   app/win32/bench/lightness.sh [idle-seconds]        (default 20 per phase)
# ZELVIN_BENCH_ROUNDS sets how many starts and opens give the medians
# (default 5). Builds the win64 preset into build/win64 (or $ZELVIN_BUILD_DIR)
# and the host-side reader with the linux preset into build/linux (or
# $ZELVIN_HOST_BUILD_DIR); ZELVIN_BENCH_NO_BUILD=1 takes them as they are.
set -euo pipefail
cd "$(dirname "$0")/../../.."
root=$(pwd)
idle=${1:-20}
build="${ZELVIN_BUILD_DIR:-$root/build/win64}"
host_build="${ZELVIN_HOST_BUILD_DIR:-$root/build/linux}"
if [ -z "${ZELVIN_BENCH_NO_BUILD:-}" ]; then
    cmake --preset win64 -B "$build" >/dev/null
    cmake --build "$build" -j "$(nproc)" --target Zelvin NvSwap NvAPAPI zelvin_baseline_tray zelvin_lightness_probe >/dev/null
    cmake --preset linux -B "$host_build" >/dev/null
    cmake --build "$host_build" --target zelvin_host_meter >/dev/null
fi
meter="$host_build/app/win32/bench/host/zelvin_host_meter"
export ZELVIN_WINEPREFIX="${ZELVIN_WINEPREFIX:-$root/build/wineprefix}"

xvfb_pid=""
if [ -z "${DISPLAY:-}" ]; then
    for n in $(seq 60 90); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
        Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
        xvfb_pid=$!
        export DISPLAY=":$n"
        sleep 1
        break
    done
fi
work=$(mktemp -d)
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

cp -r "$build/stage/." "$work/"
cp "$build/app/win32/bench/zelvin_baseline_tray.exe" "$build/app/win32/bench/zelvin_lightness_probe.exe" "$work/"
# Every page shown, the block-ack page among them, as the baseline has them.
printf '[Settings]\r\nDebugMode=0\r\n[Page]\r\n11n Setting=1\r\n' >"$work/Zelvin.ini"
wwork="Z:${work//\//\\}"
export NVAPAPI_SIM_STORE_DIR="$wwork\\store"
mkdir -p "$work/store"
# A full air: 32 stations soon after start and staying, so the station list
# holds 32 rows and the event log its 100.
printf 'seed = 7\nstation_arrivals_per_minute = 600\nstation_stay_seconds = 86400\n' >"$work/scenario.txt"
export NVAPAPI_SIM_SCENARIO="$wwork\\scenario.txt"
tick=$(getconf CLK_TCK)

sync="$work/sync"
export ZELVIN_PROBE_SYNC="$wwork\\sync"
# probe <exe> <arguments> <hidden title> <sheet title>: runs one program
# through the probe; its lines go to $work/probe.out and the host's readings
# at each mark to $work/marks ("<begin|end> <phase> <seconds> <switches> <ticks>").
probe() {
    rm -rf "$sync" && mkdir -p "$sync"
    : >"$work/marks"
    "$root/scripts/wine-run.sh" "$work/zelvin_lightness_probe.exe" "$wwork\\$1" "$2" "$3" "$4" "$idle" \
        | tr -d '\r' >"$work/probe.out" &
    local probe_pid=$! k=1 pid="" mark reading
    while :; do
        while [ ! -e "$sync/mark-$k" ] && kill -0 "$probe_pid" 2>/dev/null; do sleep 0.05; done
        [ -e "$sync/mark-$k" ] || break
        mark=$(cat "$sync/mark-$k")
        # The program is the host process running the copy in this run's own
        # folder: found by that exact path, never by a name.
        [ -z "$pid" ] && pid=$("$meter" find "$work/$1" | awk '{ print $1 }') || true
        reading=$([ -n "$pid" ] && "$meter" sample "$pid" || echo "gone")
        echo "$mark $(date +%s.%N) $reading" >>"$work/marks"
        touch "$sync/mark-$k.ack"
        k=$((k + 1))
    done
    wait "$probe_pid" || true
}
value() { awk -v k="$1" '$1 == k { print $2; exit }' "$work/probe.out"; }
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print -1 }'; }
# phase_rates <phase>: "<wake-ups per second> <CPU ms per second>" over the phase.
phase_rates() {
    awk -v p="$1" -v t="$tick" '
        $2 == p && $1 == "begin" { s0 = $3; w0 = $4; c0 = $5; b = ($4 != "gone") }
        $2 == p && $1 == "end" && b && $4 != "gone" {
            d = $3 - s0; if (d > 0) printf "%.2f %.2f\n", ($4 - w0) / d, ($5 - c0) * 1000 / t / d; found = 1 }
        END { if (!found) print "-1 -1" }' "$work/marks"
}

zelvin() { probe Zelvin.exe -S "Norvane Wireless UI" "Zelvin Access Point Configuration"; }
baseline() { probe zelvin_baseline_tray.exe "" "Zelvin Baseline" "Baseline Sheet"; }

# Warm-up, not measured: the first program of a Wine session pays for the
# session's desktop and the library creates its store on first use.
echo "Warming up..."
idle_saved=$idle idle=0
baseline
zelvin
# Start-up, opening and paging are short against the machine's noise: the
# median of several rounds, the two programs taking turns.
rounds=${ZELVIN_BENCH_ROUNDS:-5}
echo "Measuring start-up, opening and paging ($rounds rounds)..."
declare -A runs
for _ in $(seq "$rounds"); do
    for who in zelvin baseline; do
        $who
        for k in startup open visit; do runs[$who.$k]+="$(value $k)"$'\n'; done
        grep '^controls' "$work/probe.out" | sed "s/^/$who /" >>"$work/census" || true
    done
done
for who in zelvin baseline; do
    for k in startup open visit; do runs[$who.$k]=$(printf '%s' "${runs[$who.$k]}" | median); done
done
idle=$idle_saved
declare -A rates
most_pages=0
for who in zelvin baseline; do
    echo "Measuring $who idle ($idle s with the sheet closed, then on each page)..."
    $who
    runs[$who.peak]=$(value peak)
    pages=$(value pages)
    [ "$pages" -gt "$most_pages" ] && most_pages=$pages
    for phase in closed $(seq -f 'page-%g' 0 $((pages - 1))); do rates[$who.$phase]=$(phase_rates "$phase"); done
    cp "$work/marks" "$work/marks.$who"
done

judge() { "$host_build/app/win32/bench/host/zelvin_host_meter" judge "$@"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }
row() { printf '%-34s %10s %10s %7s  %s\n' "$@"; }
echo
echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), $(wine --version 2>/dev/null)"
echo "Date: $(date -u '+%Y-%m-%d %H:%M UTC'); idle phases of $idle s; medians of $rounds rounds"
row "figure" "Zelvin" "baseline" "ratio" "verdict (target)"
for k in startup open visit; do
    z=${runs[zelvin.$k]} b=${runs[baseline.$k]}
    case $k in
        startup) name="start-up to tray icon (ms)" target=$(judge "$z" "$b" 1.3 0) ;;
        open) name="open the sheet, painted (ms)" target=$(judge "$z" "$b" 1.3 0) ;;
        visit) name="visit every page once (ms)" target=$(judge "$z" "$b" 1.3 0) ;;
    esac
    row "$name" "$z" "$b" "$(ratio "$z" "$b")" "$target (x1.3)"
done
row "peak working set (KiB)" "${runs[zelvin.peak]}" "${runs[baseline.peak]}" \
    "$(ratio "${runs[zelvin.peak]}" "${runs[baseline.peak]}")" "-"
# Wake-ups: the same work on the same timers may differ by noise alone; 10 %
# and half a wake-up a second are allowed on a shared machine.
titles=(config access_control stations event_log statistics about block_ack)
periods=(1 0 2 2 2 5 1)
for phase in closed $(seq -f 'page-%g' 0 $((most_pages - 1))); do
    read -r zw zc <<<"${rates[zelvin.$phase]:--1 -1}"
    read -r bw bc <<<"${rates[baseline.$phase]:--1 -1}"
    label=$phase
    [ "$phase" != closed ] && label="page ${titles[${phase#page-}]:-${phase#page-}}"
    row "wake-ups/s, $label" "$zw" "$bw" "$(ratio "$zw" "$bw")" "$(judge "$zw" "$bw" 1.1 0.5) (x1.1+0.5)"
    row "CPU ms/s, $label" "$zc" "$bc" "$(ratio "$zc" "$bc")" "-"
done
# CPU per refresh of the two big lists: the page's CPU above the closed
# sheet's, times the refresh period.
read -r _ zclosed <<<"${rates[zelvin.closed]}"
read -r _ bclosed <<<"${rates[baseline.closed]}"
for i in 2 3; do
    read -r _ zc <<<"${rates[zelvin.page-$i]:--1 -1}"
    read -r _ bc <<<"${rates[baseline.page-$i]:--1 -1}"
    z=$(awk -v a="$zc" -v c="$zclosed" -v p="${periods[$i]}" 'BEGIN { printf "%.1f", (a - c) * p }')
    b=$(awk -v a="$bc" -v c="$bclosed" -v p="${periods[$i]}" 'BEGIN { printf "%.1f", (a - c) * p }')
    row "CPU ms per refresh, ${titles[$i]}" "$z" "$b" "$(ratio "$z" "$b")" "-"
done
echo
echo "Controls per page (kind=count):"
sort -u "$work/census" | sed 's/^/  /'

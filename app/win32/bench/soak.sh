#!/usr/bin/env bash
# Soak run (a benchmark, not a test): the real Zelvin.exe under Wine on the
# simulated adapter, put through N cycles of unplug and re-plug, sleep and
# resume, a driver late after initialisation, a lost running configuration
# and the radio off and on, in a seeded random order, some with the sheet
# open. Prints cycles run, recoveries seen and missed, crashes, the longest
# recovery, and memory and windows at start and end; exits non-zero on a
# missed recovery or a crash.
#   app/win32/bench/soak.sh [cycles] [seed]       (defaults 200 and 1)
#   app/win32/bench/soak.sh --churn <minutes>     the growth run: station churn
#       with the sheet open on the station list; memory, GDI and USER objects
#       and windows every minute; non-zero on growth beyond noise (60 for the
#       hour the target is set for)
# ZELVIN_SOAK_ARCH=x86 runs the 32-bit program (default x64). Builds the
# win64 or win32 preset into build/<preset>, or into $ZELVIN_BUILD_DIR when
# set; uses the Wine prefix $ZELVIN_WINEPREFIX (default build/wineprefix) and
# starts a virtual display when there is no DISPLAY.
set -euo pipefail
cd "$(dirname "$0")/../../.."
root=$(pwd)
cycles=${1:-200}
seed=${2:-1}
case "${ZELVIN_SOAK_ARCH:-x64}" in
    x64) preset=win64 ;;
    x86) preset=win32 ;;
    *) echo "ZELVIN_SOAK_ARCH is x64 or x86"; exit 2 ;;
esac
build="${ZELVIN_BUILD_DIR:-$root/build/$preset}"
cmake --preset "$preset" -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)" --target zelvin_soak_probe >/dev/null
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
status=0
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    # A failed run keeps its folder (store, scenario, the adapter's state report).
    [ "$status" -eq 0 ] && rm -rf "$work"
    return 0
}
trap cleanup EXIT

if [ "$cycles" = --churn ]; then
    echo "Growth run of Zelvin.exe ($preset), $seed minutes"
else
    echo "Soak of Zelvin.exe ($preset), $cycles cycles, seed $seed"
fi
ZELVIN_STAGE_DIR="$build/stage" ZELVIN_TEST_TMP="$work" \
    "$root/scripts/wine-run.sh" "$build/app/win32/bench/zelvin_soak_probe.exe" "$cycles" "$seed" | tr -d '\r' || status=$?
[ "$status" -ne 0 ] && echo "soak failed; its folder is kept in $work"
exit "$status"

#!/usr/bin/env bash
# Runs the installer's end-to-end test (installer_wine_test.cpp) in a Wine
# prefix of its own, the way a fresh machine meets the installer:
#
#   installer_wine_test.sh TEST_EXE SETUP_EXE VERSION
#
# The prefix lives under ZELVIN_TEST_TMP (or the system's temporary folder)
# and is removed afterwards, with every Wine process of that prefix. Each step
# has a time limit, so the test fails instead of hanging. Without a DISPLAY a
# private virtual display is started.
set -u
test_exe=$1 setup_exe=$2 version=$3

base="${ZELVIN_TEST_TMP:-${TMPDIR:-/tmp}}"
mkdir -p "$base"
work=$(mktemp -d "$base/installer-XXXXXX") || exit 1
export WINEPREFIX="$work/prefix"
export WINEDEBUG=-all
# No Mono/Gecko installers, no desktop menu entries for the shortcuts.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export ZELVIN_VERSION="$version"
xvfb_pid=""

cleanup() {
    timeout 60 wineserver -k >/dev/null 2>&1
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
    for n in $(seq 130 160); do
        if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
            Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
            xvfb_pid=$!
            export DISPLAY=":$n"
            for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
            break
        fi
    done
fi

if ! timeout 300 wineboot -i >/dev/null 2>&1 || ! timeout 120 wineserver -w; then
    echo "installer test: the Wine prefix could not be made in $WINEPREFIX"
    exit 1
fi
ZELVIN_SETUP=$(winepath -w "$setup_exe" 2>/dev/null)
export ZELVIN_SETUP
timeout 700 wine "$test_exe" --gtest_brief=1
result=$?
[ $result -eq 124 ] && echo "installer test: timed out"
exit $result

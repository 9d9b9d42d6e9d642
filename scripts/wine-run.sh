#!/usr/bin/env bash
# Runs a Windows executable under Wine in the project's own prefix, quietly.
# ctest uses it as the cross-compiling emulator; scripts/run.sh uses it too.
set -u
export WINEPREFIX="${ZELVIN_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/zelvin/wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono/Gecko installers, no desktop menu entries.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}"
mkdir -p "$(dirname "$WINEPREFIX")"
# Wine's own services outlive the command that starts them; none of them may
# inherit the lock's descriptor (9>&-), or the lock would be held for good.
(
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        wineboot -i >/dev/null 2>&1 9>&-
        wineserver -w 9>&-
    fi
    # Wine has none of the Windows interface faces and draws them in DejaVu
    # Sans, which has no Chinese glyphs. Link it to the CJK face that
    # install-deps.sh brings, as Windows links its interface faces, so the
    # Traditional Chinese windows show their texts and are measured with them.
    if [ ! -f "$WINEPREFIX/.cjk-font-link" ]; then
        link_face() {
            wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v "$1" \
                /t REG_MULTI_SZ /d "wqy-microhei.ttc,WenQuanYi Micro Hei" /f >/dev/null 2>&1 9>&-
        }
        link_face "DejaVu Sans" && link_face "DejaVu Sans Bold" && touch "$WINEPREFIX/.cjk-font-link"
    fi
    # Test programs' windows are not handed to an X window manager: the
    # virtual display has none, and Wine would wait 2 s for one each time a
    # shown window is closed. Set once per test program and prefix.
    exe=$(basename "$1")
    if [[ "$exe" == *_tests.exe ]] && [ ! -f "$WINEPREFIX/.unmanaged-$exe" ]; then
        wine reg add "HKCU\\Software\\Wine\\AppDefaults\\$exe\\X11 Driver" /v Managed /d N /f >/dev/null 2>&1 9>&- &&
            touch "$WINEPREFIX/.unmanaged-$exe"
    fi
) 9>"$WINEPREFIX.lock"
# The program's output goes through a file: Wine services that a program
# starts (the desktop's explorer among them) inherit its output and outlive
# it, and a pipe they hold open would keep ctest waiting for its end.
output=$(mktemp)
wine "$@" >"$output" 2>&1 </dev/null
status=$?
cat "$output"
rm -f "$output"
exit $status

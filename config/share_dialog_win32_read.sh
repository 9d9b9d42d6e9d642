#!/usr/bin/env bash
# Reads back the codes the share dialog painted under Wine
# (share_dialog_win32_tests): each <case>.png must decode, with zbarimg, to
# exactly the bytes of <case>.txt beside it.
set -euo pipefail

folder=${1:?usage: share_dialog_win32_read.sh <picture folder>}
zbarimg=$(command -v zbarimg || true)
if [ -z "$zbarimg" ]; then
    echo "zbarimg was not found on PATH: install the zbar-tools package (scripts/install-deps.sh does)" >&2
    exit 1
fi
shopt -s nullglob
pictures=("$folder"/*.png)
if [ ${#pictures[@]} -eq 0 ]; then
    echo "no pictures in $folder: share_dialog_win32_tests did not save any" >&2
    exit 1
fi
failed=0
for picture in "${pictures[@]}"; do
    expected=${picture%.png}.txt
    if [ ! -f "$expected" ]; then
        echo "FAIL $picture: no $expected beside it" >&2
        failed=1
        continue
    fi
    if ! "$zbarimg" --raw -q -Sbinary -Sdisable -Sqrcode.enable "$picture" 2>/dev/null | cmp -s - "$expected"; then
        echo "FAIL $picture: does not read as $(cat "$expected")" >&2
        failed=1
        continue
    fi
    echo "ok   $picture"
done
exit $failed

#!/usr/bin/env bash
# Installs what building, running and testing need, from Debian's packages only.
# Idempotent and quiet; returns at once when everything is present.
set -euo pipefail

packages=(cmake g++ make ninja-build libgtest-dev libgmock-dev
          g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
          wine wine64 wine32:i386 xvfb xauth imagemagick x11-utils python3
          fonts-wqy-microhei  # CJK glyphs for the Traditional Chinese windows under Wine
          clang libclang-rt-dev  # the fuzz targets: clang with libFuzzer
          fp-utils             # chmcmd and chmls: the help files are compiled and checked with them
          nsis                 # makensis: the Windows installers
          zbar-tools           # zbarimg: the tests read back the Wi-Fi QR codes they draw
          libssl-dev)          # OpenSSL: the native build's key derivation and encryption for settings backups

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "installing: ${missing[*]}" >&2
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq >/dev/null
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null

#!/usr/bin/env bash
# Runs every libFuzzer target (fuzz/) for a bounded time each and exits
# non-zero on any finding. Usage:
#   scripts/fuzz.sh [seconds-per-target] [target...]
# (default 60 s, every target). Builds the fuzz preset (clang, ASan+UBSan)
# into build/fuzz, or into $ZELVIN_FUZZ_BUILD_DIR when set. Each target starts
# from its seeds in fuzz/corpus/<target>/ and the inputs earlier runs found
# (build/fuzz-corpus/<target>/, kept between runs); a finding is saved under
# build/fuzz-findings/<target>/ with the command that replays it. The time
# each target ran is added up in build/fuzz-corpus/seconds.txt. Fuzzers run
# at the lowest priority (ZELVIN_FUZZ_NICE, default 19).
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${1:-60}
shift || true
build="${ZELVIN_FUZZ_BUILD_DIR:-$root/build/fuzz}"
nice_level=${ZELVIN_FUZZ_NICE:-19}

cmake --preset fuzz -B "$build" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null || exit 1
cmake --build "$build" --target zelvin_fuzzers -j "$(nproc)" >/dev/null || {
    echo "the fuzz targets do not build"; exit 1; }

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for dir in fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

corpus_root="$root/build/fuzz-corpus"
ledger="$corpus_root/seconds.txt"
mkdir -p "$corpus_root"
failed=0
printf '%-24s %8s %10s %8s  %s\n' target seconds runs corpus result
for target in "${targets[@]}"; do
    exe="$build/fuzz/$target"
    seeds="$root/fuzz/corpus/$target"
    work="$corpus_root/$target"
    findings="$root/build/fuzz-findings/$target"
    [ -x "$exe" ] || { echo "$target: no such fuzz target"; failed=1; continue; }
    mkdir -p "$work" "$findings"
    log="$findings/last-run.log"
    start=$SECONDS
    nice -n "$nice_level" "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$findings/" -print_final_stats=1 "$work" "$seeds" >"$log" 2>&1
    status=$?
    took=$((SECONDS - start))
    echo "$target $took" >>"$ledger"
    runs=$(grep -m1 -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$')
    size=$(find "$work" -type f | wc -l)
    if [ $status -eq 0 ]; then
        result="ok"
    else
        failed=1
        finding=$(grep -oE "Test unit written to [^ ]+" "$log" | tail -n1 | sed 's/Test unit written to //')
        result="FINDING: $exe ${finding:-(see $log)}"
        grep -m3 -E "ERROR:|promise broken|runtime error" "$log" | sed 's/^/    /'
    fi
    printf '%-24s %8s %10s %8s  %s\n' "$target" "$took" "${runs:-?}" "$size" "$result"
done
exit $failed

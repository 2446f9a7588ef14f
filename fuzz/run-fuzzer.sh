#!/bin/sh
# Runs the fuzz target for a while on its seeds and the corpus it has grown so far.
# usage: run-fuzzer.sh BUILD_FOLDER SECONDS
# New inputs go to BUILD_FOLDER/fuzz-corpus, anything that fails to BUILD_FOLDER/findings.
# libFuzzer's own log goes to BUILD_FOLDER/fuzz.log; only its summary is printed, or its
# end when the run fails.
set -eu

build=$1
seconds=$2
fuzzer=$build/fuzz/korvane_fuzz
seeds=$build/fuzz-seeds
corpus=$build/fuzz-corpus
findings=$build/findings
log=$build/fuzz.log

rm -rf "$seeds"
"$build/fuzz/korvane_fuzz_seeds" "$seeds"
mkdir -p "$corpus" "$findings"

status=0
"$fuzzer" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$corpus" "$seeds" >"$log" 2>&1 || status=$?

if [ "$status" -ne 0 ]; then
    tail -n 80 "$log"
    ls -l "$findings"
    echo "fuzz: FAILED (status $status); the input is in $findings/, the log in $log"
    echo "fuzz: to run it again: $fuzzer $findings/<file>"
    exit 1
fi
grep -E '^#[0-9]+[[:space:]]+DONE' "$log" || true
grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added|peak_rss_mb)' "$log"
echo "fuzz: clean after $seconds s ($(ls "$seeds" | wc -l) seeds, $(ls "$corpus" | wc -l) inputs in the grown corpus)"

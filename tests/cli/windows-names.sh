#!/bin/sh
# korvane-list.exe under Wine on the names Windows treats in its own way: devices, names
# that differ in letter case only, names it would change, every spelling of a design's name. Each case gives the exit status and the standard error
# it must give, and writes nothing on standard output; after all of them the designs keep
# their bytes and the folder holds only what the cases made.
#
#   sh tests/cli/windows-names.sh "WINE korvane-list.exe" SAMPLES WORK
#
# WORK is emptied first.
set -eu

LISTER=$1
SAMPLES=$(cd "$2" && pwd)
WORK=$3

rm -rf "$WORK"
mkdir -p "$WORK/run"
cd "$WORK/run"
for f in d.td4 cap.td4 CAP.td4; do
    cp "$SAMPLES/small-coaster.td4" "$f"
done
mkdir out

failed=0
# check STATUS STDERR ARGUMENT...: one run of the lister in the folder.
check() {
    expected_status=$1
    expected_err=$2
    shift 2
    set +e
    $LISTER "$@" >../stdout 2>../stderr </dev/null
    status=$?
    set -e
    err=$(tr -d '\r' <../stderr)
    if [ "$status" != "$expected_status" ] || [ "$err" != "$expected_err" ] || [ -s ../stdout ]; then
        printf 'windows-names: korvane-list %s: status %s, standard error "%s", %s bytes on %s\n' \
            "$*" "$status" "$err" "$(wc -c <../stdout)" \
            "standard output; expected status $expected_status, \"$expected_err\", none" >&2
        failed=1
    fi
}

# A device under any of its names is written as it is; nothing is made beside it.
check 0 "" -o NUL d.td4
check 0 "" --format=csv -o nul d.td4
check 0 "" --format=json -o '\\.\NUL' d.td4
check 0 "" --format=svg -o NUL: d.td4
# Names that Windows takes for one are one output: the second is refused, as on Linux.
check 1 "korvane-list: CAP.td4: out/CAP.txt is already the output of cap.td4" \
    --output-dir out cap.td4 CAP.td4

# A name that Windows would change, or take for a stream of a file, is refused.
DROPPED="Error creating output file: a name that ends in a dot or a space, which Windows would drop"
STREAM="Error creating output file: a name with a colon, which Windows takes for a stream of a file"
check 1 "korvane-list: x.txt.: $DROPPED" -o x.txt. d.td4
check 1 "korvane-list: x.txt : $DROPPED" -o 'x.txt ' d.td4
check 1 "korvane-list: out./x.txt: $DROPPED" -o out./x.txt d.td4
check 1 "korvane-list: x.txt:s: $STREAM" --format=csv -o x.txt:s d.td4
# The design under every spelling of its name is never written.
HERE="Z:$(pwd | tr / '\\')"
SAME="Error creating output file: input file is output file"
check 1 "korvane-list: D.TD4: $SAME" -o D.TD4 d.td4
check 1 "korvane-list: d.td4.: $SAME" -o d.td4. d.td4
check 1 "korvane-list: d.td4 . : $SAME" -o 'd.td4 . ' d.td4
check 1 "korvane-list: \\\\?\\$HERE\\d.td4: $SAME" -o "\\\\?\\$HERE\\d.td4" d.td4
check 1 "korvane-list: $HERE/D.td4: $SAME" -o "$HERE/D.td4" d.td4
check 1 "korvane-list: out\\..\\d.td4: $SAME" -o 'out\..\d.td4' d.td4
check 1 "korvane-list: d.td4::\$DATA: $STREAM" -o 'd.td4::$DATA' d.td4

LEFT=$(find . | sort | tr '\n' ' ')
if [ "$LEFT" != ". ./CAP.td4 ./cap.td4 ./d.td4 ./out ./out/cap.txt " ]; then
    echo "windows-names: the folder holds $LEFT" >&2
    failed=1
fi
for f in d.td4 cap.td4 CAP.td4; do
    if ! cmp -s "$SAMPLES/small-coaster.td4" "$f"; then
        echo "windows-names: $f was written" >&2
        failed=1
    fi
done
if [ $failed -ne 0 ]; then
    exit 1
fi
echo "windows-names: korvane-list.exe kept Windows' rules for names"

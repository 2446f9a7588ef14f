#!/bin/sh
# Runs two korvane-list programs on the same designs and names, each in a folder of its own
# laid out alike, and fails where they differ: in what they write on standard output, on
# standard error (line ends aside), in their exit status, or in the files and links they
# leave. Used for korvane-list.exe under Wine against the Linux lister.
#
#   sh tools/compare-listers.sh LISTER_A LISTER_B MAKE_SAMPLES SAMPLES WORK
#
# A LISTER may be a command with arguments ("wine64 korvane-list.exe"); MAKE_SAMPLES is
# korvane-make-samples, which writes the random designs; WORK is emptied first.
set -eu

LISTER_A=$1
LISTER_B=$2
MAKE_SAMPLES=$3
SAMPLES=$(cd "$4" && pwd)
WORK=$5

rm -rf "$WORK"
mkdir -p "$WORK/a" "$WORK/b" "$WORK/results"

# The designs, in every kind of name, and the files, links and folders the cases write into.
lay_out() {
    cp "$SAMPLES"/*.td4 .
    "$MAKE_SAMPLES" --random 12 .
    cp small-coaster.td4 d.td4
    cp small-coaster.td4 other.td4
    cp small-coaster.td4 'café.td4'
    cp hedge-maze.td4 '日本.td4'
    echo old >existing.txt
    mkdir elsewhere folder out
    echo old >elsewhere/target.txt
    ln -s elsewhere/target.txt link.txt
    ln -s d.td4 to-design.txt
    ln -s other.td4 to-other-design.txt
}
(cd "$WORK/a" && lay_out)
(cd "$WORK/b" && lay_out)

DESIGNS=$(cd "$WORK/a" && ls ./*.td4 | sed 's|^\./||')

# One case: a shell command in which $L is the lister, run on both sides.
n=0
failed=0
run_case() {
    n=$((n + 1))
    for side in a b; do
        if [ $side = a ]; then L=$LISTER_A; else L=$LISTER_B; fi
        r="$WORK/results/$n.$side"
        # The lister says why whenever it fails. A failure without a word is the program's
        # start that failed (seen once in a thousand starts under Wine, which then says
        # nothing either): the case is run once more, and that is said.
        for attempt in 1 2; do
            set +e
            (cd "$WORK/$side" && L=$L sh -c "$1" >"$r.out" 2>"$r.err.raw" </dev/null)
            echo $? >"$r.status"
            set -e
            if [ "$(cat "$r.status")" = 0 ] || [ -s "$r.err.raw" ] || [ $attempt = 2 ]; then
                break
            fi
            echo "compare-listers: case $n ($side) failed without a word; run once more" >&2
        done
        tr -d '\r' <"$r.err.raw" >"$r.err"
    done
    for part in out err status; do
        if ! cmp -s "$WORK/results/$n.a.$part" "$WORK/results/$n.b.$part"; then
            echo "compare-listers: case $n ($1): standard $part differs:" >&2
            diff "$WORK/results/$n.a.$part" "$WORK/results/$n.b.$part" | head -20 >&2 || true
            failed=1
        fi
    done
}

# Every format on standard output, of every design at once.
run_case '$L *.td4'
run_case '$L -e 30 *.td4'
run_case '$L --format=json *.td4'
run_case '$L --format=csv *.td4'
run_case '$L --format=csv -o out/table.csv *.td4'
# Each design into a file of each format, and the SVG on standard output.
for f in $DESIGNS; do
    run_case "\$L -o 'out/$f.txt' '$f' && \$L --format=json -o 'out/$f.json' '$f' && \
\$L --format=svg -o 'out/$f.svg' '$f' && \$L --format=svg '$f' && \$L -o - '$f'"
done
run_case '$L --output-dir out/text *.td4'
run_case '$L --format=json --output-dir out/json *.td4'
run_case '$L --format=svg --output-dir out/svg *.td4'
# Names that are not ASCII.
run_case '$L café.td4 日本.td4 && $L --format=json café.td4 日本.td4'
run_case '$L --output-dir out/names café.td4 日本.td4 && $L -o 日本.txt café.td4'
# An existing OUT by a relative name is replaced; a link OUT stays a link and its file gets
# the listing; a link to the design, or to another design, is refused and the design kept.
run_case '$L -o existing.txt d.td4'
run_case '$L -o link.txt d.td4'
run_case '$L -o to-design.txt d.td4'
run_case '$L -o to-other-design.txt d.td4'
# Standard output appended to the design itself.
run_case '$L d.td4 >>d.td4'
run_case '$L --format=json other.td4 d.td4 >>other.td4'
# Folders as FILE and as OUT; a FILE that is missing.
run_case '$L folder'
run_case '$L -o folder d.td4'
run_case '$L --format=json missing.td4 d.td4'

# What both left behind: every name, what each link leads to, every file's bytes.
tree() {
    (cd "$WORK/$1" && find . -printf '%y %p %l\n' | sort && find . -type f -exec cksum {} + | sort -k3)
}
if [ "$(tree a)" != "$(tree b)" ]; then
    echo "compare-listers: the files left behind differ:" >&2
    tree a >"$WORK/results/tree.a"
    tree b >"$WORK/results/tree.b"
    diff "$WORK/results/tree.a" "$WORK/results/tree.b" | head -20 >&2 || true
    failed=1
fi
# The designs themselves are never written.
for f in d.td4 other.td4; do
    for side in a b; do
        if ! cmp -s "$SAMPLES/small-coaster.td4" "$WORK/$side/$f"; then
            echo "compare-listers: $side/$f was written" >&2
            failed=1
        fi
    done
done

if [ $failed -ne 0 ]; then
    echo "compare-listers: the listers differ (outputs in $WORK/results)" >&2
    exit 1
fi
echo "compare-listers: $n cases on $(echo "$DESIGNS" | wc -l) designs, the same from both listers"

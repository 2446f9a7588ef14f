#!/bin/sh
# Checks a built korvane package: its fields and files, its desktop entry and AppStream
# metadata with the freedesktop and AppStream validators, its manual pages with man, the
# packaged korvane-list on the packaged samples, the bash completion, and lintian. Every
# lintian warning must be named in the README's list of the warnings that stay.
#
#     sh packaging/check-package.sh build-deb/korvane_VERSION_ARCH.deb
set -u

deb=$1
here=$(cd "$(dirname "$0")" && pwd)
readme=$here/../README.md
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The programs run here get a home of their own.
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/config" \
    XDG_DATA_HOME="$scratch/home/data" XDG_CACHE_HOME="$scratch/home/cache" \
    XDG_DATA_DIRS="$scratch/root/usr/share" XDG_CONFIG_DIRS="$scratch/home/config-dirs"
mkdir -p "$HOME"

passed=0
failed=0
check() { # NAME: what was checked; the status of the command before decides
    if [ "$1" -eq 0 ]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAILED: $2"
    fi
}

echo "package: $(basename "$deb")"
case $(basename "$deb") in
korvane_*_*.deb) check 0 "file name" ;;
*) check 1 "file name is korvane_VERSION_ARCH.deb" ;;
esac

depends=$(dpkg-deb -f "$deb" Depends)
for dep in qt6-qpa-plugins libqt6widgets6 libc6; do
    echo "$depends" | grep -q "\\b$dep\\b"
    check $? "Depends names $dep: $depends"
done

dpkg-deb -x "$deb" "$scratch/root"
root=$scratch/root
doc=$root/usr/share/doc/korvane
for f in usr/bin/korvane usr/bin/korvane-list usr/bin/korvane-thumbnailer \
    usr/share/man/man1/korvane.1.gz usr/share/man/man1/korvane-list.1.gz \
    usr/share/man/man1/korvane-thumbnailer.1.gz usr/share/thumbnailers/korvane.thumbnailer \
    usr/share/applications/korvane.desktop \
    usr/share/mime/packages/VyxTrackKorvane.Document.xml \
    usr/share/metainfo/org.vyxtrack.korvane.metainfo.xml \
    usr/share/bash-completion/completions/korvane-list \
    usr/share/doc/korvane/copyright usr/share/doc/korvane/changelog.gz \
    usr/share/doc/korvane/korvane.html usr/share/doc-base/korvane \
    usr/share/icons/hicolor/scalable/apps/korvane.svg \
    usr/share/icons/hicolor/scalable/mimetypes/application-x-vyxtrack-td4.svg; do
    [ -f "$root/$f" ]
    check $? "/$f is in the package"
done
for size in 16 32 64 128 256; do
    for f in apps/korvane.png mimetypes/application-x-vyxtrack-td4.png; do
        png=$root/usr/share/icons/hicolor/${size}x$size/$f
        file "$png" | grep -q "PNG image data, $size x $size,"
        check $? "$f is a $size x $size PNG"
    done
done
ls "$doc"/examples/*.td4 >/dev/null 2>&1
check $? "samples in /usr/share/doc/korvane/examples"
head -1 "$doc/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$'
check $? "copyright is in the machine-readable format"
grep -q '^License: MIT$' "$doc/copyright"
check $? "copyright names the MIT licence"

out=$(desktop-file-validate "$root/usr/share/applications/korvane.desktop" 2>&1)
check $? "desktop-file-validate: $out"
[ -z "$out" ]
check $? "desktop-file-validate has nothing to say: $out"
version=$(dpkg-deb -f "$deb" Version)
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/org.vyxtrack.korvane.metainfo.xml"
check $? "the AppStream metadata's release is the package's version $version"
out=$(appstreamcli validate --no-net "$root/usr/share/metainfo/org.vyxtrack.korvane.metainfo.xml" 2>&1)
check $? "appstreamcli validate: $out"
# The program speaks German and French, and so do its entry and its metadata.
for lang in de fr; do
    grep -q "^Name\[$lang\]=" "$root/usr/share/applications/korvane.desktop" &&
        grep -q "^Comment\[$lang\]=" "$root/usr/share/applications/korvane.desktop"
    check $? "the desktop entry has Name[$lang] and Comment[$lang]"
    grep -q "<summary xml:lang=\"$lang\">" "$root/usr/share/metainfo/org.vyxtrack.korvane.metainfo.xml"
    check $? "the AppStream metadata has a summary in $lang"
done

for page in korvane korvane-list korvane-thumbnailer; do
    out=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l \
        "$root/usr/share/man/man1/$page.1.gz" 2>&1 >"$scratch/$page.txt")
    check $? "man -l $page.1.gz"
    [ -z "$out" ] && grep -q '^EXIT STATUS' "$scratch/$page.txt"
    check $? "$page(1) renders without warnings and has its exit statuses: $out"
done

# The HTML manual is the manual page's: the same sections, and an option of each.
html=$doc/korvane.html
for text in '<title>KORVANE</title>' 'EXIT STATUS' 'new-window' 'help-all'; do
    grep -q -- "$text" "$html"
    check $? "korvane.html holds $text"
done

# The manual page and the completion name every option that --help lists.
list=$root/usr/bin/korvane-list
completion=$root/usr/share/bash-completion/completions/korvane-list
# An option stands at the start of a word: the "-open" of "cannot-open" is none.
for option in $("$list" --help | grep -oE -- '(^|[^a-z-])--?[a-z][a-z-]*' | sed 's/^[^-]*//' |
    sort -u); do
    zcat "$root/usr/share/man/man1/korvane-list.1.gz" | grep -q -- "$(echo "$option" | sed 's/-/\\\\-/g')"
    check $? "korvane-list(1) names $option"
    grep -q -- "$option\\b" "$completion"
    check $? "the completion offers $option"
done

# ... and every format it takes.
for format in $("$list" --format=? x 2>&1 | sed -n "s/.*is not one of //p" | tr -d ','); do
    zcat "$root/usr/share/man/man1/korvane-list.1.gz" | grep -q -- "^\.BR $format\b"
    check $? "korvane-list(1) describes --format=$format"
    grep -q -- "compgen -W '[a-z ]*\b$format\b" "$completion"
    check $? "the completion offers --format=$format"
done

out=$("$list" "$doc"/examples/*.td4 2>&1)
check $? "korvane-list lists the packaged samples: $out"
echo "$out" | grep -q 'small-coaster.td4'
check $? "korvane-list names the sample it lists"

# The thumbnailer entry as file managers read it, and the packaged thumbnailer as they run
# it: no display, a home of its own that stays empty.
entry=$root/usr/share/thumbnailers/korvane.thumbnailer
for line in '[Thumbnailer Entry]' 'TryExec=korvane-thumbnailer' \
    'Exec=korvane-thumbnailer -s %s %i %o' 'MimeType=application/x-vyxtrack-td4;'; do
    grep -qxF "$line" "$entry"
    check $? "korvane.thumbnailer has the line $line"
done
grep -q 'type="application/x-vyxtrack-td4"' "$root/usr/share/mime/packages/VyxTrackKorvane.Document.xml"
check $? "the thumbnailer's type is the one the MIME package defines"
mkdir -p "$scratch/thumbnail-home"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY HOME="$scratch/thumbnail-home" \
    XDG_CACHE_HOME="$scratch/thumbnail-home/cache" XDG_CONFIG_HOME="$scratch/thumbnail-home/config" \
    XDG_DATA_HOME="$scratch/thumbnail-home/data" \
    "$root/usr/bin/korvane-thumbnailer" -s 128 "$doc/examples/small-coaster.td4" "$scratch/thumbnail.png" 2>&1)
check $? "korvane-thumbnailer draws a packaged sample without a display: $out"
file "$scratch/thumbnail.png" | grep -q 'PNG image data, 128 x 96,'
check $? "the thumbnail is a 128 x 96 PNG"
[ -z "$(ls -A "$scratch/thumbnail-home")" ]
check $? "the thumbnailer wrote nothing into its home"

# The completion as bash-completion loads it: options, elevations, and .td4 files.
if [ -f /usr/share/bash-completion/bash_completion ]; then
    mkdir -p "$scratch/designs/Folder"
    : >"$scratch/designs/Loop.td4"
    : >"$scratch/designs/LOUD.TD4"
    : >"$scratch/designs/notes.txt"
    # WANT, then the words of the line, the one being completed last.
    completes_to() {
        want=$1
        shift
        got=$(cd "$scratch/designs" && LC_ALL=C bash --norc -c '
            . /usr/share/bash-completion/bash_completion
            . "$1"
            shift
            COMP_WORDS=("$@")
            COMP_CWORD=$(($# - 1))
            COMP_LINE="$*"
            COMP_POINT=${#COMP_LINE}
            _korvane_list korvane-list "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
            [ ${#COMPREPLY[@]} -eq 0 ] || printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " "
        ' sh "$completion" "$@")
        [ "$got" = "$want" ]
        check $? "completing '$*' gives '$want', not '$got'"
    }
    completes_to "--start-elevation " korvane-list --s
    completes_to "6 60 61 " korvane-list -e 6
    completes_to "Folder LOUD.TD4 Loop.td4 " korvane-list ""
    completes_to "Loop.td4 " korvane-list -e 3 Lo
    completes_to "" korvane-list -- -e
    completes_to "notes.txt " korvane-list -o n
fi

lintian --pedantic --display-info "$deb" >"$scratch/lintian.txt" 2>&1
status=$?
grep -v '^running with root privileges' "$scratch/lintian.txt" || true
[ $status -eq 0 ] && ! grep -q '^E: ' "$scratch/lintian.txt"
check $? "lintian reports no error"
for tag in $(sed -n 's/^W: [^:]*: \([a-z0-9-]*\).*/\1/p' "$scratch/lintian.txt" | sort -u); do
    grep -q -- "\`$tag\`" "$readme"
    check $? "lintian's warning $tag is named in the README"
done

echo "package: $passed passed, $failed failed"
[ "$failed" -eq 0 ]

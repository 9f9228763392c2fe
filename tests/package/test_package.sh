#!/usr/bin/env bash
# The release package as a user gets it. The zip scripts/package made holds
# exactly the two programs, the guide and res\ with its note, under names a
# Chinese Windows shows (marked UTF-8); its texts open in Notepad (UTF-8 with
# a byte-order mark, CRLF). Unpacked into a folder with a Chinese name and a
# blank, the editor started from there under Wine exports the unedited great
# sword into that folder's out\, equal to the templates byte for byte, and
# writes nothing else there.
#
#   tests/package/test_package.sh [BUILD_DIR]     (default build/windows)
#
# Needs a display and a prepared Wine prefix (scripts/test sets up both).
set -euo pipefail
cd "$(dirname "$0")/../.."
# Names outside ASCII pass between unzip, wine and the file system as UTF-8.
export LC_ALL=C.UTF-8

build=${1:-build/windows}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
zip="$build/package/brindlemark-$version-win64.zip"
driver="$build/export_great_sword.exe"

fail() {
    echo "package test: $*" >&2
    exit 1
}
[ -n "$version" ] || fail "no project version in $build/CMakeCache.txt"
[ -f "$zip" ] || fail "no package named for version $version: $zip"

# Each entry of the zip's central directory, by name; a name outside ASCII
# without the UTF-8 mark (bit 11 of its flags) is shown so, since Windows
# would read it in the system's code page instead.
u16() { od -An -tu2 --endian=little -j "$2" -N 2 "$1" | tr -d ' '; }
u32() { od -An -tu4 --endian=little -j "$2" -N 4 "$1" | tr -d ' '; }
zip_entries() {
    local zip=$1 end count at i flags name_length name
    end=$(($(stat -c %s "$zip") - 22))  # the end record, the zip having no comment
    [ "$(u32 "$zip" "$end")" = $((0x06054b50)) ] || fail "$zip: no end of central directory where expected"
    count=$(u16 "$zip" $((end + 10)))
    at=$(u32 "$zip" $((end + 16)))
    for ((i = 0; i < count; i++)); do
        [ "$(u32 "$zip" "$at")" = $((0x02014b50)) ] || fail "$zip: central directory entry $i is damaged"
        flags=$(u16 "$zip" $((at + 8)))
        name_length=$(u16 "$zip" $((at + 28)))
        name=$(tail -c +$((at + 47)) "$zip" | head -c "$name_length")
        if LC_ALL=C grep -q '[^ -~]' <<<"$name" && [ $((flags & 0x800)) -eq 0 ]; then
            name="$name (not marked UTF-8)"
        fi
        echo "$name"
        at=$((at + 46 + name_length + $(u16 "$zip" $((at + 30))) + $(u16 "$zip" $((at + 32)))))
    done
}

expected_entries='brindlemark-cli.exe
brindlemark.exe
res/
res/说明.txt
使用说明.txt'
entries=$(zip_entries "$zip" | sort)
[ "$entries" = "$expected_entries" ] ||
    fail "$zip holds"$'\n'"$entries"$'\n'"instead of"$'\n'"$expected_entries"
echo "$zip: $(echo "$entries" | tr '\n' ' ')"

work=$(mktemp -d /tmp/brindlemark-package.XXXXXX)
trap 'rm -rf "$work"' EXIT
folder="$work/模组 工具"
mkdir "$folder"
unzip -q "$zip" -d "$folder"

# Texts as Notepad shows them: a UTF-8 byte-order mark, every line ended by
# CRLF, and the guide's text unchanged otherwise.
notepad_text() {
    [ "$(head -c 3 "$1" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "$1 does not start with a UTF-8 byte-order mark"
    [ "$(tr -cd '\n' <"$1" | wc -c)" = "$(grep -c $'\r$' "$1")" ] || fail "$1 has a line that does not end in CRLF"
}
notepad_text "$folder/使用说明.txt"
notepad_text "$folder/res/说明.txt"
cmp -s <(tail -c +4 "$folder/使用说明.txt" | tr -d '\r') docs/使用说明.md ||
    fail "使用说明.txt is not the text of docs/使用说明.md"

echo "unpacked into $folder; the editor from there:"
timeout 120 wine "$driver" "$(winepath -w "$folder/brindlemark.exe")" </dev/null ||
    fail "driving the editor failed"

output="$folder/out/nativePC/hm/wp/wp00/collision"
for name in wp00.col wp00_01.col; do
    [ -f "$output/$name" ] || fail "the export wrote no $output/$name"
    cmp "$output/$name" "templates/$name" || fail "$output/$name differs from templates/$name"
done
written=$(cd "$folder" && find . -type f | sort)
expected_files='./brindlemark-cli.exe
./brindlemark.exe
./out/nativePC/hm/wp/wp00/collision/wp00.col
./out/nativePC/hm/wp/wp00/collision/wp00_01.col
./res/说明.txt
./使用说明.txt'
[ "$written" = "$expected_files" ] ||
    fail "the folder holds"$'\n'"$written"$'\n'"instead of"$'\n'"$expected_files"
echo "out\\nativePC\\hm\\wp\\wp00\\collision\\wp00.col and wp00_01.col equal the templates byte for byte"

#!/usr/bin/env bash
# pixmuta-cli.exe under Wine against the native pixmuta-cli on the same files: every PNG,
# JPEG, GIF and TIFF of tests/gui/files must come out as the same pixels from both, a PNG
# written by the Windows build must read back as them, a WebP that the native build writes
# and reads must be refused under Wine as having no decoder, broken files must fail in both,
# and the Windows build must expand a wildcard as a Windows user expects (and leave a quoted
# one alone, and an option's value), and read its options as the native build does.
# Saves into one filter library at once must each be in it once, and a device is refused as
# a library, as natively.
# It must also tell the same notes of what reading lost and the same reasons for a refused
# standard input and for a header that claims more than its file can hold, and find the
# filter library under %APPDATA%.
# Both builds read JPEG with the same libjpeg-turbo: cut and bit-flipped copies of the sample
# photograph must come out the same, or be refused with the same message, in both.
# Both builds write JPEG with the same libjpeg-turbo, so the same bytes from both.
# Usage: wic_against_native.sh PIXMUTA-CLI.EXE NATIVE-PIXMUTA-CLI FIXTURE-FOLDER
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
exe=$(absolute "$1") native=$(absolute "$2") files=$(cd "$3" && pwd)
wine_run=$here/../../tools/wine-run
if [ ! -x "$native" ]; then
  echo "the native pixmuta-cli is not at $native: build the native build first" \
       "(cmake -S . -B build/native) or configure with -DPIXMUTA_NATIVE_CLI=PATH" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

passed=0 failed=0
check() { # description, command...
  local what=$1; shift
  if "$@" >"$work/last.log" 2>&1; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $what"
    sed 's/^/  /' "$work/last.log"
  fi
}
win() { "$wine_run" "$exe" "$@"; }
fails_in_both() { # input, what the Windows build's message must name
  local input=$1 words=$2
  ! "$native" "$input" out.ppm && ! win "$input" out.ppm 2>"$work/message" &&
    grep -q "$words" "$work/message"
}

# Every readable PNG, JPEG, GIF and TIFF through each build at once: Wine starts twice, not
# per file.
inputs=()
for input in "$files"/*.png "$files"/*.jpg "$files"/*.gif "$files"/*.tif; do
  case $input in */broken.*) ;; *) inputs+=("$input") ;; esac
done
"$native" --quiet --format ppm --output-dir native "${inputs[@]}" >/dev/null ||
  { echo "the native pixmuta-cli failed on the files"; exit 1; }
win --quiet --format ppm --output-dir win "${inputs[@]}" >"$work/win.log" 2>&1
win --quiet --format png --output-dir win-png "${inputs[@]}" >>"$work/win.log" 2>&1
"$native" --quiet --format ppm --output-dir back win-png/*.png >/dev/null 2>&1
for input in "${inputs[@]}"; do
  stem=$(basename "${input%.*}")
  check "the same pixels from $(basename "$input")" cmp "native/$stem.ppm" "win/$stem.ppm"
  check "a PNG written from $(basename "$input") reads back the same" \
    cmp "native/$stem.ppm" "back/$stem.ppm"
done
[ "$failed" -eq 0 ] || sed 's/^/  /' "$work/win.log"
check "a broken PNG fails in both" fails_in_both "$files/broken.png" "the PNG cannot be read"
check "a broken JPEG fails in both" fails_in_both "$files/broken.jpg" "the JPEG cannot be read"

# Both builds write JPEG with the same libjpeg-turbo: the same bytes from every file, at the
# default quality and at another.
"$native" --quiet --format jpg --output-dir native-jpg "${inputs[@]}" >/dev/null 2>&1
win --quiet --format jpg --output-dir win-jpg "${inputs[@]}" >/dev/null 2>&1
"$native" --quiet --format jpg --quality 30 --output-dir native-q30 "${inputs[@]}" >/dev/null 2>&1
win --quiet --format jpg --quality 30 --output-dir win-q30 "${inputs[@]}" >/dev/null 2>&1
for input in "${inputs[@]}"; do
  stem=$(basename "${input%.*}")
  check "the same JPEG bytes from $(basename "$input")" cmp "native-jpg/$stem.jpg" "win-jpg/$stem.jpg"
  check "the same JPEG bytes at --quality 30 from $(basename "$input")" \
    cmp "native-q30/$stem.jpg" "win-q30/$stem.jpg"
done
read_only_output() {
  ! win "$files/rgb.png" out.gif 2>gif.txt && grep -q 'GIF can be read but not written' gif.txt &&
    ! "$native" "$files/rgb.png" out.gif 2>native-gif.txt &&
    grep -q 'GIF can be read but not written' native-gif.txt && [ ! -e out.gif ]
}
check "an output in a format only read is refused alike" read_only_output

# Damaged JPEG files: both builds decode JPEG with the same libjpeg-turbo, so each copy of the
# photograph, cut short with an end marker after the cut or with a bit flipped, must be read
# as the same pixels or refused with the same message by both.
photo=$here/../../samples/photo.jpg
flip() { # file, offset, mask: the byte at offset xor mask
  local byte
  byte=$(od -An -tu1 -j "$2" -N1 "$1" | tr -d ' ')
  printf "\\$(printf %03o $((byte ^ $3)))" | dd of="$1" bs=1 seek="$2" conv=notrunc 2>/dev/null
}
mkdir -p damaged
for at in 700 3000 14000 21000 27000; do
  { head -c "$at" "$photo"; printf '\377\331'; } >"damaged/cut-$at.jpg"
done
for at in 400 2500 9000 14000 20000 26000; do
  for mask in 1 16 128; do
    cp "$photo" "damaged/flip-$at-$mask.jpg" && flip "damaged/flip-$at-$mask.jpg" "$at" "$mask"
  done
done
same_outcome() { # every damaged copy: the same exit status, message and pixels in both builds
  local input name
  for input in damaged/*.jpg; do
    name=$(basename "${input%.jpg}")
    "$native" "$input" "$name-native.ppm" 2>native-damaged.txt
    local native_status=$?
    win "$input" "$name-win.ppm" 2>win-damaged.txt
    local win_status=$?
    [ "$native_status" -eq "$win_status" ] && cmp <(tr -d '\r' <win-damaged.txt) native-damaged.txt &&
      { [ "$native_status" -ne 0 ] || cmp "$name-native.ppm" "$name-win.ppm"; } ||
      { echo "$input: native $native_status, Windows $win_status"; cat native-damaged.txt win-damaged.txt; return 1; }
  done
}
check "a cut or bit-flipped JPEG gives the same outcome in both builds" same_outcome
cut_refused() { # the photograph cut at 14,000 bytes: no grey rows below the cut
  ! win damaged/cut-14000.jpg cut.ppm 2>cut-message.txt && grep -q 'the JPEG cannot be read: ' cut-message.txt &&
    ! [ -e cut.ppm ]
}
check "the photograph cut with an end marker added is refused" cut_refused

# Wildcards: *.png is every PNG here, sorted; quoted, it is a name that nothing has.
cp "$files"/*.png . || exit 1
wildcards() {
  rm -f broken.png && win --format bmp --output-dir out '*.png' && cmp <(ls out) <(ls ./*.png | sed 's|^\./||; s/\.png$/.bmp/') &&
    for file in ./*.png; do
      "$native" "$file" "native.bmp" && cmp native.bmp "out/$(basename "${file%.png}").bmp" || return 1
    done
}
check "pixmuta-cli.exe --output-dir out *.png filters every PNG" wildcards
quoted() { # Wine quotes an argument with a blank: "my *.png" is then one name, not a pattern
  cp rgb.png 'my picture.png' && ! win 'my *.png' out.bmp && ! [ -e out.bmp ]
}
check "a quoted wildcard is not expanded" quoted
expression() { # r*g in an expression is not a file pattern, though rgb.png matches r*g
  win -r 'r*g' -g g -b b rgb.png product.ppm && "$native" -r 'r*g' -g g -b b rgb.png native.ppm &&
    cmp product.ppm native.ppm
}
check "an expression with * is not expanded" expression
all_values() { # -a's value and a value after = are never patterns either
  "$native" -a 'r*g' rgb.png native-all.ppm && win -a 'r*g' rgb.png all.ppm &&
    cmp all.ppm native-all.ppm && win --all='r*g' rgb.png all-equals.ppm &&
    cmp all-equals.ppm native-all.ppm
}
check "-a r*g and --all=r*g are expressions, as natively" all_values
after_dashes() { # after --, *.png is files again
  rm -rf out && win -a '255-r' --output-dir out -- '*.png' &&
    cmp <(ls out) <(ls ./*.png | sed 's|^\./||')
}
check "pixmuta-cli.exe -- *.png filters every PNG" after_dashes
library() { # --library and PIXMUTA_LIBRARY name the filter library, as natively
  printf '#Half\r\nr/2\r\ng\r\nb\r\n' >lib.ini && "$native" --library lib.ini --filter Half rgb.png native-half.ppm &&
    win --library lib.ini --filter Half rgb.png half.ppm && cmp half.ppm native-half.ppm &&
    PIXMUTA_LIBRARY=lib.ini win --filter Half rgb.png half-variable.ppm && cmp half-variable.ppm native-half.ppm &&
    ! win --library lib.ini --filter half rgb.png x.ppm 2>suggested.txt && grep -q "did you mean 'Half'?" suggested.txt
}
check "--library and PIXMUTA_LIBRARY find the filter library" library
usage_error() { # the same one-line usage error as natively
  ! win --frobnicate rgb.png out.bmp 2>win-usage.txt && ! "$native" --frobnicate rgb.png out.bmp 2>native-usage.txt &&
    cmp <(tr -d '\r' <win-usage.txt) native-usage.txt && [ "$(wc -l <native-usage.txt)" -eq 2 ]
}
check "a usage error is told as natively" usage_error

# Notes of what reading lost: the fixtures with alpha and 16 bits, a palette with tRNS,
# a BMP with an alpha bit field (ImageMagick writes both), a 16-bit PGM. One batch a build,
# a file at a time so that the notes come in order; each line as natively.
convert -size 2x1 xc:none -fill 'rgba(255,0,0,0.5)' -draw 'point 0,0' -strip PNG8:palette-trns.png &&
  convert rgba.png -strip BMP:alpha.bmp && printf 'P5\n2 1\n65535\n\022\064\377\377' >sixteen.pgm ||
  { echo "ImageMagick (convert) is needed for the notes' files"; exit 1; }
lossy=(rgb.png rgba.png rgba16.png grey-alpha.png grey-alpha16.png rgb16.png grey16.png
  palette-trns.png alpha.bmp sixteen.pgm)
same_notes() { # options before the files; the notes must be those natively, and not none
  "$native" "$@" --jobs 1 --output-dir notes-native "${lossy[@]}" 2>native-notes.txt &&
    win "$@" --jobs 1 --output-dir notes-win "${lossy[@]}" 2>win-notes.txt &&
    cmp <(tr -d '\r' <win-notes.txt) native-notes.txt
}
notes() {
  same_notes -a 255-r && [ "$(wc -l <native-notes.txt)" -eq 9 ] &&
    grep -qx 'pixmuta-cli: rgba16.png: 16-bit samples reduced to 8 bits; alpha composited on black' native-notes.txt &&
    grep -qx 'pixmuta-cli: palette-trns.png: alpha composited on black' native-notes.txt &&
    same_notes --quiet -a 255-r && ! [ -s native-notes.txt ]
}
check "pixmuta-cli.exe tells what reading lost as natively" notes

# Headers that claim 26000 x 26000 pixels in a file of a hundred bytes or so: refused before
# the image is allocated (it took 2 GB), with the reason the native readers give for such a
# claim. A PNG, which both builds read, is told word for word as natively.
claims() {
  local tiff='\x49\x49\x2a\x00\x08\x00\x00\x00\x09\x00'
  tiff+='\x00\x01\x04\x00\x01\x00\x00\x00\x90\x65\x00\x00\x01\x01\x04\x00\x01\x00\x00\x00\x90\x65\x00\x00'
  tiff+='\x02\x01\x03\x00\x01\x00\x00\x00\x08\x00\x00\x00\x03\x01\x03\x00\x01\x00\x00\x00\x01\x00\x00\x00'
  tiff+='\x06\x01\x03\x00\x01\x00\x00\x00\x01\x00\x00\x00\x11\x01\x04\x00\x01\x00\x00\x00\x7a\x00\x00\x00'
  tiff+='\x15\x01\x03\x00\x01\x00\x00\x00\x01\x00\x00\x00\x16\x01\x04\x00\x01\x00\x00\x00\x90\x65\x00\x00'
  tiff+='\x17\x01\x04\x00\x01\x00\x00\x00\x00\xf1\x4a\x28\x00\x00\x00\x00'
  local png='\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x65\x90\x00\x00\x65\x90'
  png+='\x08\x06\x00\x00\x00\x1f\x4b\xbb\x80\x00\x00\x00\x1c\x49\x44\x41\x54\x78\x9c\xed\xc1\x31\x01\x00'
  png+='\x00\x00\xc2\xa0\xf5\x4f\x6d\x0a\x3f\xa0\x00\x00\x00\x00\x80\xb7\x01\x13\x88\x00\x01\xc8\x62\x3a'
  png+='\x43\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82'
  { printf "$tiff"; head -c 16 /dev/zero; } >claim.tif && printf "$png" >claim.png &&
    [ "$(wc -c <claim.tif)" -eq 138 ] && [ "$(wc -c <claim.png)" -eq 85 ] &&
    ! win claim.tif claim-out.bmp 2>claim-tif.txt && ! [ -e claim-out.bmp ] &&
    [ "$(tr -d '\r' <claim-tif.txt)" = \
      "pixmuta-cli: claim.tif: the TIFF cannot be read: the file is too short for a 26000 x 26000 image" ] &&
    ! "$native" claim.png claim-out.bmp 2>native-claim-png.txt &&
    grep -q 'the file is too short for a 26000 x 26000 image' native-claim-png.txt &&
    ! win claim.png claim-out.bmp 2>claim-png.txt && cmp <(tr -d '\r' <claim-png.txt) native-claim-png.txt
}
check "a claim of 26000 x 26000 in a small file is refused with the native reason" claims

# Standard input refused: the same reason from both, for every refusal that the stream's
# reader makes (the PNG and JPEG libraries' own messages differ between the two).
bmp_header() { # bfSize, biWidth, bfOffBits as little-endian octal escapes, 1 x 1, 24 bits
  printf "BM$1\0\0\0\0$3\050\0\0\0$2\001\0\0\0\001\0\030\0"
  head -c 24 /dev/zero
}
: >empty.in
printf 'not an image\n' >text.in
printf 'B' >b.in
bmp_header '\072\0\0\0' '\001\0\0\0' '\066\0\0\0' | head -c 30 >cut-bmp.in
printf 'P6\n4 4\n255\nabc' >cut-ppm.in
{ bmp_header '\072\0\0\0' '\0\0\0\0' '\066\0\0\0'; printf abcd; } >width0-bmp.in
{ bmp_header '\072\0\0\0' '\001\0\0\0' '\012\0\0\0'; printf abcd; } >offbits-bmp.in
printf 'P6\n4 x\n255\n' >height-ppm.in
{ bmp_header '\360\377\377\377' '\001\0\0\0' '\066\0\0\0'; printf abcd; } >huge-bmp.in
{ printf '\377\330\377\340\0\0'; head -c 5000 /dev/zero; } >stray-jpeg.in
refused_inputs() {
  local input
  for input in *.in; do
    "$native" - out.bmp <"$input" 2>native-refused.txt && return 1
    win - out.bmp <"$input" 2>win-refused.txt && return 1
    grep -q '^pixmuta-cli: standard input: .*: ' native-refused.txt &&
      cmp <(tr -d '\r' <win-refused.txt) native-refused.txt || { echo "$input"; return 1; }
  done
}
check "pixmuta-cli.exe says why standard input is refused as natively" refused_inputs
# NUL is a character device but no terminal: it gives nothing and takes anything.
null_device() {
  cp "$here/../../samples/gray.pgm" . &&
    ! "$wine_run" cmd /c "$(windows_path "$exe") - out.bmp < NUL" 2>nul-in.txt &&
    grep -q ': there is nothing on standard input' nul-in.txt &&
    "$wine_run" cmd /c "$(windows_path "$exe") gray.pgm - > NUL"
}

# The filter library under %APPDATA%. Wine sets APPDATA from the prefix's own user folder
# whatever the Unix environment says, so it is set where a Windows user sets it: in the
# session that starts the program (here cmd's).
windows_path() { local path=$1; printf 'Z:%s' "${path//\//\\}"; }
app_data() {
  mkdir -p appdata/Pixmuta here &&
    printf '#FromAppData\r\nr\r\ng\r\nb\r\n' >appdata/Pixmuta/pixmuta.ini &&
    (cd here && "$wine_run" cmd /c "set APPDATA=$(windows_path "$work/appdata")&& $(windows_path "$exe") --list-filters" >../app-data.txt) &&
    [ "$(tr -d '\r' <app-data.txt)" = FromAppData ] &&
    printf '#FromHere\r\nr\r\ng\r\nb\r\n' >here/pixmuta.ini &&
    (cd here && "$wine_run" cmd /c "set APPDATA=$(windows_path "$work/appdata")&& $(windows_path "$exe") --list-filters" >../here.txt) &&
    [ "$(tr -d '\r' <here.txt)" = FromHere ]
}
check "pixmuta-cli.exe finds the library under %APPDATA%, and ./pixmuta.ini before it" app_data
check "pixmuta-cli.exe reads NUL as empty and writes to it" null_device
# 6 new names, 2 --replace and one new name 4 times, all at once: every save that succeeds
# is in the library once, and one name is saved once.
concurrent_saves() {
  mkdir -p saves && printf '#old0\r\nr\r\ng\r\nb\r\n#old1\r\nr\r\ng\r\nb\r\n' >saves/pixmuta.ini || return 1
  local pids=() names=() n count twice=0
  for n in 0 1 2 3 4 5; do (cd saves && win --save-filter "new$n" -r "$n") & pids+=($!) names+=("new$n"); done
  for n in 0 1; do (cd saves && win --save-filter "old$n" --replace -r 9) & pids+=($!) names+=("old$n"); done
  for n in 0 1 2 3; do (cd saves && win --save-filter twice 2>/dev/null) & pids+=($!) names+=(twice); done
  for n in "${!pids[@]}"; do
    if wait "${pids[$n]}"; then
      count=$(tr -d '\r' <saves/pixmuta.ini | grep -cx "#${names[$n]}")
      [ "$count" -eq 1 ] || { echo "${names[$n]} is in the library $count times"; return 1; }
      [ "${names[$n]}" = twice ] && twice=$((twice + 1))
    elif [ "${names[$n]}" != twice ]; then
      echo "the save of ${names[$n]} failed"; return 1
    fi
  done
  [ "$twice" -eq 1 ] && [ "$(grep -c '^#' saves/pixmuta.ini)" -eq 9 ]
}
check "saves into one library at once are each in it once" concurrent_saves
device_library() {
  ! win --library NUL --list-filters 2>device.txt &&
    grep -q 'cannot read the filter library NUL: it is a device, not a regular file' device.txt &&
    ! "$native" --library /dev/null --list-filters 2>native-device.txt &&
    grep -q 'it is a device, not a regular file' native-device.txt
}
check "a device is refused as a library, as natively" device_library
webp() { # read natively; under Wine, which has no WebP decoder, refused saying so
  "$native" "$files/rgb.png" in.webp && "$native" in.webp native-webp.ppm &&
    ! win in.webp win-webp.ppm 2>webp.txt &&
    grep -q 'the WebP cannot be read: this machine has no WebP decoder' webp.txt &&
    ! win "$files/rgb.png" out.webp 2>webp-out.txt && ! [ -e out.webp ] &&
    grep -q 'WebP cannot be written by the Windows programs' webp-out.txt
}
check "a WebP is read natively, and the Windows build says why it cannot" webp

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]

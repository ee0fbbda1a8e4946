#!/usr/bin/env bash
# pixmuta-cli.exe under Wine against the native pixmuta-cli on the same files: every PNG and
# JPEG of tests/gui/files must come out as the same pixels from both, a PNG written by the
# Windows build must read back as them, broken files must fail in both, and the Windows
# build must expand a wildcard as a Windows user expects (and leave a quoted one alone, and
# an option's value), and read its options as the native build does.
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

# Every readable PNG and JPEG through each build at once: Wine starts twice, not per file.
inputs=()
for input in "$files"/*.png "$files"/*.jpg; do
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

# Wildcards: *.png is every PNG here, sorted; quoted, it is a name that nothing has.
cp "$files"/*.png . || exit 1
wildcards() {
  rm -f broken.png && win --output-dir out '*.png' && cmp <(ls out) <(ls ./*.png | sed 's|^\./||; s/\.png$/.bmp/') &&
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
    cmp <(ls out) <(ls ./*.png | sed 's|^\./||; s/\.png$/.bmp/')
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

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]

#!/usr/bin/env bash
# Runs every example of the manual page's EXAMPLES section, as written, with the pixmuta-cli
# of BIN_DIR first on the PATH, each in a fresh folder under WORK_DIR that holds the images
# the examples name (photo.png, a.png, photo.jpg, photos/) but no filter library: each must
# exit 0 and print no message, so that a --filter example works with the library that comes
# with the program. An example that needs a program this machine lacks is skipped with a
# note.
#   manual_examples.sh BIN_DIR WORK_DIR
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
bin=$(realpath "$1")
work=$2
fail() { echo "manual_examples: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
# The lines between .nf and .fi of the EXAMPLES section; a line ending in \e goes on on the
# next one, and \- is a plain -.
awk '
  /^\.SH / { inside = ($0 == ".SH EXAMPLES") }
  !inside { next }
  $0 == ".nf" { block = 1; next }
  $0 == ".fi" { block = 0; next }
  !block || $0 == "" || /^\./ { next }
  {
    line = $0
    gsub(/\\-/, "-", line)
    gsub(/\\e/, "\\", line)
    if (sub(/\\$/, "", line)) { held = held line; next }
    print held line
    held = ""
  }' "$top/docs/pixmuta-cli.1" >"$work/examples"
[ "$(grep -c . "$work/examples")" -ge 10 ] || fail "the manual's examples were not found"

n=0
skipped=0
while IFS= read -r example; do
  n=$((n + 1))
  for tool in pngtopnm pnmtopng; do
    if [[ $example == *"$tool"* ]] && ! command -v "$tool" >/dev/null; then
      echo "manual_examples: skipped (no $tool): $example"
      skipped=$((skipped + 1))
      continue 2
    fi
  done
  dir=$work/$n
  mkdir -p "$dir/photos"
  cp "$top/docs/gallery/photo.png" "$dir/photo.png"
  cp "$top/docs/gallery/photo.png" "$dir/a.png"
  cp "$top/samples/photo.jpg" "$dir/photo.jpg"
  for name in one two three; do cp "$top/docs/gallery/photo.png" "$dir/photos/$name.png"; done
  (cd "$dir" && PATH="$bin:$PATH" bash -o pipefail -c "$example") </dev/null 2>"$dir/stderr" ||
    fail "the example fails: $example: $(cat "$dir/stderr")"
  [ ! -s "$dir/stderr" ] || fail "the example prints a message: $example: $(cat "$dir/stderr")"
done <"$work/examples"
echo "manual_examples: $((n - skipped)) of the manual's $n examples run, $skipped skipped"

#!/usr/bin/env bash
# Runs tools/package on a Windows build folder that is built already and checks the zip: its
# exact listing, the programs in it, a guide whose links and pictures all resolve, and a
# filter library beside the programs that pixmuta-cli.exe reads and copies before a save,
# and the manual's examples run as written against pixmuta-cli.exe.
#   package_test.sh BUILD_DIR WORK_DIR [CMAKE]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$1
work=$2
cmake=${3:-cmake}
fail() { echo "package_test: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
"$top/tools/package" --build-dir "$build" --dist-dir "$work/dist" --no-build

version=$(sed -n 's/^project(pixmuta VERSION \([0-9][0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
name=pixmuta-$version-windows-x64
zip=$work/dist/$name.zip
[ -f "$zip" ] || fail "no $zip"

{
  echo "$name/"
  for f in LICENSE.txt README.txt filters.html pixmuta-cli.exe pixmuta.exe pixmuta.ini; do
    echo "$name/$f"
  done
  echo "$name/gallery/"
  for png in "$top"/docs/gallery/*.png; do echo "$name/gallery/$(basename "$png")"; done
} | sort >"$work/expected"
(cd "$work" && "$cmake" -E tar tf "$zip") | sort >"$work/listed"
diff -u "$work/expected" "$work/listed" || fail "the zip does not hold what it should"

(cd "$work" && "$cmake" -E tar xf "$zip")
dir=$work/$name
for exe in pixmuta.exe pixmuta-cli.exe; do
  [ "$(head -c 2 "$dir/$exe")" = MZ ] || fail "$exe is not a Windows program"
done
cmp -s "$top/samples/pixmuta.ini" "$dir/pixmuta.ini" || fail "pixmuta.ini is not the gallery's"
grep -q "Pixmuta $version for Windows" "$dir/README.txt" || fail "README.txt names no version"
grep -q $'\r$' "$dir/README.txt" || fail "README.txt has no Windows line ends"
tr -d '\r' <"$dir/LICENSE.txt" | cmp -s - "$top/LICENSE" || fail "LICENSE.txt is not LICENSE"

html=$dir/filters.html
grep -q '^<h1 id="writing-filters-for-pixmuta">' "$html" || fail "the guide has no title heading"
grep -q '`' "$html" && fail "a code span of the guide was left as Markdown"
# Every heading, table and picture of the Markdown has its HTML.
headings=$(awk '/^```/ { fenced = !fenced } !fenced && /^#+ / { n++ } END { print n + 0 }' \
  "$top/docs/filters.md")
[ "$headings" -eq "$(grep -c '^<h[1-6] ' "$html")" ] ||
  fail "headings are missing"
[ "$(grep -o '!\[' "$top/docs/filters.md" | wc -l)" -eq "$(grep -o '<img ' "$html" | wc -l)" ] ||
  fail "pictures are missing"
for anchor in $(grep -o 'href="#[^"]*"' "$html" | sed 's/^href="#//; s/"$//' | sort -u); do
  grep -q "id=\"$anchor\"" "$html" || fail "the link #$anchor leads nowhere"
done
for src in $(grep -o 'src="[^"]*"' "$html" | sed 's/^src="//; s/"$//' | sort -u); do
  [ -f "$dir/$src" ] || fail "the picture $src is not in the zip"
done
for target in $(grep -o 'href="[^#"][^"]*"' "$html" | sed 's/^href="//; s/"$//' | sort -u); do
  case $target in http*) continue ;; esac
  [ -e "$dir/$target" ] || fail "the link $target leads outside the zip"
done
# The library beside the programs is the shipped one: found from any folder when there is no
# other, never written; the first save goes to a copy under %APPDATA% that keeps its names.
# Wine takes APPDATA from the prefix whatever the Unix environment says, so it is set in the
# session that starts the program (cmd's), as a Windows user sets it.
wine_run=$top/tools/wine-run
windows_path() { local path=$1; printf 'Z:%s' "${path//\//\\}"; }
cli() { # folder, arguments...
  local folder=$1; shift
  (cd "$folder" && "$wine_run" cmd /c \
    "set APPDATA=$(windows_path "$work/appdata")&& $(windows_path "$dir/pixmuta-cli.exe") $*")
}
mkdir -p "$work/elsewhere" "$work/appdata"
# Right after unpacking, the manual's examples run as written against pixmuta-cli.exe, by
# the name pixmuta-cli, the library beside it being the one read.
mkdir -p "$work/bin"
printf '#!/usr/bin/env bash\nexec env -u PIXMUTA_LIBRARY %q %q "$@"\n' "$wine_run" \
  "$dir/pixmuta-cli.exe" >"$work/bin/pixmuta-cli"
chmod +x "$work/bin/pixmuta-cli"
named=$(cd "$work/elsewhere" && "$work/bin/pixmuta-cli" --list-filters 2>&1 >/dev/null | tr -d '\r')
[ "$named" = "pixmuta-cli: the filter library is $(windows_path "$dir")\pixmuta.ini" ] ||
  fail "pixmuta-cli.exe names another library than the one beside it: $named"
bash "$top/tests/tools/manual_examples.sh" "$work/bin" "$work/manual" ||
  fail "the manual's examples do not run against pixmuta-cli.exe"
names=$(grep -c '^#' "$top/samples/pixmuta.ini")
[ "$(cli "$work/elsewhere" --list-filters | wc -l)" -eq "$names" ] ||
  fail "pixmuta-cli.exe does not list the shipped library's filters"
cli "$work/elsewhere" --save-filter Mine -a 255-r >/dev/null ||
  fail "pixmuta-cli.exe cannot save a filter beside a shipped library"
user=$work/appdata/Pixmuta/pixmuta.ini
[ -f "$user" ] || fail "the first save did not go to %APPDATA%\\Pixmuta\\pixmuta.ini"
cmp -s "$top/samples/pixmuta.ini" "$dir/pixmuta.ini" || fail "a save wrote the shipped library"
[ ! -e "$work/elsewhere/pixmuta.ini" ] || fail "a save made a library in the current folder"
for folder in "$work/elsewhere" "$dir"; do
  listed=$(cli "$folder" --list-filters | tr -d '\r')
  [ "$(grep -c . <<<"$listed")" -eq $((names + 1)) ] && grep -q -x Mine <<<"$listed" ||
    fail "started in $folder, pixmuta-cli.exe does not list the saved filter with the others"
done

echo "package_test: $zip holds $(wc -l <"$work/listed") entries, all as they should be"

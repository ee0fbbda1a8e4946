#!/usr/bin/env bash
# Makes the Debian package of a build folder with CPack and checks it: the control fields,
# the dependencies, the exact list of files with their owners and modes, and dpkg installing
# it into a scratch root against the dependencies as this system has them (no forcing), where
# the program runs and filters every example filter to the same bytes as the reference
# program, the manual's examples run against it as written, the manual page and the guide
# are whole, and removing it leaves nothing behind.
#   deb_package_test.sh BUILD_DIR WORK_DIR REFERENCE_CLI [CPACK]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$1
work=$2
reference=$(realpath "$3")
cpack=${4:-cpack}
fail() { echo "deb_package_test: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
(cd "$build" && "$cpack" -G DEB -B "$work/dist") >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack did not make the package"; }
grep -q 'CMake Warning' "$work/cpack.log" && { cat "$work/cpack.log" >&2; fail "cpack warns"; }

version=$(sed -n 's/^project(pixmuta VERSION \([0-9][0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
arch=$(dpkg --print-architecture)
deb=$work/dist/pixmuta-cli_${version}-1_${arch}.deb
[ -f "$deb" ] || fail "no $deb"

# The control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = pixmuta-cli ] || fail "the package is not called pixmuta-cli"
[ "$(field Version)" = "$version-1" ] || fail "the version is $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "the architecture is $(field Architecture)"
[ "$(field Section)" = graphics ] || fail "the section is $(field Section)"
[ "$(field Priority)" = optional ] || fail "the priority is $(field Priority)"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\ ]+@[^\>\ ]+\>$ ]] ||
  fail "the maintainer is not a name and an address: $(field Maintainer)"
[[ "$(field Installed-Size)" =~ ^[0-9]+$ ]] || fail "no installed size"
description=$(field Description)
[ "$(head -n 1 <<<"$description")" = "rewrite the pixels of an image with three expressions" ] ||
  fail "the description's first line is $(head -n 1 <<<"$description")"
[ "$(wc -l <<<"$description")" -gt 3 ] || fail "the description has no long text"
awk 'length > 80 { exit 1 }' <<<"$description" || fail "a line of the description is too long"

# Every library the program needs is a dependency.
depends=$(field Depends)
names=()
IFS=',' read -ra entries <<<"$depends"
for entry in "${entries[@]}"; do
  read -r name _ <<<"$(sed 's/[()]/ /g' <<<"$entry")"
  names+=("$name")
done
for package in libc6 libgcc-s1 libstdc++6 libpng16-16 libjpeg62-turbo; do
  printf '%s\n' "${names[@]}" | grep -Fqx "$package" ||
    fail "it does not depend on $package: $depends"
done

# The exact list of files, in the places Debian keeps them, owned by root.
docdir=./usr/share/doc/pixmuta-cli
{
  for dir in ./usr/ ./usr/bin/ ./usr/share/ ./usr/share/doc/ "$docdir/" "$docdir/examples/" \
    "$docdir/gallery/" ./usr/share/man/ ./usr/share/man/man1/ ./usr/share/pixmuta/; do
    echo "drwxr-xr-x root/root $dir"
  done
  echo "-rwxr-xr-x root/root ./usr/bin/pixmuta-cli"
  echo "-rw-r--r-- root/root ./usr/share/man/man1/pixmuta-cli.1.gz"
  echo "-rw-r--r-- root/root $docdir/filters.md"
  echo "-rw-r--r-- root/root $docdir/many-machines.md"
  echo "-rw-r--r-- root/root $docdir/copyright"
  echo "-rw-r--r-- root/root $docdir/examples/pixmuta.ini"
  echo "-rw-r--r-- root/root ./usr/share/pixmuta/pixmuta.ini"
  for png in "$top"/docs/gallery/*.png; do
    echo "-rw-r--r-- root/root $docdir/gallery/$(basename "$png")"
  done
} | sort >"$work/expected"
dpkg-deb -c "$deb" | awk '{ print $1, $2, $6 }' | sort >"$work/listed"
diff -u "$work/expected" "$work/listed" || fail "the package does not hold what it should"

# dpkg installs it into a scratch root whose database holds the dependencies as this system
# has them installed, so an unknown package or an unmet version fails here as it would on
# the system; no --force-depends.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
dpkg-query -s "${names[@]}" >"$root/var/lib/dpkg/status" 2>"$work/dpkg-query.log" ||
  fail "a dependency is not installed on this system: $(cat "$work/dpkg-query.log")"
dpkg_root=(dpkg --root="$root" --log="$work/dpkg.log" --force-not-root)
"${dpkg_root[@]}" -i "$deb" >"$work/dpkg-install.log" 2>&1 ||
  { cat "$work/dpkg-install.log" >&2; fail "dpkg does not install the package"; }
state=$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${db:Status-Abbrev}' pixmuta-cli)
[ "$state" = "ii " ] ||
  fail "dpkg does not hold the package as installed"
cli=$root/usr/bin/pixmuta-cli
"$cli" --version >"$work/version" || fail "the installed pixmuta-cli does not run"
grep -qx "pixmuta-cli $version" "$work/version" ||
  fail "it prints no version: $(cat "$work/version")"
if command -v readelf >/dev/null; then
  readelf -d "$cli" | grep -Eq 'RPATH|RUNPATH' && fail "the program keeps a library path"
  readelf -S "$cli" | grep -q '\.symtab' && fail "the program is not stripped"
fi

cmp -s "$top/docs/many-machines.md" "$root/$docdir/many-machines.md" ||
  fail "the page on many machines is not the sources'"
# Debian's copyright file: the machine-readable format, holding LICENSE whole.
copyright=$root/$docdir/copyright
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in Debian's format"
grep -qx 'License: Expat' "$copyright" || fail "the copyright file names no licence"
sed -n '/^License: Expat$/,$p' "$copyright" | tail -n +2 | sed 's/^ \.$//; s/^ //' |
  cmp -s - "$top/LICENSE" || fail "the copyright file does not hold LICENSE"
cmp -s "$top/samples/pixmuta.ini" "$root/$docdir/examples/pixmuta.ini" ||
  fail "the example library is not the gallery's"
cmp -s "$top/docs/gallery/sepia.png" "$root/$docdir/gallery/sepia.png" ||
  fail "the gallery's pictures are not the guide's"

# Every filter of the example library, run by the installed program from a folder that holds
# the library, gives the same bytes as the reference program.
mkdir "$work/run"
cp "$root/$docdir/examples/pixmuta.ini" "$work/run/"
(cd "$work/run" && "$cli" --list-filters) >"$work/filters" || fail "--list-filters fails"
(cd "$work/run" && "$reference" --list-filters) | cmp -s - "$work/filters" ||
  fail "the installed program lists other filters"
[ "$(grep -c . "$work/filters")" -eq "$(grep -c '^#' "$top/samples/pixmuta.ini")" ] ||
  fail "the library's filters are not all listed"
# From a folder without a library, and a user without one, the installed program reads the
# library it was installed with, and the first save goes to the user's copy of it.
mkdir "$work/empty"
shipped_env=(env -u PIXMUTA_LIBRARY -u XDG_CONFIG_HOME HOME="$work/home"
  XDG_DATA_DIRS="$work/none")
(cd "$work/empty" && "${shipped_env[@]}" "$cli" --list-filters) | cmp -s - "$work/filters" ||
  fail "the installed program does not read the library it was installed with"
(cd "$work/empty" && "${shipped_env[@]}" "$cli" --save-filter Mine -a 255-r) ||
  fail "the installed program cannot save beside the library it was installed with"
copied=$(grep -c '^#' "$work/home/.config/pixmuta/pixmuta.ini")
[ "$copied" -eq "$(($(grep -c . "$work/filters") + 1))" ] ||
  fail "the first save did not copy the installed library to the user's folder"
cmp -s "$top/samples/pixmuta.ini" "$root/usr/share/pixmuta/pixmuta.ini" ||
  fail "a save wrote the installed library"

# Two other images for the filters that read them (the rest leave them alone).
with=(--with "$top/samples/photo.ppm" --with "$top/samples/mask.pgm")
n=0
while IFS= read -r name; do
  n=$((n + 1))
  (cd "$work/run" &&
    "$cli" --quiet --filter "$name" "${with[@]}" "$top/samples/photo.jpg" "installed-$n.png") ||
    fail "the installed program fails on the filter $name"
  (cd "$work/run" &&
    "$reference" --quiet --filter "$name" "${with[@]}" "$top/samples/photo.jpg" "reference-$n.png")
  cmp -s "$work/run/installed-$n.png" "$work/run/reference-$n.png" ||
    fail "the filter $name gives other bytes when installed"
done <"$work/filters"

# Right after installing, with no library of the user's or in the current folder, the
# manual's examples (--filter Sepia among them) run as written against the installed
# program, and --list-filters names the library it read.
fresh_env=(env -u PIXMUTA_LIBRARY -u XDG_CONFIG_HOME HOME="$work/fresh-home"
  XDG_DATA_DIRS="$work/none")
"${fresh_env[@]}" bash "$top/tests/tools/manual_examples.sh" "$root/usr/bin" "$work/manual" ||
  fail "the manual's examples do not run against the installed program"
named=$(cd "$work/empty" && "${fresh_env[@]}" "$cli" --list-filters 2>&1 >/dev/null)
[ "$named" = "pixmuta-cli: the filter library is $(realpath "$root")/usr/share/pixmuta/pixmuta.ini" ] ||
  fail "--list-filters names another library: $named"

# The manual page: compressed with gzip -9n (no name, no time), the page of the sources, and
# found by man in the installed tree.
page=$root/usr/share/man/man1/pixmuta-cli.1.gz
gzip -t "$page" || fail "the manual page is not a gzip file"
gzip -dc "$page" | cmp -s - "$top/docs/pixmuta-cli.1" || fail "the manual page is not the sources'"
header=$(od -An -tx1 -N8 "$page" | tr -d ' \n')
[ "${header:6:2}" = 08 ] && fail "the compressed manual page keeps its file name"
[ "${header:8:8}" = 00000000 ] || fail "the compressed manual page keeps a time"
if command -v man >/dev/null; then
  [ "$(MANPATH=$root/usr/share/man man -w pixmuta-cli)" = "$page" ] ||
    fail "man does not find the installed page"
fi
if command -v groff >/dev/null; then
  gzip -dc "$page" | groff -man -Tutf8 -ww -P-cbou >"$work/page" 2>"$work/page-warnings" ||
    fail "the manual page does not render"
  [ -s "$work/page-warnings" ] && fail "the manual page renders with warnings"
  grep -q "EXIT STATUS" "$work/page" || fail "the rendered page has no EXIT STATUS"
fi

# The guide: every file it links or shows is installed beside it.
guide=$root/$docdir/filters.md
cmp -s "$top/docs/filters.md" "$guide" &&
  fail "the guide links the library where the sources keep it"
grep -qF '[examples/pixmuta.ini](examples/pixmuta.ini)' "$guide" ||
  fail "the guide does not name the example library where the package puts it"
for target in $(grep -o '](\([^)#]*\))' "$guide" | sed 's/^](//; s/)$//' | sort -u); do
  case $target in http*) continue ;; esac
  [ -e "$root/$docdir/$target" ] || fail "the guide's link $target leads nowhere"
done
# dpkg removes every file it installed.
"${dpkg_root[@]}" -r pixmuta-cli >"$work/dpkg-remove.log" 2>&1 ||
  { cat "$work/dpkg-remove.log" >&2; fail "dpkg does not remove the package"; }
left=$(cd "$root" && find . -path ./var -prune -o -print | sort | tr '\n' ' ')
[ "$left" = ". " ] || fail "removing the package leaves $left"
echo "deb_package_test: $(basename "$deb") installs $(grep -c '^-' "$work/listed") files;" \
  "$n filters run"

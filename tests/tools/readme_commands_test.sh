#!/usr/bin/env bash
# Runs the commands of README.md's code blocks as they stand, in the order given, in a copy of
# the sources without a build folder, as a user on a fresh machine would: the install section
# builds pixmuta-cli with CMake's default generator and installs it (under DESTDIR, as a
# plain user), and the examples after it run that installed program from PATH. What a test
# cannot run is only checked to exist: the test and run commands and the presets' builds
# (this test is part of them), fuzzing for half an hour, apt (the package it installs must be
# the one cpack made) and GNU parallel over ssh (the test many_machines runs those).
#   readme_commands_test.sh WORK_DIR CMAKE
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
work=$1
cmake=$2
fail() { echo "readme_commands_test: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work/src" "$work/home" "$work/root"
tar -C "$top" --exclude=./build --exclude=./.git -cf - . | tar -C "$work/src" -xf -

# The blocks' commands, one a record: a line ending in '\' or '|' goes on on the next.
awk '
  /^$/ { blank = 1; next }
  /^    / && (blank || inside) {
    inside = 1; line = substr($0, 5)
    command = command == "" ? line : command "\n" line
    if (line !~ /[\\|] *$/) { printf "%s%c", command, 0; command = "" }
    next
  }
  { inside = 0; blank = 0 }' "$top/README.md" >"$work/commands"

export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_DIRS=$work/none
export DESTDIR=$work/root CMAKE_BUILD_PARALLEL_LEVEL=$(nproc)
export PATH=$work/root/usr/local/bin:$(dirname "$cmake"):$PATH
unset PIXMUTA_LIBRARY
ran=0
checked=0
while IFS= read -r -d '' command; do
  first=${command%% *}
  case $command in
    tools/run* | tools/test* | tools/fuzz* | tools/build-fuzz* | "cmake --preset "*)
      [ -x "$work/src/$first" ] || [ "$first" = cmake ] || fail "no $first: $command"
      checked=$((checked + 1))
      continue
      ;;
    "apt install ./"*)
      package=${command#apt install ./}
      package=${package%% *}
      [ -f "$work/src/$package" ] || fail "cpack made no $package: $command"
      checked=$((checked + 1))
      continue
      ;;
    "printf "*parallel*--sshloginfile*)
      checked=$((checked + 1))
      continue
      ;;
  esac
  (cd "$work/src" && bash -euo pipefail -c "$command") >"$work/output" 2>&1 ||
    { cat "$work/output" >&2; fail "this command fails as written: $command"; }
  ran=$((ran + 1))
done <"$work/commands"
[ "$ran" -gt 0 ] || fail "no command of the README ran"
[ -x "$work/root/usr/local/bin/pixmuta-cli" ] || fail "the install section installed no program"
echo "readme_commands_test: $ran commands run as written, $checked only checked"

#!/usr/bin/env bash
# Configures the sources as a user building only the program would, with no build type and
# the tests turned off, while GoogleTest is made unfindable, builds pixmuta-cli and checks
# that the build is a Release build that left the tests out and that the program runs.
#   build_without_tests.sh BUILD_DIR CMAKE GENERATOR [MAKE_PROGRAM [CXX_COMPILER]]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$1
cmake=$2
generator=$3
fail() { echo "build_without_tests: $*" >&2; exit 1; }

options=(-G "$generator" -DBUILD_TESTING=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON)
[ -n "${4:-}" ] && options+=("-DCMAKE_MAKE_PROGRAM=$4")
[ -n "${5:-}" ] && options+=("-DCMAKE_CXX_COMPILER=$5")

rm -rf "$build"
"$cmake" -S "$top" -B "$build" "${options[@]}" >"$build.configure.log" 2>&1 ||
  { cat "$build.configure.log" >&2; fail "the sources do not configure without the tests"; }

cache=$build/CMakeCache.txt
grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$cache" || fail "no build type did not give Release"
grep -qx 'PIXMUTA_WERROR:BOOL=OFF' "$cache" || fail "a user's build treats warnings as errors"
[ -e "$build/tests" ] && fail "the tests' folder was configured"
grep -q 'add_test' "$build/CTestTestfile.cmake" 2>/dev/null && fail "tests were added"

"$cmake" --build "$build" --target pixmuta-cli --parallel 4 >"$build.build.log" 2>&1 ||
  { tail -n 40 "$build.build.log" >&2; fail "pixmuta-cli does not build without the tests"; }
grep -qi 'gtest\|googletest' "$build/build.ninja" "$build/Makefile" 2>/dev/null &&
  fail "the build still names GoogleTest"

version=$(sed -n 's/^project(pixmuta VERSION \([0-9][0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
"$build/pixmuta-cli" --version | grep -q "$version" || fail "the program does not run"
echo "build_without_tests: a Release build of pixmuta-cli $version without GoogleTest"

#!/usr/bin/env bash
# The GUI tests of the program's scaling at one DPI. Wine takes the DPI from the prefix's
# LogPixels (HKCU\Control Panel\Desktop), read when a program starts; a prefix of that DPI's
# own keeps the other tests at 96, and an Xvfb of its own keeps its windows off theirs.
# The prefix is the tests' prefix with its files linked, not copied (made once, in a moment).
# Runs the scaling and manifest tests, the text-fit check of every dialog and the
# screenshot, which goes to SHOT_DIR/dpi-DPI.png.
#   gui_dpi_test.sh GUI_TESTS_EXE DPI SHOT_DIR
set -euo pipefail
exe=${1:?the gui_tests program}
dpi=${2:?the DPI}
shots=${3:?the folder of the screenshots}
top=$(cd "$(dirname "$0")/../.." && pwd)
base=${WINEPREFIX:-$top/build/win/wineprefix}
prefix=$base-dpi$dpi
unset DISPLAY

# The tests' prefix first, made by the runner as for any program.
[ -f "$base/system.reg" ] || "$top/tools/wine-run" cmd /c exit >/dev/null 2>&1 || true
{
  flock 8
  if [ ! -f "$prefix/system.reg" ]; then
    rm -rf "$prefix"
    mkdir -p "$prefix"
    cp -a "$base/dosdevices" "$prefix/"
    cp -al "$base/drive_c" "$prefix/" 2>/dev/null || cp -a "$base/drive_c" "$prefix/"
    # Files Wine may rewrite in place are the prefix's own.
    rm -rf "$prefix/drive_c/users"
    cp -a "$base/drive_c/users" "$prefix/drive_c/"
    for ini in "$base"/drive_c/windows/*.ini; do
      [ -f "$ini" ] && cp --remove-destination "$ini" "$prefix/drive_c/windows/"
    done
    for file in .update-timestamp .virtual-desktop .fonts userdef.reg user.reg system.reg; do
      [ -e "$base/$file" ] && cp -a "$base/$file" "$prefix/"
    done
  fi
} 8>"$base/.dpi-copy-lock"

export WINEPREFIX=$prefix
"$top/tools/wine-run" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
  /d "$dpi" /f >/dev/null 2>&1
mkdir -p "$shots"
export PIXMUTA_GUI_SHOTS=$shots
"$top/tools/wine-run" "$exe" \
  --gtest_filter='DpiScaling.*:DpiScreenshot.*:ApplicationManifest.*:DialogTextFit.*'

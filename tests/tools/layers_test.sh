#!/usr/bin/env bash
# tools/check-layers on the project itself, and on small trees that each include one folder
# from another: allowed ones pass, one from a folder above fails and names the file.
#   layers_test.sh WORK_DIR
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
work=$1
fail() { echo "layers_test: $*" >&2; exit 1; }

"$top/tools/check-layers" "$top" || fail "the project includes across its layers"

# file, the header it includes, whether that is allowed
cases=(
  "lang/a.cpp vm/machine.h yes"
  "filter/compile_filter.cpp lang/compiler.h yes"
  "filter/filter_machine.cpp lang/predefined_variables.h yes"
  "filter/filter_run.cpp lang/names.h no"
  "ui/a.cpp lang/compiler.h no"
  "cli/a.cpp image/open_image.h yes"
  "ui/a.cpp ui/logic/view_input.h yes"
  "ui/logic/a.cpp image/image_buffer.h yes"
  "vm/a.cpp lang/tokenizer.h no"
  "vm/a.h filter/filter_run.h no"
  "image/a.cpp vm/machine.h no"
  "lang/a.cpp filter/compile_filter.h no"
  "filter/a.cpp cli/arguments.h no"
  "filter/a.cpp ui/app.h no"
  "ui/logic/a.cpp ui/app.h no"
  "ui/logic/a.cpp lang/compiler.h no"
  "cli/a.cpp ui/logic/help_texts.h no"
)
for entry in "${cases[@]}"; do
  read -r file header allowed <<<"$entry"
  rm -rf "$work"
  mkdir -p "$work/$(dirname "$file")"
  printf '#include <vector>\n\n#include "%s"\n' "$header" >"$work/$file"
  if "$top/tools/check-layers" "$work" 2>"$work.err"; then
    [ "$allowed" = yes ] || fail "$file including $header passed"
  else
    [ "$allowed" = no ] || fail "$file including $header failed: $(cat "$work.err")"
    grep -qF "$file: " "$work.err" || fail "the message does not name $file: $(cat "$work.err")"
  fi
done
echo "layers_test: the project and ${#cases[@]} trees checked"

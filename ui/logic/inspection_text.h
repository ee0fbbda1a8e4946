#pragma once
// The status bar's read-out of the pixel under the mouse while the filter is previewed, in
// Shift-JIS: "X:x Y:y  RGB(r,g,b) → red, green, blue  name=value ...", the three results
// before clamping and the filter's own variables after the blue expression.

#include <string>

#include "filter/pixel_inspection.h"

namespace pixmuta::ui {

// A result or a value: a number as pixmuta-cli --eval prints it, a text in double quotes,
// a failure "失敗" with its message in parentheses when it has one ("失敗(実行を中止しました)"
// for an evaluation stopped at the time limit). A pixel outside the selection gets
// "  選択範囲外" after its RGB instead of the results.
std::string InspectionText(const filter::PixelInspection& inspection);

}  // namespace pixmuta::ui

#pragma once
// The short list of the filter language that ﾍﾙﾌﾟ → 式の一覧 shows: the variables, the
// operators and the functions, by name. Shift-JIS, lines ended by CR LF.

namespace pixmuta::ui {

const char* LanguageSummary();

}  // namespace pixmuta::ui

#pragma once
// The help texts of the commands: the short one for tool tips, the long one for the status
// bar while a menu item or toolbar button is under the mouse. Shift-JIS.

namespace pixmuta::ui {

// "?" for a command without a tool tip.
const char* ShortHelpText(int command);
// The empty text for a command without a long help.
const char* LongHelpText(int command);

}  // namespace pixmuta::ui

#pragma once
// Reading what the user typed into a dialog's edit as Shift-JIS, the code page of every text
// of the system.

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>

namespace pixmuta::ui {

// The text of control id of dialog, cut to maxBytes bytes; nothing when it holds a character
// that Shift-JIS cannot spell, which would otherwise be stored as a stand-in character.
std::optional<std::string> EditTextSjis(HWND dialog, int id, std::size_t maxBytes);

}  // namespace pixmuta::ui

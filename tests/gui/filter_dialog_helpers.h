#pragma once
// Driving the filter dialog as a person does: typing into its edits, pressing its buttons
// and keys, picking a name from its list; and opening a small image to filter.

#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>

#include "gui_harness.h"
#include "resources/resource_ids.h"
#include "ui/app.h"
#include "ui/image_view.h"

namespace pixmuta::gui_test::filter_dialog {

using Expressions = std::array<std::wstring, 3>;

inline HWND FilterDialog() { return ui::App().filterDialog; }

inline void ShowFilterDialog() {
  Command(IDM_FILTER);
  Pump();
}

inline void TypeExpressions(const Expressions& texts) {
  const int edits[3] = {IDC_RED_EDIT, IDC_GREEN_EDIT, IDC_BLUE_EDIT};
  for (int c = 0; c < 3; ++c) SetDlgItemTextW(FilterDialog(), edits[c], texts[c].c_str());
}

inline Expressions ShownExpressions() {
  return {ControlText(FilterDialog(), IDC_RED_EDIT), ControlText(FilterDialog(), IDC_GREEN_EDIT),
          ControlText(FilterDialog(), IDC_BLUE_EDIT)};
}

// A click on one of the dialog's buttons. Returns once the click is handled, after any
// modal dialog it opened has been answered.
inline void Click(int id) {
  SendMessageW(GetDlgItem(FilterDialog(), id), BM_CLICK, 0, 0);
  Pump();
}

// A key pressed while control id of the dialog has the focus.
inline void PressKey(int id, UINT key) {
  HWND control = GetDlgItem(FilterDialog(), id);
  SetFocus(control);
  PostMessageW(control, WM_KEYDOWN, key, 1);
  PostMessageW(control, WM_KEYUP, key, 0xC0000001);
  Pump();
}

// Picks entry index of the name list, with the notification the list sends when the user
// picks it.
inline void ChooseListEntry(int index) {
  HWND list = GetDlgItem(FilterDialog(), IDC_FILTER_LIST);
  SendMessageW(list, CB_SETCURSEL, WPARAM(index), 0);
  SendMessageW(FilterDialog(), WM_COMMAND, MAKEWPARAM(IDC_FILTER_LIST, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(list));
  Pump();
}

inline std::vector<std::wstring> ListEntries() {
  HWND list = GetDlgItem(FilterDialog(), IDC_FILTER_LIST);
  std::vector<std::wstring> entries;
  const LRESULT count = SendMessageW(list, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    std::wstring text(std::size_t(SendMessageW(list, CB_GETLBTEXTLEN, WPARAM(i), 0)) + 1, L'\0');
    SendMessageW(list, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text.data()));
    text.resize(text.size() - 1);
    entries.push_back(text);
  }
  return entries;
}

// Writes a BMP into the session's folder and opens it through the view's path command.
inline void OpenTestImage(const AppSession& session, int width, int height,
                          const std::function<Rgb(int x, int y)>& colour) {
  const std::filesystem::path path = session.dir() / "test.bmp";
  WriteTestBmp(path, width, height, colour);
  ui::SetViewPath(path.wstring().c_str());
  Command(IDM_OPEN_PATH);
  ASSERT_TRUE(PumpUntil([] { return CurrentImagePixels().width != 0; }));
}

inline bool Running() {
  const filter::DocumentState* document = ui::ViewDocument();
  return document && document->running.load();
}

inline bool Modified() {
  const filter::DocumentState* document = ui::ViewDocument();
  return document && document->modified.load();
}

// Waits until a run has ended by itself and its last status text has been shown.
inline bool WaitForRunEnd(int ms = 10000) {
  return PumpUntil([] { return !Running() && StatusText() == Wide("変換しました"); }, ms);
}

inline Rgb Colourful(int x, int y) {
  return Rgb{std::uint8_t(10 * x + 5), std::uint8_t(20 * y + 7), std::uint8_t(3 * x + 4 * y + 1)};
}

}  // namespace pixmuta::gui_test::filter_dialog

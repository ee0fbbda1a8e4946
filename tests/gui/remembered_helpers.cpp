#include "remembered_helpers.h"

#include <commdlg.h>

#include "gui_harness.h"
#include "resources/resource_ids.h"
#include "ui/app.h"
#include "ui/image_view.h"

namespace pixmuta::gui_test {

void RememberingTest::SetUp() {
  const DWORD size = GetEnvironmentVariableW(L"PIXMUTA_SETTINGS", nullptr, 0);
  if (size > 0) {
    std::wstring value(size, L'\0');
    value.resize(GetEnvironmentVariableW(L"PIXMUTA_SETTINGS", value.data(), size));
    previous_ = value;
  }
  SetEnvironmentVariableW(L"PIXMUTA_SETTINGS", store().wstring().c_str());
}

void RememberingTest::TearDown() {
  SetEnvironmentVariableW(L"PIXMUTA_SETTINGS", previous_ ? previous_->c_str() : nullptr);
}

void RememberingTest::WriteStore(const std::string& text) const {
  std::filesystem::create_directories(store().parent_path());
  testing::WriteFileText(store(), text);
}

std::vector<std::wstring> RecentLabels() {
  std::vector<std::wstring> labels;
  const HMENU file = GetSubMenu(GetMenu(ui::App().frame), 0);
  const int count = GetMenuItemCount(file);
  int last = -1;
  for (int i = 0; i < count; ++i) {
    const UINT id = GetMenuItemID(file, i);
    if (id < IDM_RECENT_FIRST || id > IDM_RECENT_LAST) continue;
    EXPECT_EQ(id, UINT(IDM_RECENT_FIRST + labels.size()));
    wchar_t text[300] = {};
    GetMenuStringW(file, UINT(i), text, 300, MF_BYPOSITION);
    labels.push_back(text);
    last = i;
  }
  if (last >= 0) {
    EXPECT_TRUE(GetMenuState(file, UINT(last + 1), MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_EQ(GetMenuItemID(file, last + 2), UINT(IDM_EXIT));
  }
  return labels;
}

std::wstring DialogFolder(HWND dialog) {
  wchar_t folder[MAX_PATH] = {};
  SendMessageW(dialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(folder));
  return folder;
}

void SetViewPathAndOpen(const std::filesystem::path& path) {
  ui::SetViewPath(path.wstring().c_str());
  SendMessageW(ui::App().view, WM_COMMAND, IDM_OPEN_PATH, 0);
  Pump();
}

}  // namespace pixmuta::gui_test

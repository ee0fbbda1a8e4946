#pragma once
// What the tests of the settings store share: a store of the test's own, the recent files
// of the ﾌｧｲﾙ menu as it shows them, and the folder a file dialog shows.

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace pixmuta::gui_test {

// PIXMUTA_SETTINGS names store() (not made) for every session the test starts, and is set
// back afterwards.
class RememberingTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  const std::filesystem::path& dir() const { return dir_.path(); }
  std::filesystem::path store() const { return dir_ / "store" / "settings.ini"; }
  void WriteStore(const std::string& text) const;

 private:
  testing::TempDir dir_;
  std::optional<std::wstring> previous_;
};

// The labels of the recent files in the frame's ﾌｧｲﾙ menu, in order. Fails the test when
// they are not just above a separator and 終了.
std::vector<std::wstring> RecentLabels();
// The folder an open or save dialog shows.
std::wstring DialogFolder(HWND dialog);
// Opens the file through the path buffer, as a dropped file or the command line does.
void SetViewPathAndOpen(const std::filesystem::path& path);

}  // namespace pixmuta::gui_test

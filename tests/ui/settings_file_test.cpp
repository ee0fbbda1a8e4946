#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"
#include "ui/logic/settings_file.h"

namespace pixmuta::ui {
namespace {

namespace fs = std::filesystem;

TEST(SettingsFile, WrittenIntoAFolderMadeForIt) {
  testing::TempDir dir;
  const fs::path path = dir / "AppData" / "Pixmuta" / "settings.ini";
  Settings settings;
  settings.preview = true;
  settings.recentFiles = {u8"C:\\写真\\ﾈｺ.png"};
  ASSERT_TRUE(WriteSettingsFile(path, settings));
  const Settings read = ReadSettingsFile(path);
  EXPECT_TRUE(read.preview);
  EXPECT_EQ(read.recentFiles, settings.recentFiles);
}

TEST(SettingsFile, WhatCannotBeReadGivesTheDefaults) {
  testing::TempDir dir;
  std::string oversized = "preview=1\n";
  oversized.resize(kSettingsFileLimit + 1, '\n');
  std::string atTheLimit = "preview=1\n";
  atTheLimit.resize(kSettingsFileLimit, '\n');
  fs::create_directory(dir / "a folder");
  EXPECT_FALSE(ReadSettingsFile(dir / "missing.ini").preview);
  EXPECT_FALSE(ReadSettingsFile(dir / "a folder").preview);
  EXPECT_FALSE(
      ReadSettingsFile(dir.Write("binary.ini", std::string("\0\x01\xFFpreview", 10))).preview);
  EXPECT_FALSE(ReadSettingsFile(dir.Write("big.ini", oversized)).preview);
  EXPECT_TRUE(ReadSettingsFile(dir.Write("limit.ini", atTheLimit)).preview);
}

TEST(SettingsFile, AReadOnlyFileStaysAsItWas) {
  testing::TempDir dir;
  const fs::path path = dir.Write("settings.ini", std::string("preview=1\n"));
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  Settings settings;
  settings.recentFiles = {"C:\\a.png"};
  EXPECT_FALSE(WriteSettingsFile(path, settings));
  const Settings read = ReadSettingsFile(path);
  EXPECT_TRUE(read.preview);
  EXPECT_TRUE(read.recentFiles.empty());
  fs::permissions(path, fs::perms::owner_all);
}

}  // namespace
}  // namespace pixmuta::ui

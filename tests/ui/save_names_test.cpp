#include "ui/logic/save_names.h"

#include <gtest/gtest.h>

namespace pixmuta::ui {
namespace {

namespace fs = std::filesystem;

TEST(OfferedSaveName, TheOpenFilesStemWithTheExtensionOfTheTypeOffered) {
  const struct {
    const char* path;
    const char* name;
    unsigned entry;
  } cases[] = {
      {"pics/anim.gif", "pics/anim.bmp", 1},  // a format the program does not write
      {"pics/photo.jpg", "pics/photo.jpg", 3},
      {"pics/photo.JPEG", "pics/photo.JPEG", 3},
      {"pics/photo.bmp", "pics/photo.bmp", 1},
      {"pics/photo.png", "pics/photo.png", 2},  // its own format, offered as such
      {"pics/photo.PNG", "pics/photo.PNG", 2},
      {"pics/scan.ppm", "pics/scan.bmp", 1},
      {"pics/a.b.webp", "pics/a.b.bmp", 1},
      {"v1.2/photo", "v1.2/photo.bmp", 1},
      {"", "", 1},  // made in memory: no name yet
  };
  for (const auto& c : cases) {
    const OfferedSave offered = OfferedSaveName(c.path);
    EXPECT_EQ(fs::path(c.name), offered.name) << c.path;
    EXPECT_EQ(c.entry, offered.entry) << c.path;
  }
}

TEST(NameForSaveEntry, TheNameTakesTheExtensionOfTheTypeChosen) {
  const struct {
    const char* name;
    unsigned entry;
    const char* after;
  } cases[] = {
      {"photo.bmp", 2, "photo.png"},
      {"photo.png", 1, "photo.bmp"},
      {"photo.jpg", 2, "photo.png"},
      {"photo.png", 3, "photo.jpg"},
      {"photo.jpeg", 3, "photo.jpeg"},  // already of the type: as typed
      {"photo.gif", 3, "photo.jpg"},
      {"photo", 3, "photo.jpg"},
      {"photo.JPEG", 1, "photo.bmp"},
      {"photo.Bmp", 1, "photo.Bmp"},  // already of the type: as typed
      {"photo.PNG", 1, "photo.bmp"},
      {"photo.PNG", 2, "photo.PNG"},
      {"photo", 2, "photo.png"},
      {"photo.", 2, "photo.png"},
      {"my.holiday", 2, "my.holiday.png"},  // not an extension of an image: kept
      {"dir/photo.bmp", 2, "dir/photo.png"},
      {"photo.bmp", 0, "photo.bmp"},  // out of the list: the first type
      {"photo.png", 9, "photo.bmp"},
      {"", 2, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fs::path(c.after), NameForSaveEntry(c.name, c.entry)) << c.name << " " << c.entry;
  }
}

TEST(ChooseSave, TheExtensionDecidesTheFormatAndAnyOtherIsRefused) {
  const struct {
    const char* name;
    unsigned entry;
    bool refused;
    SaveFormat format;
    const char* path;
  } cases[] = {
      {"a.png", 1, false, SaveFormat::kPng, "a.png"},
      {"a.PNG", 1, false, SaveFormat::kPng, "a.PNG"},
      {"a.bmp", 2, false, SaveFormat::kBmp, "a.bmp"},
      {"a.Bmp", 2, false, SaveFormat::kBmp, "a.Bmp"},
      {"a.png.bmp", 2, false, SaveFormat::kBmp, "a.png.bmp"},
      {"noext", 2, false, SaveFormat::kPng, "noext.png"},
      {"noext", 1, false, SaveFormat::kBmp, "noext.bmp"},
      {"noext", 0, false, SaveFormat::kBmp, "noext.bmp"},
      {"v1.2/noext", 2, false, SaveFormat::kPng, "v1.2/noext.png"},
      {"photo.jpg", 1, false, SaveFormat::kJpeg, "photo.jpg"},
      {"photo.JPG", 2, false, SaveFormat::kJpeg, "photo.JPG"},
      {"photo.jpeg", 1, false, SaveFormat::kJpeg, "photo.jpeg"},
      {"noext", 3, false, SaveFormat::kJpeg, "noext.jpg"},
      // The program writes none of these: the bytes would not be what the name says.
      {"anim.gif", 3, true, SaveFormat::kJpeg, ""},
      {"scan.tiff", 1, true, SaveFormat::kBmp, ""},
      {"photo.jpe", 3, true, SaveFormat::kJpeg, ""},
      {"scan.ppm", 1, true, SaveFormat::kBmp, ""},
      {"a.webp", 2, true, SaveFormat::kPng, ""},
      {"a.txt", 1, true, SaveFormat::kBmp, ""},
      {"a.bmp.txt", 1, true, SaveFormat::kBmp, ""},
      {"photo.", 1, true, SaveFormat::kBmp, ""},
  };
  for (const auto& c : cases) {
    const SaveChoice choice = ChooseSave(c.name, c.entry);
    EXPECT_EQ(c.refused, choice.refused) << c.name << " " << c.entry;
    if (c.refused) continue;
    EXPECT_EQ(c.format, choice.format) << c.name << " " << c.entry;
    EXPECT_EQ(fs::path(c.path), choice.path) << c.name << " " << c.entry;
  }
}

TEST(SaveEntryOfName, EveryExtensionOfEveryTypeLeadsBackToItsEntry) {
  for (std::size_t i = 0; i < SaveTypes().size(); ++i) {
    const unsigned entry = static_cast<unsigned>(i + 1);
    for (const std::string& extension : SaveTypes()[i].extensions) {
      const fs::path name = "x." + extension;
      EXPECT_EQ(entry, SaveEntryOfName(name)) << extension;
      const SaveChoice choice = ChooseSave(name, 1);
      EXPECT_FALSE(choice.refused) << extension;
      EXPECT_EQ(SaveTypes()[i].format, choice.format) << extension;
      // The name a type change gives is saved in that type.
      EXPECT_EQ(SaveTypes()[i].format, ChooseSave(NameForSaveEntry("x.gif", entry), 1).format);
    }
    EXPECT_EQ(SaveTypes()[i].extensions.front(), SaveExtensionOf(entry));
  }
  EXPECT_EQ(3u, SaveEntryOfName("x.JPG"));
  EXPECT_EQ(0u, SaveEntryOfName("x.gif"));
  EXPECT_EQ(0u, SaveEntryOfName("x"));
}

}  // namespace
}  // namespace pixmuta::ui

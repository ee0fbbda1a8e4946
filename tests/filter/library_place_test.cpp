#include "filter/library_place.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "filter/filter_library.h"
#include "support/temp_dir.h"

namespace pixmuta::filter {
namespace {

namespace fs = std::filesystem;
using ::pixmuta::testing::ReadFileText;
using ::pixmuta::testing::TempDir;
using ::pixmuta::testing::WriteFileText;

// The places of one case, laid out in a fresh folder: start/ is the start-up folder,
// user/pixmuta/pixmuta.ini the per-user library and ship/pixmuta.ini the shipped one. Each
// library that exists holds one filter whose name says which it is.
enum Where { kNamedFile, kStartFile, kUserFile, kShippedFile, kSecondShippedFile };

struct PlaceCase {
  const char* what;
  bool named;              // PIXMUTA_LIBRARY is set (to named.ini, relative)
  bool namedExists;        // and that file is there
  bool startExists;        // pixmuta.ini in the start-up folder
  bool userOffered;        // the platform has a per-user place
  bool userExists;         // and a library is there
  bool shippedExists;      // ship/pixmuta.ini
  bool startIsShipFolder;  // the program was started in the folder it was shipped in
  Where read;
  LibraryKind kind;
  Where save;
};

const PlaceCase kPlaceCases[] = {
    {"the variable before all", true, true, true, true, true, true, false, kNamedFile,
     LibraryKind::kNamed, kNamedFile},
    {"the variable's file even when it is not there", true, false, true, true, true, true, false,
     kNamedFile, LibraryKind::kNamed, kNamedFile},
    {"the start-up folder before the user's", false, false, true, true, true, true, false,
     kStartFile, LibraryKind::kStartFolder, kStartFile},
    {"the user's before the shipped one", false, false, false, true, true, true, false, kUserFile,
     LibraryKind::kUser, kUserFile},
    {"the shipped one, saved to the user's place", false, false, false, true, false, true, false,
     kShippedFile, LibraryKind::kShipped, kUserFile},
    {"the shipped one, saved to the start-up folder without a user's place", false, false, false,
     false, false, true, false, kShippedFile, LibraryKind::kShipped, kStartFile},
    {"none: the start-up folder", false, false, false, true, false, false, false, kStartFile,
     LibraryKind::kNone, kStartFile},
    {"started where it was shipped: the user's first", false, false, false, true, true, true, true,
     kUserFile, LibraryKind::kUser, kUserFile},
    {"started where it was shipped: its library is the shipped one", false, false, false, true,
     false, true, true, kShippedFile, LibraryKind::kShipped, kUserFile},
};

class LibraryPlaceRule : public ::testing::TestWithParam<PlaceCase> {
 protected:
  fs::path File(Where where) const {
    switch (where) {
      case kNamedFile: return Start() / "named.ini";
      case kStartFile: return Start() / "pixmuta.ini";
      case kUserFile: return dir / "user" / "pixmuta" / "pixmuta.ini";
      case kShippedFile: return dir / "ship" / "pixmuta.ini";
      case kSecondShippedFile: return dir / "share" / "pixmuta" / "pixmuta.ini";
    }
    return {};
  }
  fs::path Start() const { return dir / (GetParam().startIsShipFolder ? "ship" : "start"); }
  void Make(Where where, const char* name) const {
    fs::create_directories(File(where).parent_path());
    WriteFileText(File(where), std::string("#") + name + "\nr\ng\nb\n");
  }
  LibraryPlaces Places() const {
    const PlaceCase& c = GetParam();
    LibraryPlaces places;
    if (c.named) places.named = fs::path("named.ini");
    places.startFolder = Start();
    if (c.userOffered) places.user = File(kUserFile);
    places.shipped = {File(kShippedFile), File(kSecondShippedFile)};
    return places;
  }
  TempDir dir;
};

TEST_P(LibraryPlaceRule, ReadsAndSavesWhereTheOrderSays) {
  const PlaceCase& c = GetParam();
  fs::create_directories(dir / "start");
  fs::create_directories(dir / "ship");
  if (c.namedExists) Make(kNamedFile, "named");
  if (c.shippedExists) Make(kShippedFile, "shipped");
  if (c.startExists) Make(kStartFile, "start");
  if (c.userExists) Make(kUserFile, "user");

  const FilterLibraryPlace place = FindFilterLibrary(Places());
  EXPECT_EQ(place.path, File(c.read));
  EXPECT_EQ(place.kind, c.kind);
  EXPECT_EQ(place.saveTo, File(c.save));
}

INSTANTIATE_TEST_SUITE_P(Cases, LibraryPlaceRule, ::testing::ValuesIn(kPlaceCases),
                         [](const ::testing::TestParamInfo<PlaceCase>& info) {
                           std::string name;
                           for (const char* p = info.param.what; *p; ++p) {
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           }
                           return name;
                         });

class ShippedLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir / "start");
    fs::create_directories(dir / "ship");
    WriteFileText(shipped, kGallery);
    places.startFolder = dir / "start";
    places.user = user;
    places.shipped = {dir / "none" / "pixmuta.ini", shipped};
  }
  static constexpr const char* kGallery =
      "#Invert\r\n255-r\r\n255-g\r\n255-b\r\n#Grey\r\nk\r\nk\r\nk\r\n";
  TempDir dir;
  const fs::path shipped = dir / "ship" / "pixmuta.ini";
  const fs::path user = dir / "home" / "config" / "pixmuta" / "pixmuta.ini";
  LibraryPlaces places;
};

TEST_F(ShippedLibrary, TheFirstSaveCopiesItToTheUsersPlaceAndKeepsEveryName) {
  FilterLibraryPlace place = FindFilterLibrary(places);
  ASSERT_EQ(place.kind, LibraryKind::kShipped);
  std::error_code error;
  ASSERT_TRUE(MakeReadyForSave(place, error)) << error.message();
  EXPECT_EQ(place.path, user);
  EXPECT_EQ(place.kind, LibraryKind::kUser);
  EXPECT_EQ(ReadFileText(user), kGallery);
  ASSERT_TRUE(AppendFilter("Mine", "1", "2", "3", place.saveTo));

  std::vector<std::string> names;
  ASSERT_TRUE(FillFilterList(names, place.path));
  EXPECT_EQ(names, (std::vector<std::string>{"Invert", "Grey", "Mine"}));
  EXPECT_EQ(ReadFileText(shipped), kGallery);
  // Nothing of the copy's making is left beside it.
  std::vector<fs::path> beside;
  for (const fs::directory_entry& entry : fs::directory_iterator(user.parent_path())) {
    beside.push_back(entry.path().filename());
  }
  EXPECT_EQ(beside, std::vector<fs::path>{"pixmuta.ini"});

  // Found again, as the next start finds it, the copy is the library.
  const FilterLibraryPlace again = FindFilterLibrary(places);
  EXPECT_EQ(again.path, user);
  EXPECT_EQ(again.kind, LibraryKind::kUser);
}

TEST_F(ShippedLibrary, AUserLibraryMadeMeanwhileIsNotReplaced) {
  FilterLibraryPlace place = FindFilterLibrary(places);
  fs::create_directories(user.parent_path());
  WriteFileText(user, "#Other\n1\n2\n3\n");
  std::error_code error;
  ASSERT_TRUE(MakeReadyForSave(place, error)) << error.message();
  EXPECT_EQ(place.path, user);
  EXPECT_EQ(ReadFileText(user), "#Other\n1\n2\n3\n");
}

TEST_F(ShippedLibrary, AReadOnlyShippedFileGivesACopyThatTakesSaves) {
  fs::permissions(shipped,
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  FilterLibraryPlace place = FindFilterLibrary(places);
  std::error_code error;
  ASSERT_TRUE(MakeReadyForSave(place, error)) << error.message();
  EXPECT_NE(fs::status(user).permissions() & fs::perms::owner_write, fs::perms::none);
  EXPECT_TRUE(AppendFilter("Mine", "1", "2", "3", place.saveTo));
  fs::permissions(shipped, fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(ShippedLibrary, ACopyThatCannotBeMadeLeavesThePlaceAsItWas) {
  // The user's folder cannot be made: a file stands where it would go.
  WriteFileText(dir / "home", "not a folder");
  FilterLibraryPlace place = FindFilterLibrary(places);
  const FilterLibraryPlace before = place;
  std::error_code error;
  EXPECT_FALSE(MakeReadyForSave(place, error));
  EXPECT_TRUE(error);
  EXPECT_EQ(place.path, before.path);
  EXPECT_EQ(place.kind, LibraryKind::kShipped);
  EXPECT_EQ(ReadFileText(shipped), kGallery);
}

TEST(LibraryPlaceSave, OtherPlacesAreReadyAsTheyAre) {
  TempDir dir;
  for (LibraryKind kind :
       {LibraryKind::kNamed, LibraryKind::kStartFolder, LibraryKind::kUser, LibraryKind::kNone}) {
    FilterLibraryPlace place{dir / "pixmuta.ini", kind, dir / "pixmuta.ini", kind};
    std::error_code error;
    EXPECT_TRUE(MakeReadyForSave(place, error));
    EXPECT_EQ(place.kind, kind);
    EXPECT_FALSE(fs::exists(dir / "pixmuta.ini"));
  }
}

}  // namespace
}  // namespace pixmuta::filter

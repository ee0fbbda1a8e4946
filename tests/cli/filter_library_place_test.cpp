// Where pixmuta-cli finds the filter library, and what --save-filter refuses: --library,
// then PIXMUTA_LIBRARY, then pixmuta.ini in the current folder, then the user's
// configuration folder, then the library shipped in the data folders, whose first save
// goes to a copy in the user's folder; a name not found suggests the nearest ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_process.h"
#include "image/image_buffer.h"
#include "image/open_image.h"
#include "support/temp_dir.h"

namespace pixmuta::cli {
namespace {

namespace fs = std::filesystem;
using ::pixmuta::testing::ReadFileText;
using ::pixmuta::testing::TempDir;
using ::pixmuta::testing::WriteFileText;
using testing::CliOutcome;
using testing::Environment;
using testing::RunCliWithEnvironment;

// The program runs in dir/work, so that is its current folder, and the other places lie beside it.
// Each library defines the same filter name with a different red, so the red of the one output
// pixel tells which library was used.
class LibraryPlace : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(dir / "work");
    // The input's red is 9, a value no library here writes as its mark, so an unfiltered pixel
    // cannot pass for a filtered one.
    WriteFileText(dir / "work/in.ppm", "P3\n1 1\n255\n9 9 9\n");
  }
  // A library whose filter "Which" makes the red of every pixel mark.
  void Library(const fs::path& file, int mark) {
    // Some places are several folders deep, such as xdg/pixmuta, and none of those exist yet.
    fs::create_directories(file.parent_path());
    WriteFileText(file, "#Which\n" + std::to_string(mark) + "\ng\nb\n");
  }
  // The red that --filter Which gives, or -1 when it fails.
  int Which(const Environment& environment, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> arguments = extra;
    arguments.insert(arguments.end(), {"--filter", "Which", "in.ppm", "out.bmp"});
    // A leftover from an earlier call must not be read as the result of this one.
    fs::remove(dir / "work/out.bmp");
    last = RunCliWithEnvironment(dir / "work", arguments, environment);
    if (last.status != 0) return -1;
    image::OpenedImage opened = image::OpenImageFile(dir / "work/out.bmp");
    if (!opened.image) return -1;
    // The bytes run blue, green, red, so red is at +2. It lies between 0 and 255 and cannot be
    // mistaken for the -1 of a failure.
    return opened.image->data()[image::PixelOffset(*opened.image, 0, 0) + 2];
  }
  TempDir dir;
  // The outcome of the latest Which call. The next call overwrites it, so its err has to be
  // checked before that.
  CliOutcome last;
};

// All five libraries exist at the start, and the expected mark rises from 1 to 5 as the place in
// use is left out or removed. The steps depend on the removals before them and cannot be
// reordered.
TEST_F(LibraryPlace, EachPlaceInItsOrder) {
  const std::string home = (dir / "home").string();
  const std::string xdg = (dir / "xdg").string();
  Library(dir / "option.ini", 1);
  Library(dir / "variable.ini", 2);
  Library(dir / "work/pixmuta.ini", 3);
  Library(dir / "xdg/pixmuta/pixmuta.ini", 4);
  Library(dir / "home/.config/pixmuta/pixmuta.ini", 5);
  const Environment all{{"PIXMUTA_LIBRARY", (dir / "variable.ini").string()},
                        {"XDG_CONFIG_HOME", xdg},
                        {"HOME", home}};
  // Leaving PIXMUTA_LIBRARY out is enough, since every run unsets it unless the environment given
  // sets it.
  const Environment noVariable{{"XDG_CONFIG_HOME", xdg}, {"HOME", home}};
  EXPECT_EQ(Which(all, {"--library", (dir / "option.ini").string()}), 1) << last.err;
  // A relative path counts from the folder the program runs in, so ../option.ini is the file
  // beside work.
  EXPECT_EQ(Which(all, {"--library=../option.ini"}), 1) << last.err;
  EXPECT_EQ(Which(all), 2) << last.err;
  EXPECT_EQ(Which(noVariable), 3) << last.err;
  fs::remove(dir / "work/pixmuta.ini");
  EXPECT_EQ(Which(noVariable), 4) << last.err;
  EXPECT_EQ(Which({{"XDG_CONFIG_HOME", std::nullopt}, {"HOME", home}}), 5) << last.err;
  // A relative XDG_CONFIG_HOME is treated as if it were not set, so the library under HOME is
  // found.
  EXPECT_EQ(Which({{"XDG_CONFIG_HOME", "relative/xdg"}, {"HOME", home}}), 5) << last.err;
  // XDG_CONFIG_HOME, when set, is the configuration folder: ~/.config is not looked at.
  fs::remove(dir / "xdg/pixmuta/pixmuta.ini");
  // The library under home still exists and would give 5, so -1 shows that it was not tried. The
  // message then names the current folder's file, not the one in the configuration folder.
  EXPECT_EQ(Which(noVariable), -1);
  EXPECT_EQ(last.err,
            "pixmuta-cli: cannot read the filter library pixmuta.ini in the current directory: "
            "there is no such file\n");
  // A library named outright is used even when it is not there.
  EXPECT_EQ(Which(all, {"--library", "missing.ini"}), -1);
  // The variable still points at a library that exists and would give 2, but a missing --library
  // file is an error and not a reason to try the next place.
  EXPECT_EQ(last.err,
            "pixmuta-cli: cannot read the filter library missing.ini: there is no such file\n");
}

TEST_F(LibraryPlace, ListingNamesTheLibraryItReadOrThePlacesItLookedAt) {
  const std::string xdg = (dir / "xdg").string();
  const std::string data = (dir / "data").string();
  const std::string work = fs::weakly_canonical(dir / "work").string();
  const std::string besideProgram =
      (fs::weakly_canonical(fs::path(PIXMUTA_CLI)).parent_path().parent_path() /
       "share/pixmuta/pixmuta.ini")
          .string();
  const Environment nowhere{{"XDG_CONFIG_HOME", xdg}, {"XDG_DATA_DIRS", data}};
  const std::string lookedAt = "pixmuta-cli: no filter library; looked for:\n  " + work +
                               "/pixmuta.ini\n  " + xdg + "/pixmuta/pixmuta.ini\n  " +
                               besideProgram + "\n  " + data + "/pixmuta/pixmuta.ini\n";
  struct Case {
    const char* shipped;  // where a library is made before the listing, or nullptr
    std::vector<std::string> arguments;
    Environment environment;
    std::string err;
  } cases[] = {
      {nullptr, {"--list-filters"}, nowhere, lookedAt},
      {nullptr,
       {"--list-filters", "--library", "missing.ini"},
       nowhere,
       "pixmuta-cli: no filter library; looked for:\n  missing.ini\n"},
      {nullptr,
       {"--list-filters"},
       {{"PIXMUTA_LIBRARY", "named.ini"}},
       "pixmuta-cli: no filter library; looked for:\n  named.ini\n"},
      {"data/pixmuta/pixmuta.ini",
       {"--list-filters"},
       nowhere,
       "pixmuta-cli: the filter library is " + data + "/pixmuta/pixmuta.ini\n"},
      {"xdg/pixmuta/pixmuta.ini",
       {"--list-filters"},
       nowhere,
       "pixmuta-cli: the filter library is " + xdg + "/pixmuta/pixmuta.ini\n"},
      {"work/pixmuta.ini",
       {"--list-filters"},
       nowhere,
       "pixmuta-cli: the filter library is pixmuta.ini in the current directory\n"},
      {"option.ini",
       {"--list-filters", "--library", "../option.ini"},
       nowhere,
       "pixmuta-cli: the filter library is ../option.ini\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shipped != nullptr ? c.shipped : c.arguments.back());
    if (c.shipped != nullptr) Library(dir / c.shipped, 1);
    const CliOutcome listed = RunCliWithEnvironment(dir / "work", c.arguments, c.environment);
    EXPECT_EQ(listed.status, 0);
    EXPECT_EQ(listed.out, c.shipped != nullptr ? "Which\n" : "");
    EXPECT_EQ(listed.err, c.err);
  }
}

TEST_F(LibraryPlace, ListingAndSavingUseTheSameLibrary) {
  const std::string xdg = (dir / "xdg").string();
  Library(dir / "xdg/pixmuta/pixmuta.ini", 4);
  const Environment environment{{"XDG_CONFIG_HOME", xdg}};
  const CliOutcome saved =
      RunCliWithEnvironment(dir / "work", {"--save-filter", "Half", "-a", "r/2"}, environment);
  ASSERT_EQ(saved.status, 0) << saved.err;
  // The new filter is added after those already there, in the library that was found, and -a has
  // put r/2 in all three channels.
  EXPECT_EQ(ReadFileText(dir / "xdg/pixmuta/pixmuta.ini"),
            "#Which\n4\ng\nb\n#Half\nr/2\nr/2\nr/2\n");
  EXPECT_FALSE(fs::exists(dir / "work/pixmuta.ini"));
  const CliOutcome listed = RunCliWithEnvironment(dir / "work", {"--list-filters"}, environment);
  // The names come sorted, not in file order: Half was saved after Which but is listed first.
  EXPECT_EQ(listed.out, "Half\nWhich\n");

  // With no library anywhere, the first one is made in the current folder.
  const CliOutcome first = RunCliWithEnvironment(dir / "work", {"--save-filter", "New"}, {});
  ASSERT_EQ(first.status, 0) << first.err;
  // A filter saved without formulas gets r, g and b, which leave the channels as they are.
  EXPECT_EQ(ReadFileText(dir / "work/pixmuta.ini"), "#New\nr\ng\nb\n");
}

TEST_F(LibraryPlace, AShippedLibraryIsReadAndASaveGoesToTheUsersCopyOfIt) {
  const fs::path shipped = dir / "data/pixmuta/pixmuta.ini";
  const fs::path user = dir / "xdg/pixmuta/pixmuta.ini";
  Library(shipped, 6);
  WriteFileText(shipped, ReadFileText(shipped) + "#Other\n1\n2\n3\n");
  const Environment environment{{"XDG_DATA_DIRS", (dir / "data").string()},
                                {"XDG_CONFIG_HOME", (dir / "xdg").string()}};
  EXPECT_EQ(Which(environment), 6) << last.err;
  EXPECT_EQ(RunCliWithEnvironment(dir / "work", {"--list-filters"}, environment).out,
            "Other\nWhich\n");

  // The first save copies the shipped library, then saves into the copy; --replace too.
  struct Case {
    std::vector<std::string> arguments;
    std::string user;
  } cases[] = {
      {{"--save-filter", "Half", "-a", "r/2"},
       "#Which\n6\ng\nb\n#Other\n1\n2\n3\n#Half\nr/2\nr/2\nr/2\n"},
      {{"--save-filter", "Which", "-r", "7", "--replace"},
       "#Other\n1\n2\n3\n#Half\nr/2\nr/2\nr/2\n#Which\n7\ng\nb\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[1]);
    const CliOutcome saved = RunCliWithEnvironment(dir / "work", c.arguments, environment);
    ASSERT_EQ(saved.status, 0) << saved.err;
    EXPECT_EQ(ReadFileText(user), c.user);
  }
  EXPECT_EQ(ReadFileText(shipped), "#Which\n6\ng\nb\n#Other\n1\n2\n3\n");
  EXPECT_FALSE(fs::exists(dir / "work/pixmuta.ini"));
  EXPECT_EQ(Which(environment), 7) << last.err;
  EXPECT_EQ(RunCliWithEnvironment(dir / "work", {"--list-filters"}, environment).out,
            "Half\nOther\nWhich\n");
}

TEST_F(LibraryPlace, AShippedLibraryThatCannotBeCopiedIsNotSavedInto) {
  const fs::path shipped = dir / "data/pixmuta/pixmuta.ini";
  Library(shipped, 6);
  WriteFileText(dir / "xdg", "a file where the configuration folder would be");
  const Environment environment{{"XDG_DATA_DIRS", (dir / "data").string()},
                                {"XDG_CONFIG_HOME", (dir / "xdg").string()}};
  const CliOutcome saved =
      RunCliWithEnvironment(dir / "work", {"--save-filter", "Half", "-a", "r/2"}, environment);
  EXPECT_EQ(saved.status, 1);
  const std::string start = "pixmuta-cli: cannot copy the filter library " + shipped.string() +
                            " to " + (dir / "xdg/pixmuta/pixmuta.ini").string() +
                            " to save into it: ";
  EXPECT_EQ(saved.err.substr(0, start.size()), start);
  EXPECT_EQ(ReadFileText(shipped), "#Which\n6\ng\nb\n");
  EXPECT_FALSE(fs::exists(dir / "work/pixmuta.ini"));
}

TEST_F(LibraryPlace, SaveFilterRefusesWhatWouldNotWork) {
  const fs::path library = dir / "work/pixmuta.ini";
  WriteFileText(library, "#Sepia\nr\ng\nb\n#Other\n1\n2\n3\n");
  // The cases work on one file in turn, each starting from the text the one before it left, so
  // they cannot be reordered or run alone. The two refusals leave the file as it was. A replaced
  // filter moves to the end: Sepia was first and comes after Other once replaced. In the first
  // error, 式2 is the second formula, green, with the caret under its +.
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string err;
    std::string after;  // the library afterwards
  } cases[] = {
      {{"--save-filter", "Broken", "-g", "g+"},
       1,
       u8"pixmuta-cli: the filter 'Broken' was not saved: it does not compile\n"
       u8"pixmuta-cli: 式2：オペレータ + が処理できません\n  g+\n   ^\n",
       "#Sepia\nr\ng\nb\n#Other\n1\n2\n3\n"},
      {{"--save-filter", "Other", "-r", "7"},
       1,
       "pixmuta-cli: the filter library pixmuta.ini in the current directory has a filter "
       "named 'Other' already; --replace replaces it\n",
       "#Sepia\nr\ng\nb\n#Other\n1\n2\n3\n"},
      {{"--save-filter", "Other", "-r", "7", "--replace"},
       0,
       "",
       "#Sepia\nr\ng\nb\n#Other\n7\ng\nb\n"},
      {{"--save-filter", "Sepia", "-a", "0", "--replace"},
       0,
       "",
       "#Other\n7\ng\nb\n#Sepia\n0\n0\n0\n"},
      {{"--save-filter", "sepia", "-b", "1"},  // names match exactly: another filter
       0,
       "",
       "#Other\n7\ng\nb\n#Sepia\n0\n0\n0\n#sepia\nr\ng\n1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[1] + " " + c.arguments.back());
    const CliOutcome outcome = RunCliWithEnvironment(dir / "work", c.arguments, {});
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.err, c.err);
    EXPECT_EQ(ReadFileText(library), c.after);
  }
}

// The suggestions ignore case and allow small slips: SEPAI has two letters swapped, Inverted has
// two too many. Where several names are near, all are offered, as Grey and Greys are for grey.
// Blur is near none, so its message ends without a question.
TEST_F(LibraryPlace, ANameNotFoundSuggestsTheNearest) {
  WriteFileText(dir / "work/pixmuta.ini",
                "#Sepia\nr\ng\nb\n#Grey\nr\ng\nb\n#Greys\nr\ng\nb\n#Invert\nr\ng\nb\n");
  struct Case {
    const char* name;
    std::string err;
  } cases[] = {
      {"sepia", "pixmuta-cli: no filter named 'sepia' in pixmuta.ini; did you mean 'Sepia'?\n"},
      {"SEPAI", "pixmuta-cli: no filter named 'SEPAI' in pixmuta.ini; did you mean 'Sepia'?\n"},
      {"grey",
       "pixmuta-cli: no filter named 'grey' in pixmuta.ini; did you mean 'Grey' or "
       "'Greys'?\n"},
      {"Inverted",
       "pixmuta-cli: no filter named 'Inverted' in pixmuta.ini; did you mean "
       "'Invert'?\n"},
      {"Blur", "pixmuta-cli: no filter named 'Blur' in pixmuta.ini\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CliOutcome outcome =
        RunCliWithEnvironment(dir / "work", {"--filter", c.name, "in.ppm", "out.bmp"}, {});
    // A suggestion is only text: even when one name alone is near, that filter is not run in its
    // place.
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, c.err);
  }
}

}  // namespace
}  // namespace pixmuta::cli

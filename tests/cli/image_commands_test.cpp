// pixmuta-cli's image forms, run as a process on the samples and on small files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "cli_process.h"
#include "image/image_buffer.h"
#include "image/open_image.h"
#include "support/temp_dir.h"

namespace pixmuta::cli {
namespace {

using ::pixmuta::testing::ReadFileText;
using ::pixmuta::testing::TempDir;
using ::pixmuta::testing::WriteFileText;
using testing::CliOutcome;
using testing::RunCliIn;

// The program runs in the test's own directory, so samples are named by their path in the source
// tree and not by a relative name.
const std::filesystem::path kSamples = std::filesystem::path(PIXMUTA_SOURCE_DIR) / "samples";

// The fields are int, so an expectation such as 255 - p.red is compared as computed and not cut to
// a byte.
struct Rgb {
  int red, green, blue;
  bool operator==(const Rgb& o) const { return red == o.red && green == o.green && blue == o.blue; }
};

// GoogleTest makes a new fixture for each test, so every test starts in an empty directory: no
// out.bmp or pixmuta.ini is left over from another. Several runs within one test do share it.
class ImageCli : public ::testing::Test {
 protected:
  CliOutcome Run(const std::vector<std::string>& arguments, bool errorOnTerminal = false) {
    return RunCliIn(dir.path(), arguments, errorOnTerminal);
  }

  // Returns null after recording a failure. ASSERT cannot be used here, as it needs a function
  // returning void, so ExpectPixels tests the pointer itself.
  static image::ImagePtr Open(const std::filesystem::path& file) {
    image::OpenedImage opened = image::OpenImageFile(file);
    EXPECT_NE(opened.image, nullptr) << file;
    return std::move(opened.image);
  }

  static Rgb PixelAt(const image::ImageBuffer& image, int x, int y) {
    const std::uint8_t* p = image.data() + image::PixelOffset(image, x, y);
    // The bytes lie in the order blue, green, red. There is no range check: x and y have to be
    // inside the image.
    return Rgb{p[2], p[1], p[0]};
  }

  // Every pixel of the output against the input through expected(x, y, input pixel).
  template <typename Expected>
  void ExpectPixels(const std::filesystem::path& input, const std::filesystem::path& output,
                    Expected expected) {
    image::ImagePtr before = Open(input);
    image::ImagePtr after = Open(output);
    // A failed ASSERT leaves this function only; the calling test goes on with its next statement.
    ASSERT_TRUE(before && after);
    const int width = image::ImageWidth(*before);
    const int height = image::ImageHeight(*before);
    // The loops run over the input's size and read both images, so a smaller output would be read
    // outside its pixels without these two checks.
    ASSERT_EQ(image::ImageWidth(*after), width);
    ASSERT_EQ(image::ImageHeight(*after), height);
    // Mismatches are counted and reported once; a filter gone wrong on a 162 x 120 sample could
    // otherwise print 19440 failures.
    int wrong = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if (!(PixelAt(*after, x, y) == expected(x, y, PixelAt(*before, x, y)))) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0);
  }

  TempDir dir;
};

TEST_F(ImageCli, DefaultFilterWritesTheSameImageAsBmp) {
  for (const char* sample : {"pattern.bmp", "pattern.ppm", "palette.bmp", "gray.pgm"}) {
    SCOPED_TRACE(sample);
    const CliOutcome outcome = Run({(kSamples / sample).string(), "out.bmp"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "");  // no progress when standard error is not a terminal
    // The pixel comparison goes through OpenImageFile and does not show which format was written;
    // the two signature bytes do.
    EXPECT_EQ(ReadFileText(dir / "out.bmp").substr(0, 2), "BM");
    ExpectPixels(kSamples / sample, dir / "out.bmp", [](int, int, Rgb p) { return p; });
  }
}

TEST_F(ImageCli, ExpressionsRewriteThePixels) {
  const CliOutcome outcome =
      Run({"-r", "255-r", "-b", "R(x-1,y)", (kSamples / "pattern.ppm").string(), "out.bmp"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  // Opened a second time because ExpectPixels hands over only the pixel at x, y, while blue needs
  // its left neighbour.
  image::ImagePtr before = Open(kSamples / "pattern.ppm");
  ExpectPixels(kSamples / "pattern.ppm", dir / "out.bmp", [&](int x, int y, Rgb p) {
    // Blue takes the neighbour's red from the input, not the 255-r that the same run writes there.
    // In column 0 the neighbour lies outside the image and reads as 0.
    return Rgb{255 - p.red, p.green, x == 0 ? 0 : PixelAt(*before, x - 1, y).red};
  });
}

TEST_F(ImageCli, SelectionCornersAreOrderedAndKeptInsideTheImage) {
  struct Case {
    const char* select;
    // The expected rectangle after ordering and clamping, with all four edges inside it:
    // 20,15,10,5 covers columns 10 to 20 and rows 5 to 15. On a 162 x 120 image the last column is
    // 161 and the last row 119.
    int left, top, right, bottom;
  } cases[] = {
      {"20,15,10,5", 10, 5, 20, 15},
      {"-5,-7,1000,3", 0, 0, 161, 3},  // pattern.bmp is 162 x 120
      {"7,0,7,50", 0, 0, 161, 119},    // one pixel wide: the whole image
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.select);
    // Setting green to 0 marks the selected pixels, while red and blue show that nothing else
    // changed.
    const CliOutcome outcome =
        Run({"--select", c.select, "-g", "0", (kSamples / "pattern.bmp").string(), "out.bmp"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    ExpectPixels(kSamples / "pattern.bmp", dir / "out.bmp", [&c](int x, int y, Rgb p) {
      const bool inside = x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
      return Rgb{p.red, inside ? 0 : p.green, p.blue};
    });
  }
}

TEST_F(ImageCli, ProgressIsOneUpdatingLineOnATerminalOnly) {
  // A 2 x 3 image: three rows.
  WriteFileText(dir / "three.pgm", "P2\n2 3\n255\n1 2 3 4 5 6\n");
  const CliOutcome shown = Run({"three.pgm", "out.bmp"}, true);
  EXPECT_EQ(shown.status, 0);
  // Each step starts with a carriage return and so overwrites the one before; row 1 of rows 0 .. 2
  // is half way, hence 50. The space after the last message matters: with full-width characters as
  // two columns, it makes 13 columns, just enough to cover the line for 100.
  EXPECT_EQ(shown.err, u8"\r変換中 0 ％\r変換中 50 ％\r変換中 100 ％\r変換しました \n");

  // Still on a terminal, so the silence comes from --quiet and not from where standard error goes.
  const CliOutcome quiet = Run({"--quiet", "three.pgm", "out.bmp"}, true);
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.err, "");
}

TEST_F(ImageCli, HistogramPrintsTheInformationText) {
  // 4 x 2: levels 10 10 10 30 / 30 30 200 250, grey.
  WriteFileText(dir / "grey.pgm", "P2\n4 2\n255\n10 10 10 30\n30 30 200 250\n");
  // The image is grey, so red, green, blue and the whole share one median, and a single number
  // fills all four lines.
  auto text = [](int peak, int median) {
    const std::string m = std::to_string(median);
    return std::string(u8" ﾋｽﾄｸﾞﾗﾑの情報\n\n 最頻値：") + std::to_string(peak) +
           u8"\n\n 中央値\n     赤：" + m + u8"\n     緑：" + m + u8"\n     青：" + m +
           u8"\n     全体：" + m + "\n";
  };
  // The median is the first level whose running count reaches half the pixels. Corners 1,1,3,0
  // take columns 1 to 3 of both rows, 10 10 30 / 30 200 250: 10 and 30 tie at a peak of 2, and
  // half of 6 is passed at 30. Corners 3,1,2,0 take 10 30 / 200 250: 30 brings the count to 2,
  // exactly half of 4, and the cumulative peak is all 4 pixels.
  struct Case {
    std::vector<std::string> arguments;
    std::string expected;
  } cases[] = {
      {{"--histogram", "grey.pgm"}, text(3, 30)},  // half 4: 10 reaches 3, 30 reaches 6
      {{"--histogram", "--cumulative", "grey.pgm"}, text(8, 30)},         // the peak is N
      {{"--histogram", "--select", "1,1,3,0", "grey.pgm"}, text(2, 30)},  // 10 30 / 30 200
      {{"--cumulative", "--histogram", "--select", "3,1,2,0", "grey.pgm"}, text(4, 30)},
  };
  for (const Case& c : cases) {
    const CliOutcome outcome = Run(c.arguments);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, c.expected);
  }
}

TEST_F(ImageCli, SavedFiltersAreListedSortedAndLoadedByName) {
  struct Step {
    std::vector<std::string> arguments;
  } steps[] = {
      {{"--save-filter", u8"ぼかし", "-r", "r/2"}},
      {{"--save-filter", "soft", "-g", "0", "-b", "255"}},
      {{"--save-filter", "Bright"}},
      // A second "soft", as the program's filter dialog appends it: the first one loads.
      // (--save-filter refuses a name that is there already.)
      {{"--library-append", "#soft\n1\ng\nb\n"}},
      {{"--save-filter", "apple"}},  // the list ignores the case of letters
      {{"--save-filter", u8"ヂ"}},   // 0x83 0x61: its second byte is no letter
      {{"--save-filter", u8"ア"}},   // 0x83 0x41
  };
  for (const Step& step : steps) {
    // Not an option of the program: the loop itself adds the text to the library file, which has
    // to exist by then, so this step cannot come first.
    if (step.arguments[0] == "--library-append") {
      WriteFileText(dir / "pixmuta.ini", ReadFileText(dir / "pixmuta.ini") + step.arguments[1]);
      continue;
    }
    const CliOutcome outcome = Run(step.arguments);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
  }
  // Entries stay in the order they were saved, four lines each, and an expression that was not
  // given is stored as plain r, g or b. Sorting belongs to --list-filters alone.
  EXPECT_EQ(ReadFileText(dir / "pixmuta.ini"),
            "#ぼかし\nr/2\ng\nb\n#soft\nr\n0\n255\n#Bright\nr\ng\nb\n"
            "#soft\n1\ng\nb\n#apple\nr\ng\nb\n#ヂ\nr\ng\nb\n#ア\nr\ng\nb\n");

  const CliOutcome list = Run({"--list-filters"});
  EXPECT_EQ(list.status, 0);
  // Plain byte order would put Bright before apple. Taking the second byte of ヂ, 0x61, for the
  // letter a and folding it to 0x41 would make that name equal to ア.
  EXPECT_EQ(list.out, std::string("apple\nBright\nsoft\nsoft\n") + u8"ぼかし\nア\nヂ\n");

  // The -r given here replaces the red of the saved filter, while green 0 and blue 255 come from
  // the first "soft". The second one would have left green and blue as they were.
  const CliOutcome filtered =
      Run({"--filter", "soft", "-r", "7", (kSamples / "gray.pgm").string(), "out.bmp"});
  ASSERT_EQ(filtered.status, 0) << filtered.err;
  ExpectPixels(kSamples / "gray.pgm", dir / "out.bmp", [](int, int, Rgb) {
    return Rgb{7, 0, 255};
  });
}

// The fresh directory has no pixmuta.ini. For listing that counts as an empty library, whereas
// --filter fails on it, as FilterNeedsItsLibrary shows.
TEST_F(ImageCli, ListingAMissingLibraryPrintsNothing) {
  const CliOutcome outcome = Run({"--list-filters"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, "");
}

TEST_F(ImageCli, ExpressionsAreCutTo299BytesOfShiftJis) {
  // 300 bytes of UTF-8 but 299 of Shift-JIS: nothing is cut, and strlen counts the two
  // bytes of the one character.
  const std::string red = std::string(287, ' ') + u8"strlen([あ])";
  const CliOutcome outcome = Run({"-r", red, (kSamples / "gray.pgm").string(), "out.bmp"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  ExpectPixels(kSamples / "gray.pgm", dir / "out.bmp", [](int, int, Rgb p) {
    return Rgb{2, p.green, p.blue};
  });
}

TEST_F(ImageCli, FailuresPrintTheSystemsMessageAndWriteNothing) {
  WriteFileText(dir / "pixmuta.ini", "#known\nr\ng\nb\n");
  std::string compressed = ReadFileText(kSamples / "palette.bmp");
  compressed[30] = 1;  // biCompression
  WriteFileText(dir / "compressed.bmp", compressed);
  WriteFileText(dir / "text.bmp", "not an image\n");
  const std::string gray = (kSamples / "gray.pgm").string();
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"missing.bmp", "out.bmp"},
       u8"pixmuta-cli: missing.bmp: ファイルが開けません: there is no such file\n"},
      {{"text.bmp", "out.bmp"},
       u8"pixmuta-cli: text.bmp: ファイルが開けません: it is not an image of a known format "
       "(BMP, PPM, PGM, PNG or JPEG)\n"},
      {{"compressed.bmp", "out.bmp"},
       u8"pixmuta-cli: compressed.bmp: 圧縮されています: the BMP's pixels are stored compressed"
       " (RLE or another method), which is not read\n"},
      {{"-g", "nosuch", gray, "out.bmp"},
       u8"pixmuta-cli: 式2：名前 nosuch が存在しません\n  nosuch\n  ^~~~~~\n"},
      {{"-b", "\"open", gray, "out.bmp"},
       u8"pixmuta-cli: 式3：\"が足りません\n  \"open\n  ^~~~~\n"},
      {{"--filter", "unknown", gray, "out.bmp"},
       "pixmuta-cli: no filter named 'unknown' in pixmuta.ini\n"},
      {{"--histogram", "missing.bmp"},
       u8"pixmuta-cli: missing.bmp: ファイルが開けません: there is no such file\n"},
      {{"--save-filter", ""}, u8"pixmuta-cli: フィルター名が空です\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1]);
    const CliOutcome outcome = Run(c.arguments);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, c.message);
    EXPECT_EQ(outcome.out, "");
    EXPECT_FALSE(std::filesystem::exists(dir / "out.bmp"));
  }
  EXPECT_EQ(ReadFileText(dir / "pixmuta.ini"), "#known\nr\ng\nb\n");
}

TEST_F(ImageCli, SaveFailureKeepsNothingHalfWritten) {
  // A folder takes the output's name, so the save fails although the name exists.
  std::filesystem::create_directory(dir / "folder.bmp");
  const std::string gray = (kSamples / "gray.pgm").string();
  struct Case {
    const char* output;
    std::string err;
  } cases[] = {
      {"no-such-dir/out.bmp",
       u8"pixmuta-cli: no-such-dir/out.bmp: ファイルの保存に失敗しました: there is no folder "
       "no-such-dir\n"},
      {"folder.bmp", u8"pixmuta-cli: folder.bmp: ファイルの保存に失敗しました: it is a folder\n"},
  };
  for (const Case& c : cases) {
    const CliOutcome outcome = Run({gray, c.output});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, c.err);
  }
  // The failed save must neither remove the folder nor put a file in its place.
  EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.bmp"));
}

TEST_F(ImageCli, FilterNeedsItsLibrary) {
  const CliOutcome outcome = Run({"--filter", "any", (kSamples / "gray.pgm").string(), "out.bmp"});
  EXPECT_EQ(outcome.status, 1);
  // Only the file's name is looked for here; the next test compares the whole message.
  EXPECT_NE(outcome.err.find("pixmuta.ini"), std::string::npos) << outcome.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "out.bmp"));
}

TEST_F(ImageCli, ALibraryThatCannotBeReadIsReportedNotTakenForEmpty) {
  const std::string gray = (kSamples / "gray.pgm").string();
  const std::string prefix =
      "pixmuta-cli: cannot read the filter library pixmuta.ini in the current directory: ";
  // A folder by that name exists but cannot be read as a file, which tells this case apart from a
  // missing library.
  std::filesystem::create_directory(dir / "pixmuta.ini");
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--list-filters"},
        std::vector<std::string>{"--filter", "any", gray, "out.bmp"}}) {
    SCOPED_TRACE(arguments[0]);
    const CliOutcome outcome = Run(arguments);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, prefix + "it is a folder\n");
    EXPECT_EQ(outcome.out, "");
    EXPECT_FALSE(std::filesystem::exists(dir / "out.bmp"));
  }
  // Nothing was put into the folder, so a plain remove is enough to get to the missing-file case.
  std::filesystem::remove(dir / "pixmuta.ini");

  const CliOutcome missing = Run({"--filter", "any", gray, "out.bmp"});
  EXPECT_EQ(missing.err, prefix + "there is no such file\n");

  // Whoever may read every file (root, on CI) reads this one too.
  if (geteuid() == 0) return;
  WriteFileText(dir / "pixmuta.ini", "#known\nr\ng\nb\n");
  // Replaces all permission bits, leaving the owner write access only. This case comes last
  // because the return above ends the test for root.
  std::filesystem::permissions(dir / "pixmuta.ini", std::filesystem::perms::owner_write);
  const CliOutcome unreadable = Run({"--list-filters"});
  EXPECT_EQ(unreadable.status, 1);
  EXPECT_EQ(unreadable.err, prefix + "permission denied\n");
}

TEST_F(ImageCli, EveryThreadCountWritesTheSameImage) {
  const std::string pattern = (kSamples / "pattern.ppm").string();
  // The first filter reads only the input image, so its pixels can be worked out in any order. In
  // the second, t adds up red from pixel to pixel, so each result depends on the ones before it.
  const std::vector<std::string> filters[] = {
      {"-r", "(R(x-1,y)+R(x+1,y)+r)/3", "-g", "255-g", "-b", "x*y"},  // shared among threads
      {"-r", "t=t+r", "-g", "g", "-b", "b"},                          // carried: kept serial
  };
  for (const std::vector<std::string>& filter : filters) {
    SCOPED_TRACE(filter[1]);
    std::vector<std::string> serial = filter;
    serial.insert(serial.end(), {"--threads", "1", pattern, "out.bmp"});
    ASSERT_EQ(Run(serial).status, 0);
    // The output of one thread is the yardstick for the other counts.
    const std::string expected = ReadFileText(dir / "out.bmp");
    // No --threads: one per core.
    for (const char* threads : {"2", "5", "64", ""}) {
      std::vector<std::string> arguments = filter;
      // The empty string stands for a run without the option.
      if (*threads != '\0') arguments.insert(arguments.end(), {"--threads", threads});
      arguments.insert(arguments.end(), {pattern, "out.bmp"});
      // Has to stop the test on failure: out.bmp still holds the previous run's bytes, and a run
      // that wrote nothing would compare as equal.
      ASSERT_EQ(Run(arguments).status, 0) << threads;
      EXPECT_EQ(ReadFileText(dir / "out.bmp"), expected) << threads << " threads";
    }
  }
}

TEST_F(ImageCli, BadUsageExitsWithTwo) {
  const std::string gray = (kSamples / "gray.pgm").string();
  const std::vector<std::string> cases[] = {
      {gray},                                     // OUTPUT missing
      {gray, "a.bmp", "b.bmp"},                   // one file too many
      {"-r", "r", "-r", "g", gray, "out.bmp"},    // given twice
      {"-r"},                                     // no value
      {"--select", "1,2,3", gray, "out.bmp"},     // three corners
      {"--select", "1,2,3,x", gray, "out.bmp"},   // not a number
      {"--select", "1,2,3,4,", gray, "out.bmp"},  // trailing comma
      {"--cumulative", gray, "out.bmp"},          // belongs with --histogram
      {"--histogram", "--strict", gray},          // belongs with a filter
      {"--histogram", gray, "out.bmp"},           // --histogram takes INPUT only
      {"--list-filters", "--save-filter", "x"},   // two forms at once
      {"--list-filters", gray},                   // no file
      {"--save-filter", "x", "--filter", "y"},    // not with --save-filter
      {"--frobnicate", gray, "out.bmp"},          // unknown option
      {"-r", "\xff", gray, "out.bmp"},            // not UTF-8
      {"-r", u8"\"\u00e9\"", gray, "out.bmp"},    // UTF-8 that Shift-JIS cannot hold
      {"--save-filter", "two\nlines"},            // would break the library apart
      {"--threads", "0", gray, "out.bmp"},        // at least one thread
      {"--threads", "257", gray, "out.bmp"},      // at most 256
      {"--threads", "2x", gray, "out.bmp"},       // not a number
      {"--threads", "2", "--histogram", gray},    // belongs with a filter
  };
  for (const std::vector<std::string>& arguments : cases) {
    SCOPED_TRACE(arguments[0]);
    const CliOutcome outcome = Run(arguments);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.err, "");
    EXPECT_FALSE(std::filesystem::exists(dir / "out.bmp"));
    EXPECT_FALSE(std::filesystem::exists(dir / "pixmuta.ini"));
  }
}

}  // namespace
}  // namespace pixmuta::cli

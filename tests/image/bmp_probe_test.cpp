#include <gtest/gtest.h>

#include "bmp_builder.h"
#include "byte_builder.h"
#include "image/bmp_file.h"
#include "image/open_image.h"
#include "support/temp_dir.h"

namespace pixmuta::image {
namespace {

using ::pixmuta::testing::TempDir;
using testing::BuildBmp;
using testing::ByteBuilder;
using testing::TestBmp;

std::vector<std::uint8_t> SmallBmp() {
  TestBmp bmp;
  bmp.width = 2;
  bmp.height = 1;
  bmp.rows = {{1, 2, 3, 4, 5, 6}};
  return BuildBmp(bmp);
}

TEST(IsBmpFile, TestsTheNameIgnoringCase) {
  TempDir dir;
  struct Case {
    const char* name;
    bool accepted;
  } cases[] = {
      {"a.bmp", true},  {"b.BMP", true},   {"c.Bmp", true},
      {"d.dib", false}, {"e.bmpx", false}, {"f_bmp", false},
  };
  for (const Case& c : cases) {
    const auto path = dir.Write(c.name, SmallBmp());
    EXPECT_EQ(IsBmpFile(path), c.accepted) << c.name;
  }
  // The name test looks at the whole path: four bytes are too few.
  EXPECT_FALSE(IsBmpFile(".bmp"));
}

// The field may be smaller than the real length but not larger: SmallBmp has 62 bytes, so 72 bytes
// with a field of 62 pass, while a field of 63 on 62 bytes fails. The shortest accepted file has
// 27 bytes.
TEST(IsBmpFile, ChecksLengthSignatureAndFileSize) {
  TempDir dir;
  std::vector<std::uint8_t> longer = SmallBmp();
  longer.insert(longer.end(), 10, 0);
  std::vector<std::uint8_t> sizeTooLarge = SmallBmp();
  testing::Patch32(sizeTooLarge, 2, static_cast<std::uint32_t>(sizeTooLarge.size() + 1));
  std::vector<std::uint8_t> notBm = SmallBmp();
  notBm[1] = 'A';

  struct Case {
    const char* label;
    std::vector<std::uint8_t> bytes;
    bool accepted;
  } cases[] = {
      {"whole file", SmallBmp(), true},
      {"longer than bfSize", longer, true},
      {"26 bytes", ByteBuilder().Text("BM").U32(26).Fill(20, 0).bytes(), false},
      {"27 bytes", ByteBuilder().Text("BM").U32(27).Fill(21, 0).bytes(), true},
      {"bfSize beyond the length", sizeTooLarge, false},
      {"not BM", notBm, false},
      {"empty", {}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsBmpFile(dir.Write("probe.bmp", c.bytes)), c.accepted) << c.label;
  }
}

TEST(IsBmpFile, RefusesWhatCannotBeOpened) {
  TempDir dir;
  EXPECT_FALSE(IsBmpFile(dir / "missing.bmp"));
  // The folder's name ends in .bmp, so the name test alone would let it through.
  std::filesystem::create_directory(dir / "folder.bmp");
  EXPECT_FALSE(IsBmpFile(dir / "folder.bmp"));
}

}  // namespace
}  // namespace pixmuta::image

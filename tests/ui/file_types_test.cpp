#include "ui/logic/file_types.h"

#include <gtest/gtest.h>

namespace pixmuta::ui {
namespace {

std::vector<std::string> Labels(const std::vector<FileTypeEntry>& entries) {
  std::vector<std::string> labels;
  for (const FileTypeEntry& entry : entries) labels.push_back(entry.label);
  return labels;
}

TEST(OpenDialogTypes, WithoutDecodersListsTheOwnFormatsAndAllFiles) {
  const std::vector<FileTypeEntry> entries = OpenDialogTypes({});
  // Fatal on a mismatch, because the lines below index the four entries.
  ASSERT_EQ(4u, entries.size());
  EXPECT_EQ("画像ﾌｧｲﾙ (bmp,ppm,pgm)", entries[0].label);
  EXPECT_EQ("*.bmp;*.ppm;*.pgm", entries[0].patterns);
  EXPECT_EQ("BMP ﾌｧｲﾙ (bmp)", entries[1].label);
  EXPECT_EQ("*.bmp", entries[1].patterns);
  EXPECT_EQ("PPM/PGM ﾌｧｲﾙ (ppm,pgm)", entries[2].label);
  EXPECT_EQ("*.ppm;*.pgm", entries[2].patterns);
  EXPECT_EQ("すべてのﾌｧｲﾙ (*.*)", entries[3].label);
  EXPECT_EQ("*.*", entries[3].patterns);
}

TEST(OpenDialogTypes, FamiliesFollowInTheirOwnOrderWhateverTheDecoders) {
  // As a machine lists them: BMP first (left out), JPEG under its own spellings, a
  // decoder of no known family last.
  const std::vector<FileTypeEntry> entries = OpenDialogTypes({
      {"bmp", "dib", "rle"},
      {"tiff", "tif"},
      {"jpeg", "jpe", "jpg", "jfif", "exif"},
      {"png"},
      {"dds"},
      {"gif"},
      {"webp"},
  });
  // The order does not follow the decoders: png comes before jpg though given after it, and dds
  // comes after webp. Within a family the order is fixed too, so tif precedes tiff. The dib and
  // rle of the BMP decoder appear nowhere.
  EXPECT_EQ((std::vector<std::string>{
                "画像ﾌｧｲﾙ (bmp,ppm,pgm,png,jpg,jpeg,jpe,jfif,gif,tif,tiff,webp,dds)",
                "BMP ﾌｧｲﾙ (bmp)", "PPM/PGM ﾌｧｲﾙ (ppm,pgm)", "PNG ﾌｧｲﾙ (png)",
                "JPEG ﾌｧｲﾙ (jpg,jpeg,jpe,jfif)", "GIF ﾌｧｲﾙ (gif)", "TIFF ﾌｧｲﾙ (tif,tiff)",
                "WebP ﾌｧｲﾙ (webp)", "DDS ﾌｧｲﾙ (dds)", "すべてのﾌｧｲﾙ (*.*)"}),
            Labels(entries));
  EXPECT_EQ("*.bmp;*.ppm;*.pgm;*.png;*.jpg;*.jpeg;*.jpe;*.jfif;*.gif;*.tif;*.tiff;*.webp;*.dds",
            entries[0].patterns);
  // Index 4 is JPEG, counting the combined entry as 0. The exif its decoder reports is in neither
  // label nor patterns.
  EXPECT_EQ("*.jpg;*.jpeg;*.jpe;*.jfif", entries[4].patterns);
  EXPECT_EQ("*.dds", entries[8].patterns);
}

TEST(OpenDialogTypes, AFamilyShowsOnceThoughTwoDecodersHaveIt) {
  // The first two decoders share the JPEG XR family, so their extensions merge into one entry, and
  // ico moves ahead of it despite being given last.
  const std::vector<FileTypeEntry> entries = OpenDialogTypes({{"jxr"}, {"wdp", "hdp"}, {"ico"}});
  EXPECT_EQ((std::vector<std::string>{"画像ﾌｧｲﾙ (bmp,ppm,pgm,ico,jxr,wdp,hdp)", "BMP ﾌｧｲﾙ (bmp)",
                                      "PPM/PGM ﾌｧｲﾙ (ppm,pgm)", "ICO ﾌｧｲﾙ (ico)",
                                      "JPEG XR ﾌｧｲﾙ (jxr,wdp,hdp)", "すべてのﾌｧｲﾙ (*.*)"}),
            Labels(entries));
}

TEST(SaveDialogTypes, BmpFirstThenPngThenJpeg) {
  const std::vector<FileTypeEntry> entries = SaveDialogTypes();
  ASSERT_EQ(3u, entries.size());
  EXPECT_EQ("画像ﾌｧｲﾙ (bmp)", entries[0].label);
  EXPECT_EQ("*.bmp", entries[0].patterns);
  EXPECT_EQ("PNG ﾌｧｲﾙ (png)", entries[1].label);
  EXPECT_EQ("*.png", entries[1].patterns);
  EXPECT_EQ("JPEG ﾌｧｲﾙ (jpg)", entries[2].label);
  EXPECT_EQ("*.jpg;*.jpeg", entries[2].patterns);
}

TEST(SaveTypes, EachRowIsOneEntryOfTheSaveList) {
  const std::vector<FileTypeEntry> entries = SaveDialogTypes();
  ASSERT_EQ(SaveTypes().size(), entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const SaveType& type = SaveTypes()[i];
    ASSERT_FALSE(type.extensions.empty()) << type.name;
    EXPECT_EQ(0u, entries[i].label.find(type.name)) << entries[i].label;
    EXPECT_EQ("*." + type.extensions.front(),
              entries[i].patterns.substr(0, 2 + type.extensions.front().size()));
    for (const std::string& extension : type.extensions)
      EXPECT_TRUE(IsImageExtension(extension)) << extension;
  }
}

TEST(IsImageExtension, KnowsTheOpenedAndWrittenFormatsOnly) {
  for (const char* known :
       {"bmp", "ppm", "pgm", "png", "jpg", "jpeg", "jfif", "gif", "tiff", "webp"})
    EXPECT_TRUE(IsImageExtension(known)) << known;
  for (const char* other : {"", ".", "txt", "JPG", "holiday", "bm"})
    EXPECT_FALSE(IsImageExtension(other)) << other;
}

}  // namespace
}  // namespace pixmuta::ui

// A damaged WebP through the Open sequence says why in both builds: natively libwebp's
// reason, and in the Windows build, run under Wine, which has no WebP decoder, that the
// machine has none.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "image/messages.h"
#include "image/open_image.h"

namespace pixmuta::image {
namespace {

TEST(WebpOpen, ARefusedWebpSaysWhy) {
  std::vector<std::uint8_t> bytes = {'R', 'I', 'F', 'F', 40,  0,  0, 0, 'W', 'E', 'B',
                                     'P', 'V', 'P', '8', 'L', 28, 0, 0, 0,   0x2F};
  bytes.resize(48, 0x5A);
  BufferSource source(bytes);
  const OpenedImage opened = OpenImageBytes("photo.webp", source);
  EXPECT_EQ(opened.image, nullptr);
  EXPECT_STREQ(opened.message, kCannotOpenMessage);
#ifdef _WIN32
  EXPECT_EQ(opened.problem, "the WebP cannot be read: this machine has no WebP decoder");
#else
  EXPECT_EQ(opened.problem.rfind("the WebP cannot be read: ", 0), 0u) << opened.problem;
  EXPECT_GT(opened.problem.size(), std::string("the WebP cannot be read: ").size());
#endif
}

}  // namespace
}  // namespace pixmuta::image

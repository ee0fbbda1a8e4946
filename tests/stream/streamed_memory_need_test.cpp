// What a batch reserves for a file that goes a band of rows at a time: its band, not its
// image; and the whole image's need for a file or a filter that does not stream.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "cli/batch_memory.h"
#include "cli/filter_image.h"
#include "cli/stream_image.h"
#include "stream_fixture.h"
#include "support/temp_dir.h"

namespace pixmuta::cli::testing {
namespace {

std::optional<filter::RowReach> ReachOf(const Filter& filter) {
  const ImageRequest request = FilterRequest(filter, false, 1);
  CompiledFilter compiled;
  std::ostringstream err;
  EXPECT_EQ(CompileRequestFilter(request, compiled, err), kExitSuccess) << err.str();
  return RequestRowReach(request, *compiled.codes, *compiled.machine);
}

TEST(StreamedMemoryNeed, IsTheBandForAFileThatStreams) {
  pixmuta::testing::TempDir dir;
  // 4000 x 3000: 36 MB of pixels, which the whole road holds twice.
  const std::string header = "P6\n4000 3000\n255\n";
  const auto big = dir.Write("big.ppm", header + std::string(std::size_t(4000) * 3000 * 3, 'x'));
  const std::string input = big.u8string();
  const std::uint64_t whole = InputMemoryNeed(input);
  EXPECT_GE(whole, std::uint64_t(72) << 20);

  const auto blur = ReachOf({"(R(x,y-1)+R(x,y+1))/2", "g", "b"});
  ASSERT_TRUE(blur);
  const auto streamed = StreamedMemoryNeed(input, ImageFormat::kBmp, *blur, 4);
  ASSERT_TRUE(streamed);
  EXPECT_LT(*streamed, std::uint64_t(32) << 20);
  EXPECT_GT(*streamed, kJobOverheadBytes + 2 * 12000u);  // at least the rows it reads around

  // Not streamed: a format that does not, a filter that reads the whole image, a
  // selection.
  EXPECT_FALSE(StreamedMemoryNeed(input, ImageFormat::kWebp, *blur, 4));
  EXPECT_FALSE(ReachOf({"R(x,height-1-y)", "g", "b"}));
  ImageRequest selected = FilterRequest({"255-r", "g", "b"}, false, 1);
  selected.selection = image::SelectionRect{0, 0, 9, 9};
  CompiledFilter compiled;
  std::ostringstream err;
  ASSERT_EQ(CompileRequestFilter(selected, compiled, err), kExitSuccess);
  EXPECT_FALSE(RequestRowReach(selected, *compiled.codes, *compiled.machine));
}

}  // namespace
}  // namespace pixmuta::cli::testing

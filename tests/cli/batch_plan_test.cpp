// The plan of a batch: each path looked up once, and the same refusals whatever the order
// in which the places are found.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "cli/batch_plan.h"

namespace pixmuta::cli {
namespace {

namespace fs = std::filesystem;

// Places by the path's text alone, with every lookup counted.
class CountingPlaces final : public FilePlaces {
 public:
  std::string PlaceOf(const fs::path& path) override {
    ++lookups[path.generic_u8string()];
    return path.lexically_normal().generic_u8string();
  }
  std::map<std::string, int> lookups;
};

TEST(BatchPlan, LooksUpEachInputAndEachOutputOnce) {
  constexpr int kFiles = 3000;
  std::vector<std::string> inputs;
  for (int i = 0; i < kFiles; ++i) inputs.push_back("in/" + std::to_string(i) + ".ppm");
  CountingPlaces places;
  const std::vector<BatchFile> plan = PlanBatch(inputs, "out", ".png", places);
  ASSERT_EQ(plan.size(), inputs.size());
  EXPECT_EQ(places.lookups.size(), 2u * kFiles);
  for (const auto& [path, count] : places.lookups) EXPECT_EQ(count, 1) << path;
  EXPECT_EQ(plan[7].output, "out/7.png");
  EXPECT_EQ(plan[7].refusal, "");
}

TEST(BatchPlan, RefusesOutputsOnInputsAndOnEarlierOutputs) {
  const std::vector<std::string> inputs = {"a/x.ppm",   "b/x.pgm", "out/y.ppm", "c/y.bmp",
                                           "out/z.png", "d/x.bmp", "e/z.ppm"};
  CountingPlaces places;
  const std::vector<BatchFile> plan = PlanBatch(inputs, "out", ".ppm", places);
  const std::vector<std::string> refusals = {
      "",
      "the output out/x.ppm is already the output of a/x.ppm, so it was not filtered",
      "the output out/y.ppm would overwrite the input out/y.ppm, so it was not filtered",
      // The input out/y.ppm comes first among those at that place.
      "the output out/y.ppm would overwrite the input out/y.ppm, so it was not filtered",
      "",
      "the output out/x.ppm is already the output of a/x.ppm, so it was not filtered",
      "the output out/z.ppm is already the output of out/z.png, so it was not filtered",
  };
  ASSERT_EQ(plan.size(), refusals.size());
  for (std::size_t i = 0; i < plan.size(); ++i) {
    EXPECT_EQ(plan[i].input, inputs[i]);
    EXPECT_EQ(plan[i].refusal, refusals[i]) << inputs[i];
  }
}

}  // namespace
}  // namespace pixmuta::cli

// --inspect X,Y: one pixel's inputs, results before clamping and the filter's variables,
// printed line by line; no image written; the errors name the option.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_process.h"
#include "support/temp_dir.h"

namespace pixmuta::cli {
namespace {

using ::pixmuta::testing::TempDir;
using ::pixmuta::testing::WriteFileText;
using testing::CliOutcome;
using testing::RunCliIn;

// 4 x 3 pixels; (x, y) is red 10x + y, green 50 + x, blue 200 - y.
std::string SmallPpm() {
  std::string ppm = "P3\n4 3\n255\n";
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) {
      ppm += std::to_string(10 * x + y) + " " + std::to_string(50 + x) + " " +
             std::to_string(200 - y) + "\n";
    }
  }
  return ppm;
}

struct InspectCase {
  const char* what;
  std::vector<std::string> arguments;
  int status;
  const char* out;  // exactly
  const char* err;  // a part of it; "" for none at all
};

class InspectOption : public ::testing::TestWithParam<InspectCase> {};

TEST_P(InspectOption, PrintsThePixelOrNamesTheOption) {
  const InspectCase& c = GetParam();
  TempDir dir;
  WriteFileText(dir.path() / "small.ppm", SmallPpm());
  const CliOutcome outcome = RunCliIn(dir.path(), c.arguments);
  EXPECT_EQ(outcome.status, c.status) << outcome.err;
  EXPECT_EQ(outcome.out, c.out);
  if (c.err[0] == '\0') {
    EXPECT_EQ(outcome.err, "");
  } else {
    EXPECT_NE(outcome.err.find(c.err), std::string::npos) << outcome.err;
  }
  // A look writes nothing: the folder holds the input alone.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InspectOption,
    ::testing::Values(
        InspectCase{"variables and a result past 255",
                    {"--inspect", "2,1", "-r", "c=r*20", "-g", "d=c-g", "-b", "c/8", "small.ppm"},
                    0,
                    "pixel 2,1\ninput r = 21\ninput g = 52\ninput b = 199\n"
                    "result red = 420\nresult green = 368\nresult blue = 52.5\n"
                    "variable c = 420\nvariable d = 368\n",
                    ""},
        InspectCase{"the default filter",
                    {"--inspect=3,2", "small.ppm"},
                    0,
                    "pixel 3,2\ninput r = 32\ninput g = 53\ninput b = 198\n"
                    "result red = 32\nresult green = 53\nresult blue = 198\n",
                    ""},
        InspectCase{
            "failures and a text",
            {"--inspect", "0,0", "-r", "R(x-1,y)", "-g", "1/0", "-b", u8"\"なし\"", "small.ppm"},
            0,
            "pixel 0,0\ninput r = 0\ninput g = 50\ninput b = 200\n"
            "result red failed: a read outside the image\n"
            u8"result green failed: 除算オーバーフロー\n"
            u8"result blue = \"なし\"\n",
            ""},
        InspectCase{"another image given with --with",
                    {"--inspect", "2,1", "--with", "small.ppm", "-r", "R(x+1,y,1)*2", "-g",
                     "width(1)", "-b", "height(1)", "small.ppm"},
                    0,
                    "pixel 2,1\ninput r = 21\ninput g = 52\ninput b = 199\n"
                    "result red = 62\nresult green = 4\nresult blue = 3\n",
                    ""},
        InspectCase{"an image number --with did not give",
                    {"--inspect", "1,1", "-r", "R(x,y,1)", "small.ppm"},
                    2,
                    "",
                    "--with: the filter reads image 1, but no image was given with --with"},
        InspectCase{"a value carried from pixel to pixel",
                    {"--inspect", "1,2", "-a", "n=n+1", "small.ppm"},
                    0,
                    "pixel 1,2\ninput r = 12\ninput g = 51\ninput b = 198\n"
                    "evaluated after the pixels of the selection before it, in order, as the "
                    "filter carries values from pixel to pixel\n"
                    "result red = 28\nresult green = 29\nresult blue = 30\nvariable n = 30\n",
                    ""},
        InspectCase{"in the selection, which sets left and top",
                    {"--inspect", "2,1", "--select", "1,1,3,2", "-r", "x-left", "-g", "y-top", "-b",
                     "right", "small.ppm"},
                    0,
                    "pixel 2,1\ninput r = 21\ninput g = 52\ninput b = 199\n"
                    "result red = 1\nresult green = 0\nresult blue = 3\n",
                    ""},
        InspectCase{"outside the selection",
                    {"--inspect", "0,0", "--select", "1,1,3,2", "small.ppm"},
                    0,
                    "pixel 0,0\ninput r = 0\ninput g = 50\ninput b = 200\n"
                    "outside the selection: the filter leaves this pixel as it is\n",
                    ""},
        InspectCase{"outside the image",
                    {"--inspect", "4,0", "small.ppm"},
                    2,
                    "",
                    "--inspect 4,0 lies outside small.ppm, which is 4 x 3 pixels"},
        InspectCase{"a negative position",
                    {"--inspect", "0,-1", "small.ppm"},
                    2,
                    "",
                    "--inspect 0,-1 lies outside small.ppm"},
        InspectCase{"not a position",
                    {"--inspect", "1;2", "small.ppm"},
                    2,
                    "",
                    "--inspect needs X,Y as two integers, not '1;2'"},
        InspectCase{"an OUTPUT as well",
                    {"--inspect", "1,1", "small.ppm", "out.bmp"},
                    2,
                    "",
                    "--inspect takes one INPUT and writes no image"},
        InspectCase{"a batch",
                    {"--inspect", "1,1", "--output-dir", "out", "small.ppm"},
                    2,
                    "",
                    "--inspect does not go with --output-dir"},
        InspectCase{"an option of the output",
                    {"--inspect", "1,1", "--format", "png", "small.ppm"},
                    2,
                    "",
                    "--format does not belong with --inspect, which writes no image"},
        InspectCase{"with --eval",
                    {"--eval", "1", "--inspect", "1,1"},
                    2,
                    "",
                    "--inspect does not belong with --eval"},
        InspectCase{"an expression that does not compile",
                    {"--inspect", "1,1", "-r", "r+", "small.ppm"},
                    1,
                    "",
                    u8"式1：オペレータ + が処理できません"},
        InspectCase{"an INPUT that does not open",
                    {"--inspect", "1,1", "missing.ppm"},
                    1,
                    "",
                    "missing.ppm"}),
    [](const ::testing::TestParamInfo<InspectCase>& info) {
      std::string name;
      for (const char* p = info.param.what; *p != '\0'; ++p) {
        const bool plain = (*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z');
        if (plain) name += *p;
      }
      return name;
    });

}  // namespace
}  // namespace pixmuta::cli

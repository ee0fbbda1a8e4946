// The histogram dialog as a user sees it: the information text and the curves of a small
// image opened by the real program, in both modes, and the recount after a change.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "gui/gui_harness.h"
#include "resources/resource_ids.h"
#include "support/temp_dir.h"
#include "ui/app.h"

namespace pixmuta::gui_test {
namespace {

// Checks the dialog along two paths: its text is compared whole with what InfoText builds from
// expected Figures, and its graph pixel by pixel through ExpectPixels. A test first writes a small
// BMP through the fixture, then starts a session that opens it, then calls ShowHistogram; only
// after that are Info and Graph read. Click switches the mode between checks. The graph checks
// share the colours and the origin constants below, so a change to the drawing's layout has to be
// followed there.
constexpr COLORREF kGrey = RGB(192, 192, 192);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Where the curves start: level v at x = 22 + v, count 0 at y = 175, the top at y = 25.
constexpr int kX0 = 22;
constexpr int kTop = 25;
// Two rows below count 0 and one below the horizontal axis at y = 176. A median mark has its tip
// here and widens downwards: its right corner is 5 further right and 5 lower, at y = 182.
constexpr int kApexY = 177;

// The peak is a number of pixels; the other four are levels from 0 to 255, the medians of the
// three channels and of the pixel averages.
struct Figures {
  int peak, red, green, blue, all;
};

// Must match the dialog's text character for character, spaces and line breaks included. The
// format is a Shift-JIS literal, so the numbers go in first and Wide converts the finished text.
std::wstring InfoText(const Figures& f) {
  char text[200];
  std::snprintf(text, sizeof text,
                " ﾋｽﾄｸﾞﾗﾑの情報\n\n 最頻値：%d\n\n 中央値\n     赤：%d\n     緑：%d\n     青：%d\n"
                "     全体：%d",
                f.peak, f.red, f.green, f.blue, f.all);
  return Wide(text);
}

// Looked up on each call, because every session brings its own windows.
HWND Dialog() { return ui::App().histogramDialog; }
HWND Graph() { return GetDlgItem(Dialog(), IDC_GRAPH); }
std::wstring Info() { return ControlText(Dialog(), IDC_HISTOGRAM_INFO); }

void Click(HWND dialog, int id) {
  // The sent click has been handled by the time this returns; Pump then delivers what it left
  // waiting, such as the repaint.
  SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
  Pump();
}

// Shows the dialog through its command, as the menu does, and lets it paint.
void ShowHistogram() {
  Command(IDM_HISTOGRAM);
  // A failed ASSERT leaves only this helper, so the calling test still runs on.
  ASSERT_TRUE(PumpUntil([] { return IsWindowVisible(Dialog()) != FALSE; }));
  Pump();
}

// The fixture image, written where the session can open it from its command line.
class HistogramDialogTest : public ::testing::Test {
 protected:
  // Every call writes the same file name, so a second image within one test would replace the
  // first. The path returned does not depend on the current folder, which the session changes.
  std::wstring ImageFile(int width, int height, const std::function<Rgb(int, int)>& colour) {
    const std::filesystem::path file = WinePath(images_ / "fixture.bmp");
    WriteTestBmp(file, width, height, colour);
    return file.wstring();
  }
  std::wstring UniformImage(int width, int height, Rgb colour) {
    return ImageFile(width, height, [colour](int, int) { return colour; });
  }

  // As a fixture member it outlives the session, a local of the test body, so the image stays on
  // disk while the program has it open.
  testing::TempDir images_;
};

// The pixels must number width * height. Both modes have their own figures because the cumulative
// peak is the height the curve ends at: TwoPixels has 1 normally and 2 cumulatively.
struct TextCase {
  const char* name;
  int width, height;
  std::vector<Rgb> pixels;  // row by row from the top
  Figures normal;
  Figures cumulative;
};

class HistogramTextTest : public HistogramDialogTest,
                          public ::testing::WithParamInterface<TextCase> {};

TEST_P(HistogramTextTest, ShowsPeakAndMediansInBothModes) {
  const TextCase& c = GetParam();
  const std::wstring file = ImageFile(c.width, c.height, [&c](int x, int y) {
    // In a 3 by 2 image, pixel (2, 1) is entry 1 * 3 + 2 = 5, the last one.
    return c.pixels[static_cast<std::size_t>(y * c.width + x)];
  });
  AppSession session(file);
  ShowHistogram();
  EXPECT_EQ(Info(), InfoText(c.normal));

  Click(Dialog(), IDC_CUMULATIVE);
  EXPECT_EQ(IsDlgButtonChecked(Dialog(), IDC_CUMULATIVE), BST_CHECKED);
  EXPECT_EQ(Info(), InfoText(c.cumulative));

  // The second click must bring back the first figures, which shows that the cumulative mode does
  // not spoil the counts.
  Click(Dialog(), IDC_CUMULATIVE);
  EXPECT_EQ(Info(), InfoText(c.normal));
}

const Rgb kGrey100{100, 100, 100};

// The figures stand in the order peak, red, green, blue, all. In DistinctChannels the average is
// (30 + 90 + 210) / 3 = 110. In PeakOfTheAllSeries each channel has two pixels at 0, half of the
// four, so its median is 0, while all four averages fall on 30 and give the peak of 4. The names
// become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    HistogramImages, HistogramTextTest,
    ::testing::Values(TextCase{"UniformGrey",
                               4,
                               4,
                               std::vector<Rgb>(16, kGrey100),
                               {16, 100, 100, 100, 100},
                               {16, 100, 100, 100, 100}},
                      TextCase{"DistinctChannels",
                               3,
                               2,
                               std::vector<Rgb>(6, Rgb{30, 90, 210}),
                               {6, 30, 90, 210, 110},
                               {6, 30, 90, 210, 110}},
                      // half = 1: the first level reaches it.
                      TextCase{"TwoPixels",
                               2,
                               1,
                               {Rgb{10, 10, 10}, Rgb{30, 30, 30}},
                               {1, 10, 10, 10, 10},
                               {2, 10, 10, 10, 10}},
                      // The average truncates: 255, 255, 254 counts at 254.
                      TextCase{"AverageTruncates",
                               1,
                               1,
                               {Rgb{255, 255, 254}},
                               {1, 255, 255, 254, 254},
                               {1, 255, 255, 254, 254}},
                      // Every pixel averages to 30: the peak is the all series'.
                      TextCase{"PeakOfTheAllSeries",
                               2,
                               2,
                               {Rgb{90, 0, 0}, Rgb{0, 90, 0}, Rgb{0, 0, 90}, Rgb{30, 30, 30}},
                               {4, 0, 0, 0, 30},
                               {4, 0, 0, 0, 30}}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

struct Point {
  int x, y;
  COLORREF colour;
  const char* what;
};

// Uses EXPECT so that one run reports every wrong point, each with its label and the colour found.
void ExpectPixels(HWND window, const std::vector<Point>& points) {
  for (const Point& p : points) {
    const Rgb seen = ToRgb(WindowPixel(window, p.x, p.y));
    const Rgb wanted = ToRgb(p.colour);
    EXPECT_TRUE(seen == wanted) << p.what << " at (" << p.x << ", " << p.y << "): " << int(seen.red)
                                << "," << int(seen.green) << "," << int(seen.blue);
  }
}

// Red 30, green 90, blue 210, average 110: four spikes of 150 at distinct levels.
TEST_F(HistogramDialogTest, DrawsAxesCurvesAndMedianMarks) {
  AppSession session(UniformImage(3, 2, Rgb{30, 90, 210}));
  ShowHistogram();
  // All 6 pixels share one level per series, so each spike reaches the full height, 175 - 150 =
  // 25. The average's spike is at x = 22 + 110 = 132, and its mark's right corner at (137, 182).
  ExpectPixels(Graph(), {
                            {21, 100, kBlack, "vertical axis"},
                            {150, 176, kBlack, "horizontal axis"},
                            {kX0 + 50, 172, kBlack, "tick at level 50"},
                            {kX0 + 55, 172, kGrey, "between two ticks"},
                            {150, 100, kGrey, "background"},
                            {kX0 + 30, kTop, kRed, "red spike"},
                            {kX0 + 90, kTop, kGreen, "green spike"},
                            {kX0 + 210, kTop, kBlue, "blue spike"},
                            {kX0 + 110, kTop, kBlack, "average spike"},
                            {kX0 + 31, kTop, kGrey, "beside the red spike"},
                            {kX0 + 30, kApexY, kRed, "red median mark"},
                            {kX0 + 90, kApexY, kGreen, "green median mark"},
                            {kX0 + 210, kApexY, kBlue, "blue median mark"},
                            {kX0 + 110, kApexY, kBlack, "average median mark"},
                            {kX0 + 110 + 5, kApexY + 5, kBlack, "average mark's right corner"},
                        });

  // Cumulative: each curve rises to the top at its level and stays; later series cover
  // earlier ones where they overlap.
  Click(Dialog(), IDC_CUMULATIVE);
  // At level 60 only red has passed its level; at 100 green has too and covers it; at 150 the
  // average covers both, while blue still waits for 210. At 255 all four are at the top and the
  // average, drawn last, shows.
  ExpectPixels(Graph(), {
                            {kX0 + 20, kTop, kGrey, "no curve below level 30"},
                            {kX0 + 25, 175, kBlack, "all four at zero"},
                            {kX0 + 60, kTop, kRed, "red alone at the top"},
                            {kX0 + 100, kTop, kGreen, "green over red"},
                            {kX0 + 150, kTop, kBlack, "the average over red and green"},
                            {kX0 + 255, kTop, kBlack, "end point of the last level"},
                            {kX0 + 30, kApexY, kRed, "the red median stays"},
                            {21, 100, kBlack, "vertical axis"},
                        });

  Click(Dialog(), IDC_CUMULATIVE);
  // No series has pixels at level 60, so the red seen there in cumulative mode must be gone.
  ExpectPixels(Graph(), {{kX0 + 60, kTop, kGrey, "back to spikes"}});
}

TEST_F(HistogramDialogTest, WithoutAnImageShowsAnEmptyGraphAndNoText) {
  AppSession session;
  ShowHistogram();
  EXPECT_EQ(Info(), L"");
  // Without an image even the axes are left out, so the axis column shows background.
  ExpectPixels(Graph(), {{21, 100, kGrey, "no axis"}, {150, 100, kGrey, "background"}});

  Click(Dialog(), IDC_CUMULATIVE);
  EXPECT_EQ(Info(), L"");
}

TEST_F(HistogramDialogTest, ClosingTheImageClearsTheGraphAndKeepsTheLastText) {
  AppSession session(UniformImage(4, 4, kGrey100));
  ShowHistogram();
  const std::wstring text = Info();
  // Makes sure there is a real text to keep; otherwise two empty texts would pass the comparison
  // after closing.
  EXPECT_EQ(text, InfoText({16, 100, 100, 100, 100}));

  Command(IDM_CLOSE);
  Pump();
  EXPECT_EQ(Info(), text);
  ExpectPixels(Graph(), {{21, 100, kGrey, "no axis"}, {kX0 + 100, kTop, kGrey, "no spike"}});
}

TEST_F(HistogramDialogTest, HidingKeepsTheMode) {
  AppSession session(ImageFile(2, 1, [](int x, int) {
    return x == 0 ? Rgb{10, 10, 10} : Rgb{30, 30, 30};
  }));
  ShowHistogram();
  Click(Dialog(), IDC_CUMULATIVE);
  // The peak of 2 proves the mode, since the same image gives 1 in normal mode.
  EXPECT_EQ(Info(), InfoText({2, 10, 10, 10, 10}));

  Click(Dialog(), IDCANCEL);
  EXPECT_FALSE(IsWindowVisible(Dialog()));
  ShowHistogram();
  EXPECT_EQ(IsDlgButtonChecked(Dialog(), IDC_CUMULATIVE), BST_CHECKED);
  EXPECT_EQ(Info(), InfoText({2, 10, 10, 10, 10}));
  // Level 40 lies above both pixel levels, 10 and 30, so only a cumulative curve can be at the top
  // there.
  ExpectPixels(Graph(), {{kX0 + 40, kTop, kBlack, "cumulative curve at the top"}});

  // Escape hides it too, through the program's dialog navigation.
  PostMessageW(GetDlgItem(Dialog(), IDC_CUMULATIVE), WM_KEYDOWN, VK_ESCAPE, 0);
  // The posted key takes effect only when pumped. The result is dropped because the next line
  // checks the same condition.
  PumpUntil([] { return !IsWindowVisible(Dialog()); }, 2000);
  EXPECT_FALSE(IsWindowVisible(Dialog()));
  ShowHistogram();
  EXPECT_EQ(IsDlgButtonChecked(Dialog(), IDC_CUMULATIVE), BST_CHECKED);
  EXPECT_EQ(Info(), InfoText({2, 10, 10, 10, 10}));
}

}  // namespace
}  // namespace pixmuta::gui_test

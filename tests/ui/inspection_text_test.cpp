#include "ui/logic/inspection_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace pixmuta::ui {
namespace {

filter::PixelInspection Inspected() {
  filter::PixelInspection inspection;
  inspection.x = 12;
  inspection.y = 5;
  inspection.red = 200;
  inspection.green = 10;
  inspection.blue = 3;
  inspection.inSelection = true;
  for (filter::ChannelOutcome& outcome : inspection.channels) outcome.succeeded = true;
  return inspection;
}

filter::InspectedVariable Number(const char* name, double value) {
  filter::InspectedVariable variable;
  std::strcpy(variable.name, name);
  variable.number = value;
  return variable;
}

filter::InspectedVariable Text(const char* name, const char* value) {
  filter::InspectedVariable variable;
  variable.isText = true;
  std::strcpy(variable.name, name);
  std::strcpy(variable.text, value);
  return variable;
}

TEST(InspectionText, ResultsBeforeClampingThenTheVariables) {
  filter::PixelInspection inspection = Inspected();
  inspection.channels[0].number = 400;
  inspection.channels[1].number = -2.5;
  inspection.channels[2].number = 0.1;
  inspection.variables = {Number("c", 400), Number("k", 1e+19), Text("s", "ラベル")};
  EXPECT_EQ(InspectionText(inspection),
            "X:12 Y:5  RGB(200,10,3) → 400, -2.5, 0.1  c=400 k=1e+19 s=\"ラベル\"");
}

TEST(InspectionText, FailuresTextsAndNoVariables) {
  filter::PixelInspection inspection = Inspected();
  inspection.channels[0].succeeded = false;  // a read outside the image: no message
  inspection.channels[1].succeeded = false;
  std::strcpy(inspection.channels[1].message, "実行を中止しました");
  inspection.channels[2].isText = true;
  std::strcpy(inspection.channels[2].text, "abc");
  EXPECT_EQ(InspectionText(inspection),
            "X:12 Y:5  RGB(200,10,3) → 失敗, 失敗(実行を中止しました), \"abc\"");
}

TEST(InspectionText, APixelOutsideTheSelectionIsLeftAlone) {
  filter::PixelInspection inspection = Inspected();
  inspection.inSelection = false;
  EXPECT_EQ(InspectionText(inspection), "X:12 Y:5  RGB(200,10,3)  選択範囲外");
}

}  // namespace
}  // namespace pixmuta::ui

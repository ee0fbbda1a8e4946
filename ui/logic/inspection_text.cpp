#include "ui/logic/inspection_text.h"

#include "filter/number_text.h"
#include "ui/logic/view_texts.h"

namespace pixmuta::ui {
namespace {

std::string Quoted(const char* text) { return '"' + std::string(text) + '"'; }

std::string OutcomeText(const filter::ChannelOutcome& outcome) {
  if (!outcome.succeeded) {
    return outcome.message[0] != '\0' ? "失敗(" + std::string(outcome.message) + ")" : "失敗";
  }
  return outcome.isText ? Quoted(outcome.text) : filter::NumberText(outcome.number);
}

}  // namespace

std::string InspectionText(const filter::PixelInspection& inspection) {
  std::string text =
      PixelText(inspection.x, inspection.y, inspection.red, inspection.green, inspection.blue);
  if (!inspection.inSelection) return text + "  選択範囲外";
  text += " → ";
  for (int c = 0; c < filter::kChannelCount; ++c) {
    if (c > 0) text += ", ";
    text += OutcomeText(inspection.channels[std::size_t(c)]);
  }
  if (!inspection.variables.empty()) text += " ";
  for (const filter::InspectedVariable& variable : inspection.variables) {
    text += ' ';
    text += variable.name;
    text += '=';
    text += variable.isText ? Quoted(variable.text) : filter::NumberText(variable.number);
  }
  return text;
}

}  // namespace pixmuta::ui

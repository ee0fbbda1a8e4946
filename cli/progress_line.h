#pragma once
// The filter run's observer for pixmuta-cli: the status texts as one line on standard
// error that updates in place, and nothing for the repaint requests.

#include <cstddef>
#include <ostream>
#include <string>

#include "filter/run_observer.h"

namespace pixmuta::cli {

class ProgressLine final : public filter::RunObserver {
 public:
  // Shows nothing unless enabled.
  ProgressLine(std::ostream& err, bool enabled);
  void SetStatusText(const char* text) override;
  void RepaintImageView() override {}
  void RepaintHistogram() override {}
  // Ends the line, if anything was shown.
  void Finish();

 private:
  std::ostream& err_;
  bool enabled_;
  // A Shift-JIS text's bytes are its width in terminal columns, so the previous length
  // tells how many blanks clear what is left of it.
  std::size_t shownWidth_ = 0;
  std::string shownText_;
};

bool StandardErrorIsTerminal();

}  // namespace pixmuta::cli

#include "ui/posting_windows.h"

#include "ui/app.h"
#include "ui/status_bar.h"
#include "ui/ui_messages.h"

namespace pixmuta::ui {

void PostingWindows::SetStatusText(const char* text) {
  bool first;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    first = texts_.empty();
    texts_.emplace_back(text);
  }
  // One message is enough for every text that arrives before the frame has taken them.
  if (first) PostMessageW(App().frame, kPostedStatusMessage, 0, 0);
}

void PostingWindows::RepaintImageView() { InvalidateRect(App().view, nullptr, FALSE); }

void PostingWindows::RepaintHistogram() { InvalidateRect(App().histogramDialog, nullptr, FALSE); }

void PostingWindows::ShowPostedTexts() {
  std::vector<std::string> texts;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    texts.swap(texts_);
  }
  for (const std::string& text : texts) ui::SetStatusText(text.c_str());
}

PostingWindows& AppPostingWindows() {
  static PostingWindows windows;
  return windows;
}

}  // namespace pixmuta::ui

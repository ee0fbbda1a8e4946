#include "ui/posting_windows.h"

#include <new>

#include "ui/app.h"
#include "ui/status_bar.h"
#include "ui/ui_messages.h"

namespace pixmuta::ui {

void PostingWindows::SetStatusText(const char* text) {
  bool first;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    first = texts_.empty();
    try {
      texts_.emplace_back(text);
    } catch (const std::bad_alloc&) {
      return;  // called from the worker: with memory that short, the text is dropped
    }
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

#pragma once
// Which of the image view's commands are refused in the view's present state. A refused
// command is ignored without a message.

namespace pixmuta::ui {

// True when command must be ignored: hasImage (an image is open), running (a filter run
// is in progress), dragging (a selection drag is in progress). Ids the view does not handle
// are always ignored.
bool IsViewCommandIgnored(int command, bool hasImage, bool running, bool dragging);

}  // namespace pixmuta::ui

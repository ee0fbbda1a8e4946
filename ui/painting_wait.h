#pragma once
// Long work of the user-interface thread (writing a large image) done on a thread of its
// own while this thread shows the wait cursor and keeps the windows painted. Nothing else
// is handled meanwhile: keys and clicks wait in the queue, so no command can change the
// image or close the program before the work is done.

#include <functional>

namespace pixmuta::ui {

// Runs work on another thread and returns its result once it has ended. Until then this
// thread paints its windows and answers messages sent to them, and shows the wait cursor.
// When no thread can be started, work runs here. What work throws is thrown here, once the
// thread has ended.
bool WorkWhilePainting(const std::function<bool()>& work);

}  // namespace pixmuta::ui

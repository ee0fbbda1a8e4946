#pragma once
// The process-wide handles of the program and the language's state, created at start-up
// and kept until the process ends.

#include <windows.h>

#include "filter/library_place.h"
#include "vm/machine.h"

namespace pixmuta::ui {

constexpr wchar_t kProgramName[] = L"Pixmuta";
constexpr char kProgramNameSjis[] = "Pixmuta";

struct AppHandles {
  HINSTANCE instance = nullptr;
  HWND frame = nullptr;
  HWND toolbar = nullptr;    // control id 1
  HWND statusBar = nullptr;  // control id 2
  HWND view = nullptr;       // the ImageView, control id 3
  HWND filterDialog = nullptr;
  HWND histogramDialog = nullptr;
  HACCEL accelerators = nullptr;
};

AppHandles& App();
// The variable and macro tables, work slots, stacks and random state of the language.
vm::Machine& AppMachine();
// The filter library, found once at start-up: the Open and Save dialogs change the current
// folder, and the library must not follow them.
filter::FilterLibraryPlace& AppLibrary();

// Start-up up to the message loop: registers the window classes, creates the frame with
// its children and both modeless dialogs, and posts the opening of commandLine when it is
// not empty. show is the show state for the frame. false when a window cannot be made.
bool StartApplication(HINSTANCE instance, const wchar_t* commandLine, int show);
// Runs the message loop until the quit message; returns its exit code.
int RunMessageLoop();
// One message of the loop: dialog navigation of the two modeless dialogs, then the
// accelerators, then translate and dispatch. The GUI tests pump through it too.
void DispatchAppMessage(MSG& message);

}  // namespace pixmuta::ui

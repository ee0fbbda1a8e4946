/*
 * Starts the application and runs its message loop, or exits with 1.
 */
#include <windows.h>

#include "ui/app.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int show) {
  if (!pixmuta::ui::StartApplication(instance, commandLine, show)) return 1;
  return pixmuta::ui::RunMessageLoop();
}

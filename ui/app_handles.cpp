#include "ui/app.h"

namespace pixmuta::ui {

AppHandles& App() {
  static AppHandles handles;
  return handles;
}

vm::Machine& AppMachine() {
  static vm::Machine machine;
  return machine;
}

filter::FilterLibraryPlace& AppLibrary() {
  static filter::FilterLibraryPlace library;
  return library;
}

}  // namespace pixmuta::ui

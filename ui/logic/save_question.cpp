/*
 * Decides from plain flags whether unsaved changes call for the question, and from the answer
 * whether the command goes on.
 */
#include "ui/logic/save_question.h"

namespace pixmuta::ui {

bool NeedsSaveQuestion(bool hasImage, bool modified) { return hasImage && modified; }

bool GoOnAfterSaveQuestion(SaveAnswer answer, bool saved) {
  switch (answer) {
    case SaveAnswer::kYes: return saved;
    case SaveAnswer::kNo: return true;
    case SaveAnswer::kCancel: return false;
  }
  // Reached only by a value outside the enumerators; the command is then abandoned.
  return false;
}

bool ClearsModified(SaveAnswer answer) { return answer == SaveAnswer::kNo; }

}  // namespace pixmuta::ui

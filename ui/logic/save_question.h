#pragma once
// The question "save the current image?" asked before a command that would drop a
// modified image (Open, Close, Exit), and what follows from its answer.

namespace pixmuta::ui {

enum class SaveAnswer { kYes, kNo, kCancel };

// The question is asked only when an image is open and modified.
bool NeedsSaveQuestion(bool hasImage, bool modified);

// Whether the command goes on. Yes goes on only when the image was then saved (saved is
// read only for Yes): a cancelled or failed save keeps the image. No goes on (and clears
// modified, see ClearsModified); Cancel abandons.
bool GoOnAfterSaveQuestion(SaveAnswer answer, bool saved);

// No discards the changes: modified is cleared before the command goes on.
bool ClearsModified(SaveAnswer answer);

}  // namespace pixmuta::ui

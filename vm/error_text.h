#pragma once
// ErrorText: the caller's buffer into which a failing compiler or interpreter operation
// writes exactly one message (Shift-JIS), then returns 0.

#include <cstddef>

namespace pixmuta::vm {

// The longest message with a 200-byte text in it, and its terminator.
constexpr std::size_t kErrorTextSize = 233;

// Formats a message into errorText, never beyond kErrorTextSize bytes.
void SetError(char* errorText, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Writes "サポートしていない命令が含まれています", the answer to any instruction or operand the
// machine cannot carry out, and gives 0.
int FailUnsupported(char* errorText);

// Writes "実行コードの終端が見つかりません", the answer to a code with no empty instruction
// where its value or its end should be, and gives 0.
int FailNoCodeEnd(char* errorText);

// Writes "実行を中止しました", the failure of an evaluation whose run was stopped
// (vm/stop_request.h), and gives 0.
int FailStopped(char* errorText);

}  // namespace pixmuta::vm

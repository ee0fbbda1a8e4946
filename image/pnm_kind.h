#pragma once
// The four kinds of portable pixmap and graymap the system reads.

namespace pixmuta::image {

enum class PnmKind { kUnknown, kP6, kP3, kP5, kP2 };

constexpr PnmKind PnmKindOf(char first, char second) {
  if (first != 'P') return PnmKind::kUnknown;
  switch (second) {
    case '6': return PnmKind::kP6;
    case '3': return PnmKind::kP3;
    case '5': return PnmKind::kP5;
    case '2': return PnmKind::kP2;
    default: return PnmKind::kUnknown;
  }
}

constexpr bool IsColour(PnmKind kind) { return kind == PnmKind::kP6 || kind == PnmKind::kP3; }
constexpr bool IsPlainText(PnmKind kind) { return kind == PnmKind::kP3 || kind == PnmKind::kP2; }

}  // namespace pixmuta::image

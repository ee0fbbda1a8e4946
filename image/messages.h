#pragma once
// The texts the program shows for the outcomes of opening and saving an image.

namespace pixmuta::image {

constexpr const char kCannotOpenMessage[] = "ファイルが開けません";
constexpr const char kCompressedMessage[] = "圧縮されています";
constexpr const char kOutOfMemoryMessage[] = "メモリが足りません";
constexpr const char kSaveFailedMessage[] = "ファイルの保存に失敗しました";
// A name whose extension is not one of the formats the program writes.
constexpr const char kSaveFormatRefusedMessage[] = "この形式では保存できません";

}  // namespace pixmuta::image

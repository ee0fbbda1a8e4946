#include "ui/logic/language_summary.h"

namespace pixmuta::ui {

const char* LanguageSummary() {
  return "変数（数値）\r\n"
         "  x y  画素の位置（左上が 0, 0）\r\n"
         "  r g b  その画素の赤・緑・青（0～255）\r\n"
         "  width height  画像の大きさ\r\n"
         "  left right top bottom  選択範囲の端\r\n"
         "  a c d e f h i j k l m n o p q s t u v w z  自由に使える\r\n"
         "\r\n"
         "演算子（強く結び付く順）\r\n"
         "  - + ! ++ -- （前置）  ! ++ -- （後置）  @\r\n"
         "  ^\r\n"
         "  * / % mul div\r\n"
         "  + - add sub\r\n"
         "  < <= > >=\r\n"
         "  == != equal notequal\r\n"
         "  &&    ||\r\n"
         "  = += -= *= /= %= ^=\r\n"
         "\r\n"
         "関数\r\n"
         "  画素  R(x, y) G(x, y) B(x, y)\r\n"
         "  参照画像  R(x, y, n) G(x, y, n) B(x, y, n) width(n) height(n)（n は番号、0 "
         "はこの画像）\r\n"
         "  制御  if for while let\r\n"
         "  数学  abs ceil floor modf mod max min sqrt pow exp log log10 log2 hypot\r\n"
         "  三角  sin cos tan asin acos atan sinh cosh tanh\r\n"
         "  論理  and or xor\r\n"
         "  乱数  rand srand\r\n"
         "  文字列  strlen strcat strcpy strcmp strstr strlwr strupr strrev atof fcvt getstr\r\n"
         "  スタック  push pop fpop spop\r\n"
         "  日時  getdate gettime getwday\r\n"
         "  定義  define defunc\r\n"
         "\r\n"
         "詳しくは ﾍﾙﾌﾟ → ﾌｨﾙﾀの書き方\r\n";
}

}  // namespace pixmuta::ui

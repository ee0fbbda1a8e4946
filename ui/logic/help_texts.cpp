#include "ui/logic/help_texts.h"

#include <cstddef>

#include "resources/resource_ids.h"

namespace pixmuta::ui {
namespace {

struct HelpText {
  int command;
  const char* text;
};

constexpr HelpText kShortHelp[] = {
    {IDM_OPEN, "ﾌｧｲﾙを開く"},
    {IDM_SAVE_AS, "名前を付けて保存"},
    {IDM_FILTER, "ﾌｨﾙﾀ"},
    {IDM_HISTOGRAM, "ﾋｽﾄｸﾞﾗﾑ"},
    {IDM_UNDO, "元に戻す"},
    {IDM_REDO, "やり直し"},
    {IDM_ZOOM_POPUP, "拡大縮小"},
    {IDM_COPY, "ｺﾋﾟｰ"},
    {IDM_SELECT_CURSOR, "選択ｶｰｿﾙ"},
    {IDM_ZOOM_CURSOR, "拡大縮小ｶｰｿﾙ"},
    {IDM_ABOUT, "ﾊﾞｰｼﾞｮﾝ情報"},
};

constexpr HelpText kLongHelp[] = {
    {IDM_ZOOM_POPUP, "拡大縮小ﾒﾆｭｰを表示"},
    {IDM_EXIT, "Pixmutaを終了"},
    {IDM_ABOUT, "ﾊﾞｰｼﾞｮﾝ情報を表示"},
    {IDM_FILTER_GUIDE, "ﾌｨﾙﾀの書き方をﾌﾞﾗｳｻﾞで開く"},
    {IDM_LANGUAGE_LIST, "式の変数・演算子・関数の一覧を表示"},
    {IDM_OPEN, "既存のﾌｧｲﾙを開く"},
    {IDM_SAVE, "表示されている画像を開いているﾌｧｲﾙに保存"},
    {IDM_SAVE_AS, "表示されている画像をﾌｧｲﾙに保存"},
    {IDM_FILTER, "ﾌｨﾙﾀを設定"},
    {IDM_HISTOGRAM, "ﾋｽﾄｸﾞﾗﾑを表示"},
    {IDM_UNDO, "画像を元に戻す"},
    {IDM_REDO, "元に戻した変更をやり直す"},
    {IDM_COPY, "表示画像をｸﾘｯﾌﾟﾎﾞｰﾄﾞにｺﾋﾟｰ"},
    {IDM_PASTE, "ｸﾘｯﾌﾟﾎﾞｰﾄﾞの画像を貼り付け"},
    {IDM_SELECT_CURSOR, "選択するｶｰｿﾙに変更"},
    {IDM_ZOOM_CURSOR, "拡大縮小するｶｰｿﾙに変更"},
    {IDM_CLOSE, "開いているﾌｧｲﾙを閉じる"},
    {IDM_ZOOM_FIT, "画像全体がｳｨﾝﾄﾞｳに収まる倍率で表示"},
    {IDM_ZOOM_IN, "1段階拡大"},
    {IDM_ZOOM_OUT, "1段階縮小"},
    {IDM_ZOOM_ACTUAL, "100 %で表示"},
};

// N is deduced from the table, so entries can be added without updating a count.
template <std::size_t N>
const char* Find(const HelpText (&table)[N], int command, const char* otherwise) {
  for (const HelpText& entry : table) {
    if (entry.command == command) return entry.text;
  }
  return otherwise;
}

}  // namespace

const char* ShortHelpText(int command) { return Find(kShortHelp, command, "?"); }

const char* LongHelpText(int command) { return Find(kLongHelp, command, ""); }

}  // namespace pixmuta::ui

// The filter dialog's named filters: Save through the name dialog, the list, choosing a
// name, Default, the dropped list's width, and the name dialog's refusals.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "filter/library_lock.h"
#include "filter_dialog_helpers.h"
#include "support/temp_dir.h"

namespace pixmuta::gui_test {
namespace {

using namespace filter_dialog;

namespace fs = std::filesystem;

constexpr char kNameDialogCaption[] = "ﾌｨﾙﾀの保存";

// The answer for the name dialog: types name and presses OK.
std::function<void(HWND)> TypeName(const std::wstring& name) {
  // The name is captured by value because the action runs after this function has returned, when
  // the caller's string may be gone. The text is set synchronously, so it is in place before the
  // posted OK is handled.
  return [name](HWND dialog) {
    SetDlgItemTextW(dialog, IDC_NAME_EDIT, name.c_str());
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  };
}

// Saves whatever the edits hold, so the expressions are typed first. The answer is queued before
// the click, which does not return until the name dialog has closed. Exactly one box may appear: a
// refusal would show up as a second.
void SaveAs(const std::wstring& name) {
  BoxAnswers answers;
  answers.PushAction(TypeName(name));
  Click(IDC_SAVE);
  ASSERT_TRUE(PumpUntil([&] { return answers.pending() == 0; }));
  Pump();
  ASSERT_EQ(answers.seen().size(), 1u);
  EXPECT_EQ(answers.seen()[0].caption, Wide(kNameDialogCaption));
}

std::string Library(const AppSession& session) {
  return testing::ReadFileText(session.dir() / "pixmuta.ini");
}

// CB_ERR when no entry is selected.
int ListSelection() {
  return int(SendMessageW(GetDlgItem(FilterDialog(), IDC_FILTER_LIST), CB_GETCURSEL, 0, 0));
}

TEST(FilterDialogLibrary, StartsWithTheDefaultExpressionsAndAnEmptyList) {
  AppSession session;
  ShowFilterDialog();
  EXPECT_EQ(ShownExpressions(), (Expressions{L"r", L"g", L"b"}));
  EXPECT_TRUE(ListEntries().empty());
  EXPECT_EQ(GetFocus(), GetDlgItem(FilterDialog(), IDC_RED_EDIT));
}

TEST(FilterDialogLibrary, SavedFilterIsWrittenListedAndChosenAgain) {
  AppSession session;
  ShowFilterDialog();
  const Expressions negative = {L"255-r", L"g", L"b/2"};
  TypeExpressions(negative);
  SaveAs(L"ネガ");

  // A filter is four lines ending in CRLF: # and the name, then the red, green and blue
  // expressions.
  EXPECT_EQ(Library(session), "#ネガ\r\n255-r\r\ng\r\nb/2\r\n");
  EXPECT_EQ(ListEntries(), std::vector<std::wstring>{L"ネガ"});
  // Saving fills the list but selects nothing, not even the name just saved.
  EXPECT_EQ(ListSelection(), CB_ERR);

  // Puts other texts in the edits first; otherwise they would still hold the typed expressions and
  // the choice below would prove nothing.
  Click(IDC_DEFAULT);
  EXPECT_EQ(ShownExpressions(), (Expressions{L"r", L"g", L"b"}));
  ChooseListEntry(0);
  EXPECT_EQ(ShownExpressions(), negative);
}

TEST(FilterDialogLibrary, SavingAnExistingNameListsItTwiceAndEitherLoadsTheFirst) {
  AppSession session;
  ShowFilterDialog();
  TypeExpressions({L"1", L"2", L"3"});
  SaveAs(L"同じ");
  TypeExpressions({L"4", L"5", L"6"});
  SaveAs(L"同じ");

  // The second save adds an entry instead of replacing the first.
  EXPECT_EQ(ListEntries(), (std::vector<std::wstring>{L"同じ", L"同じ"}));
  for (int entry : {0, 1}) {
    Click(IDC_DEFAULT);
    ChooseListEntry(entry);
    // Loading goes by name and stops at the first match in the file, so entry 1 also gives 1, 2, 3
    // and not the later 4, 5, 6.
    EXPECT_EQ(ShownExpressions(), (Expressions{L"1", L"2", L"3"})) << "entry " << entry;
  }
}

TEST(FilterDialogLibrary, DefaultTouchesTheEditsOnly) {
  AppSession session;
  ShowFilterDialog();
  const Expressions blur = {L"(R(x-1,y)+r)/2", L"g", L"b"};
  TypeExpressions(blur);
  SaveAs(L"ぼかし");
  // Choosing the entry makes blur the filter loaded last, which the final check relies on.
  ChooseListEntry(0);
  Click(IDC_DEFAULT);
  EXPECT_EQ(ShownExpressions(), (Expressions{L"r", L"g", L"b"}));

  // The filter has vanished from the file: choosing it shows what was loaded last, which
  // Default left alone.
  fs::remove(session.dir() / "pixmuta.ini");
  ChooseListEntry(0);
  EXPECT_EQ(ShownExpressions(), blur);
}

TEST(FilterDialogLibrary, HandWrittenNamesLoadWhateverTheirBytes) {
  AppSession session;
  ShowFilterDialog();
  // A note line before the first filter, and a name written in UTF-8 by another editor.
  testing::WriteFileText(session.dir() / "pixmuta.ini",
                         "#note\r\n1\r\n2\r\n3\r\n#\xE3\x83\x8D\xE3\x82\xAC\r\n4\r\n5\r\n6\r\n");
  TypeExpressions({L"7", L"8", L"9"});
  SaveAs(L"B");  // fills the list again from the file

  const std::vector<std::wstring> entries = ListEntries();
  ASSERT_EQ(entries.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    Click(IDC_DEFAULT);
    ChooseListEntry(i);
    const Expressions shown = ShownExpressions();
    // Entries are told apart by their text, so the test does not depend on the order of the list.
    if (entries[std::size_t(i)] == L"B") {
      EXPECT_EQ(shown, (Expressions{L"7", L"8", L"9"}));
    } else if (entries[std::size_t(i)] == L"note") {
      EXPECT_EQ(shown, (Expressions{L"1", L"2", L"3"}));
    } else {
      // The remaining entry is the UTF-8 name. How its bytes look in the list is left open; what
      // counts is that choosing it still finds its filter.
      EXPECT_EQ(shown, (Expressions{L"4", L"5", L"6"}));
    }
  }
}

// The width name takes in the list's font.
int TextWidth(HWND list, const std::wstring& name) {
  const HDC dc = GetDC(list);
  const HGDIOBJ old = SelectObject(dc, HGDIOBJ(SendMessageW(list, WM_GETFONT, 0, 0)));
  SIZE size = {};
  GetTextExtentPoint32W(dc, name.c_str(), int(name.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(list, dc);
  return int(size.cx);
}

TEST(FilterDialogLibrary, TheDroppedListIsWideEnoughForItsLongestName) {
  const std::vector<std::wstring> longNames = {L"B", L"Brightness and contrast, gently",
                                               L"セピア調にして少し明るくする"};
  AppSession session;
  ShowFilterDialog();
  testing::WriteFileText(session.dir() / "pixmuta.ini",
                         "#Brightness and contrast, gently\r\nr\r\ng\r\nb\r\n"
                         "#セピア調にして少し明るくする\r\nr\r\ng\r\nb\r\n");
  SaveAs(L"B");  // fills the list again from the file
  ASSERT_EQ(ListEntries(), longNames);

  const HWND box = GetDlgItem(FilterDialog(), IDC_FILTER_LIST);
  RECT boxRect = {};
  GetWindowRect(box, &boxRect);
  SendMessageW(box, CB_SHOWDROPDOWN, TRUE, 0);
  Pump();
  COMBOBOXINFO info = {};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetComboBoxInfo(box, &info));
  ASSERT_TRUE(IsWindowVisible(info.hwndList));
  RECT listRect = {};
  GetClientRect(info.hwndList, &listRect);
  SendMessageW(box, CB_SHOWDROPDOWN, FALSE, 0);
  Pump();

  // Every name fits the dropped list's inside, and the list is no narrower than the box.
  for (const std::wstring& name : longNames)
    EXPECT_GT(listRect.right - listRect.left, TextWidth(info.hwndList, name));
  EXPECT_GE(int(SendMessageW(box, CB_GETDROPPEDWIDTH, 0, 0)), boxRect.right - boxRect.left);
}

TEST(FilterDialogLibrary, SavedExpressionsAreCutTo299Bytes) {
  AppSession session;
  ShowFilterDialog();
  // The limit falls inside the last character: 149 characters take 298 bytes, and byte 299 is the
  // first half of the 150th.
  const std::wstring longRed(150, L'あ');  // 300 bytes of Shift-JIS
  TypeExpressions({longRed, L"g", L"b"});
  SaveAs(L"長い");
  const std::string file = Library(session);
  // The red expression starts after the CRLF of the name line and runs to the next CRLF; the
  // distance between them is its length in bytes.
  const std::size_t start = file.find("\r\n") + 2;
  EXPECT_EQ(file.find("\r\n", start) - start, 299u);
}

TEST(FilterDialogLibrary, EmptyNameIsRefusedAndTheNameDialogStaysOpen) {
  AppSession session;
  ShowFilterDialog();
  TypeExpressions({L"0", L"g", L"b"});
  BoxAnswers answers;
  // OK with nothing typed, which brings up the message answered by the next action.
  answers.PushAction([](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDOK, 0); });
  // The message, then a name typed into the dialog that is still open.
  answers.PushAction([](HWND box) {
    // The message box is owned by the name dialog, which is how the action reaches it. The owner
    // is read before the box is told to close.
    HWND nameDialog = GetWindow(box, GW_OWNER);
    // The box's OK is posted ahead of the one TypeName posts, so the message is gone by the time
    // the name dialog handles its own.
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    TypeName(L"赤なし")(nameDialog);
  });
  Click(IDC_SAVE);
  ASSERT_TRUE(PumpUntil([&] { return answers.pending() == 0; }));
  Pump();

  ASSERT_EQ(answers.seen().size(), 2u);
  EXPECT_EQ(answers.seen()[0].caption, Wide(kNameDialogCaption));
  EXPECT_EQ(answers.seen()[1].caption, Wide("エラー"));
  EXPECT_EQ(answers.seen()[1].text, Wide("フィルター名が空です"));
  // A single filter in the file shows that the refused attempt wrote nothing.
  EXPECT_EQ(Library(session), "#赤なし\r\n0\r\ng\r\nb\r\n");
}

TEST(FilterDialogLibrary, CancelledNameDialogSavesNothing) {
  AppSession session;
  ShowFilterDialog();
  BoxAnswers answers;
  answers.PushCancel();
  Click(IDC_SAVE);
  ASSERT_TRUE(PumpUntil([&] { return answers.pending() == 0; }));
  Pump();
  // The file is created by the first save, so after a cancel it must not exist at all.
  EXPECT_FALSE(fs::exists(session.dir() / "pixmuta.ini"));
  EXPECT_TRUE(ListEntries().empty());
}

TEST(FilterDialogLibrary, TextShiftJisCannotSpellIsRefused) {
  AppSession session;
  ShowFilterDialog();
  {
    BoxAnswers answers;
    answers.PushAction(TypeName(L"チェック✓"));
    answers.PushAction([](HWND box) {
      HWND nameDialog = GetWindow(box, GW_OWNER);
      PostMessageW(box, WM_COMMAND, IDOK, 0);
      // The refused name leaves the name dialog open, so it has to be cancelled or the click below
      // would never return.
      PostMessageW(nameDialog, WM_COMMAND, IDCANCEL, 0);
    });
    Click(IDC_SAVE);
    ASSERT_TRUE(PumpUntil([&] { return answers.pending() == 0; }));
    Pump();
    ASSERT_EQ(answers.seen().size(), 2u);
    EXPECT_EQ(answers.seen()[1].caption, Wide("エラー"));
    EXPECT_EQ(answers.seen()[1].text,
              Wide("フィルター名に Shift-JIS で表せない文字が含まれています"));
    EXPECT_FALSE(fs::exists(session.dir() / "pixmuta.ini"));
  }

  // An expression likewise, before anything is saved or run.
  TypeExpressions({L"r", L"g", L"strlen(\"✓\")"});
  BoxAnswers more;
  // The name is acceptable this time, so the save gets as far as checking the expressions.
  more.PushAction(TypeName(L"名前"));
  // Answers the error message. No cancel is needed as above, because the name dialog has already
  // closed by then.
  more.Push(IDOK);
  Click(IDC_SAVE);
  ASSERT_TRUE(PumpUntil([&] { return more.pending() == 0; }));
  Pump();
  ASSERT_EQ(more.seen().size(), 2u);
  // The number counts the channels from 1, so the blue expression, third in the array, is 3.
  EXPECT_EQ(more.seen()[1].text, Wide("式3：Shift-JIS で表せない文字が含まれています"));
  EXPECT_FALSE(fs::exists(session.dir() / "pixmuta.ini"));
}

// Another program (pixmuta-cli) in the middle of a save holds the library's lock: Save
// writes the filter once that program has let go, not in the middle of its save.
TEST(FilterDialogLibrary, SaveWaitsWhileAnotherProgramSaves) {
  AppSession session;
  const fs::path library = session.dir() / "pixmuta.ini";
  testing::WriteFileText(library, "#cli\r\nr\r\ng\r\nb\r\n");
  image::FileLock other;
  ASSERT_EQ(filter::LockLibraryForSaving(library, other), image::LockResult::kHeld);
  std::atomic<bool> released{false};
  std::string whileHeld;
  std::thread letGo([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    whileHeld = testing::ReadFileText(library);
    released = true;
    other.Release();
  });
  ShowFilterDialog();
  TypeExpressions({L"1", L"2", L"3"});
  SaveAs(L"待つ");
  const bool afterRelease = released.load();
  letGo.join();
  EXPECT_TRUE(afterRelease);
  EXPECT_EQ(whileHeld, "#cli\r\nr\r\ng\r\nb\r\n");
  EXPECT_EQ(Library(session), "#cli\r\nr\r\ng\r\nb\r\n#待つ\r\n1\r\n2\r\n3\r\n");
  EXPECT_EQ(ListEntries(), (std::vector<std::wstring>{L"cli", L"待つ"}));
}

TEST(FilterDialogLibrary, AFilterThatCannotBeSavedIsTold) {
  AppSession session;
  fs::create_directory(session.dir() / "pixmuta.ini");  // no file can be written there
  ShowFilterDialog();
  BoxAnswers answers;
  answers.PushAction(TypeName(L"消えない"));
  answers.Push(IDOK);
  Click(IDC_SAVE);
  ASSERT_TRUE(PumpUntil([&] { return answers.pending() == 0; }));
  Pump();
  ASSERT_EQ(answers.seen().size(), 2u);
  EXPECT_EQ(answers.seen()[1].caption, Wide("エラー"));
  EXPECT_EQ(answers.seen()[1].text, Wide("フィルターを保存できませんでした"));
  EXPECT_EQ(answers.seen()[1].icon, BoxIcon::kWarning);
  EXPECT_TRUE(ListEntries().empty());
}

}  // namespace
}  // namespace pixmuta::gui_test

// The edit box: caret and selection keys, typing, the maximum length, the clipboard, the caret's
// blink phases, presses that place the caret, and scrolling a long text.
#include <gtest/gtest.h>

#include "gui/AEditBox.h"
#include "gui/AForm.h"
#include "tests/gui/GuiTestSupport.h"

namespace {

class EditBoxTest : public guitest::EngineFixture {
protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Form = NewForm(100, 100, 400, 200);
    Edit = NewControl<TAEditBox>(Form);
    Edit->SetBounds(10, 10, 120, 26);
    Edit->OnChange = [this](TAControl*) { ++Changes; };
    Form->Show();
  }
  void Set(const std::string& Text, int Caret) {
    Edit->SetText(Text);
    Edit->SetSelStart(Caret);
  }

  TAForm* Form = nullptr;
  TAEditBox* Edit = nullptr;
  int Changes = 0;
};

TEST_F(EditBoxTest, CaretAndSelectionKeys) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::uint16_t, TShiftState>> keys;
    int start, end;
  };
  const Case cases[] = {
      {"shift+left twice selects cd", {{vk::Left, ssShift}, {vk::Left, ssShift}}, 4, 2},
      {"then left goes to the left end", {{vk::Left, ssShift}, {vk::Left, ssShift}, {vk::Left, 0}}, 2, 2},
      {"then right goes to the right end", {{vk::Left, ssShift}, {vk::Left, ssShift}, {vk::Right, 0}}, 4, 4},
      {"shift+home", {{vk::Home, ssShift}}, 4, 0},
      {"end", {{vk::End, 0}}, 6, 6},
      {"right past the end", {{vk::End, 0}, {vk::Right, 0}}, 6, 6},
  };
  for (const Case& c : cases) {
    Set("abcdef", 4);
    for (auto [key, shift] : c.keys) Host.Key(key, shift);
    EXPECT_EQ(Edit->Selection().StartPos, c.start) << c.name;
    EXPECT_EQ(Edit->Selection().EndPos, c.end) << c.name;
  }
  Set("abcdef", 4);
  Host.Key(vk::Left, ssShift);
  Host.Key(vk::Left, ssShift);
  EXPECT_EQ(Edit->SelText(), "cd");
}

TEST_F(EditBoxTest, TypingDeletingAndTheMaximumLength) {
  Set("abc", 0);
  Host.Key(vk::Back);
  EXPECT_EQ(Edit->Text(), "abc");
  EXPECT_EQ(Changes, 1);  // nothing deleted, still a change
  Set("abc", 2);
  Host.Key(vk::Back);
  EXPECT_EQ(Edit->Text(), "ac");
  EXPECT_EQ(Edit->SelStart(), 1);
  Host.Key(vk::Delete);
  EXPECT_EQ(Edit->Text(), "a");
  Host.Type(U"\u00e9z");
  EXPECT_EQ(Edit->Text(), "a\xC3\xA9z");
  EXPECT_EQ(Edit->SelStart(), 3);

  // In a full box the text is cut back to the maximum length after each character: one typed at the
  // end is lost, one typed inside pushes the last character out. Either is still a change.
  Edit->SetMaxLength(5);
  Set("abcde", 5);
  int before = Changes;
  Host.Type(U"x");
  EXPECT_EQ(Edit->Text(), "abcde");
  EXPECT_EQ(Edit->Selection().StartPos, 5);
  EXPECT_EQ(Edit->Selection().EndPos, 5);
  EXPECT_EQ(Changes, before + 1);
  Edit->SetSelStart(2);
  before = Changes;
  Host.Type(U"xy");
  EXPECT_EQ(Edit->Text(), "abxyc");
  EXPECT_EQ(Edit->SelStart(), 4);
  EXPECT_EQ(Changes, before + 2);
  // Typing over a selection in a full box replaces it.
  Edit->SetSelStart(1);
  Edit->SetSelLength(2);
  Host.Type(U"z");
  EXPECT_EQ(Edit->Text(), "azyc");
  EXPECT_EQ(Edit->SelStart(), 2);
  // Writing the text or the maximum length cuts it.
  Edit->SetText("0123456789");
  EXPECT_EQ(Edit->Text(), "01234");
  Edit->SetMaxLength(3);
  EXPECT_EQ(Edit->Text(), "012");
  EXPECT_LE(Edit->Selection().EndPos, 3);

  Edit->ReadOnly = true;
  Set("ab", 2);
  Host.Type(U"c");
  Host.Key(vk::Back);
  EXPECT_EQ(Edit->Text(), "ab");
}

TEST_F(EditBoxTest, Clipboard) {
  struct Case {
    const char* name;
    std::string text;
    int start, length;
    bool readOnly;
    int maxLength;
    char32_t key;
    std::string clipboard;
    std::string wantText, wantClipboard;
    int wantCaret;
  };
  const Case cases[] = {
      {"paste inside", "abc", 1, 0, false, 0, kCharPaste, "xyz", "axyzbc", "xyz", 4},
      {"paste at the end", "abc", 3, 0, false, 0, kCharPaste, "xyz", "abcxyz", "xyz", 6},
      {"paste over a selection", "abcd", 1, 2, false, 0, kCharPaste, "x", "axd", "x", 2},
      {"paste takes the clipboard text as it stands", "ab", 1, 0, false, 0, kCharPaste, "x\ty", "ax\tyb", "x\ty", 4},
      {"an empty clipboard still deletes the selection", "abcd", 1, 2, false, 0, kCharPaste, "", "ad", "", 1},
      // The pasted text goes in whole and the result is cut back to the maximum length from its end.
      {"paste pushes the end out of a full box", "abc", 1, 0, false, 5, kCharPaste, "xyz", "axyzb", "xyz", 4},
      {"paste runs past the end of a full box", "abc", 2, 0, false, 4, kCharPaste, "xyz", "abxy", "xyz", 4},
      {"paste at the end of a full box is lost", "abc", 3, 0, false, 3, kCharPaste, "xyz", "abc", "xyz", 3},
      {"paste into a read-only box", "abc", 1, 0, true, 0, kCharPaste, "xyz", "axyzbc", "xyz", 4},
      {"copy", "abcd", 1, 2, false, 0, kCharCopy, "old", "abcd", "bc", -1},
      {"copy without selection keeps the clipboard", "abcd", 1, 0, false, 0, kCharCopy, "old", "abcd", "old", 1},
      {"cut", "abcd", 1, 2, false, 0, kCharCut, "old", "ad", "bc", 1},
      {"cut from a read-only box", "abcd", 1, 2, true, 0, kCharCut, "old", "ad", "bc", 1},
  };
  for (const Case& c : cases) {
    Edit->ReadOnly = false;
    Edit->SetMaxLength(0);
    Set(c.text, c.start);
    Edit->SetSelLength(c.length);
    Edit->ReadOnly = c.readOnly;
    Edit->SetMaxLength(c.maxLength);
    Host.Clipboard = c.clipboard;
    const int before = Changes;
    Host.Type(std::u32string(1, c.key));
    EXPECT_EQ(Edit->Text(), c.wantText) << c.name;
    EXPECT_EQ(Changes - before, c.key == kCharCopy ? 0 : 1) << c.name;
    EXPECT_EQ(Host.Clipboard, c.wantClipboard) << c.name;
    if (c.wantCaret >= 0) {
      EXPECT_EQ(Edit->Selection().EndPos, c.wantCaret) << c.name;
    }
  }
}

TEST_F(EditBoxTest, TheCaretBlinksAndShowsAtOnceAfterAKey) {
  Set("ab", 1);
  struct Step {
    std::uint32_t at;
    bool shown;
  };
  // On for 600 ms, off for 600 ms.
  const Step steps[] = {{1000, true}, {1300, true}, {1600, false}, {1900, false}, {2200, true}};
  Now = 1000;
  ResetCaretPhase();
  for (const Step& s : steps) {
    Now = s.at;
    Canvas.Calls.clear();
    Engine->Render();
    EXPECT_EQ(Canvas.Of("line").size(), s.shown ? 1u : 0u) << s.at;
  }
  Now = 2500;
  Engine->Render();  // phase 1
  Now = 2800;
  Engine->Render();  // phase 2: off
  Host.Key(vk::Home);
  Canvas.Calls.clear();
  Engine->Render();
  EXPECT_EQ(Canvas.Of("line").size(), 1u);
}

TEST_F(EditBoxTest, APressMapsFromInsideTheBorderAndTheMargin) {
  Set("abcdef", 0);
  Engine->Render();
  const auto texts = Canvas.Of("text");
  ASSERT_EQ(texts.size(), 6u);
  ASSERT_EQ(texts[2].Text, "c");
  // The text is drawn from the box's left edge, but presses map from inside its border and margin, so
  // the character a press finds lies BorderWidth + Margin pixels left of the drawn one.
  ASSERT_EQ(Edit->BorderWidth() + Edit->Margin(), 4);
  const int c = static_cast<int>(texts[2].Rect.left) + 4;  // where "c" answers presses
  struct Case {
    int x;
    int caret;
  };
  const Case cases[] = {{c + 3, 3},    // on "c"
                        {c + 7, 3},    // exactly on its right edge
                        {c + 8, 4},    // just past it, on "d"
                        {c - 1, 2},    // drawn "c", but mapped to "b"
                        {c - 14, 0},   // on the text's left edge
                        {c - 20, 0},   // left of the text
                        {c + 76, 6}};  // right of the text
  for (const Case& k : cases) {
    Host.Press(k.x, 120);
    Host.Release(k.x, 120);
    EXPECT_EQ(Edit->Selection().StartPos, k.caret) << k.x;
    EXPECT_EQ(Edit->Selection().EndPos, k.caret) << k.x;
  }
  // Dragging selects from the pressed position.
  Host.Press(c + 3, 120);
  Host.Move(c + 17, 120, ssLeft);
  EXPECT_EQ(Edit->SelText(), "de");
}

TEST_F(EditBoxTest, ALongTextScrollsToKeepTheCaretInView) {
  Set(std::string(30, 'w'), 30);  // 210 pixels in a 120 wide box
  Engine->Render();
  EXPECT_EQ(Edit->VirtualPosition(), 120 - 210);
  const auto line = Canvas.Of("line");
  ASSERT_EQ(line.size(), 1u);
  EXPECT_EQ(line[0].Rect.left, 110 + 120);  // the caret at the right edge
  Host.Key(vk::Home);
  Engine->Render();
  EXPECT_EQ(Edit->VirtualPosition(), 0);
  // The box clips to itself, two pixels wider on the left, and puts the clip back.
  const auto clips = Canvas.Of("clip");
  ASSERT_GE(clips.size(), 2u);
  EXPECT_EQ(clips[0].Rect.left, 108);
  EXPECT_EQ(clips[0].Rect.width, 122);
  EXPECT_FALSE(Canvas.CurrentClip.has_value());
}

TEST_F(EditBoxTest, LeavingTheBoxClearsTheSelectionAndTheCursorFollowsTheMouse) {
  auto* other = NewControl<TAEditBox>(Form);
  other->SetBounds(10, 100, 120, 26);
  Set("abcdef", 2);
  Edit->SetSelLength(2);
  other->SetFocus();
  EXPECT_EQ(Edit->Selection().StartPos, 0);
  EXPECT_EQ(Edit->Selection().EndPos, 0);
  Host.Move(115, 115);
  EXPECT_EQ(Host.Shape, TCursorShape::TextBeam);
  Host.Move(115, 170);
  EXPECT_EQ(Host.Shape, TCursorShape::Hidden);
}

}  // namespace

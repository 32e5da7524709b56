/*
 * Implements the edit box declared in AEditBox.h. Text is stored as UTF-8 in the control, but
 * every position is computed on a code-point copy from Chars(). The anchor and caret in FSelection
 * are clamped by Place and SetText. Keys, typed characters and mouse presses all edit through the
 * same path: SetText, then Change, then Place. Paint measures each character alone with CharTable
 * and scrolls the text through FVirtualPosition; PositionAt then reads that value to map a press
 * to a position.
 */
#include "gui/AEditBox.h"

#include <algorithm>

#include "core/Global.h"
#include "gui/AButton.h"
#include "gui/ControlEngine.h"

namespace {
// Shared by every edit box, so all carets blink in step.
std::int32_t Phase = 0;
std::uint32_t PhaseTick = 0;

bool IsControlChar(char32_t C) { return C < 32 || C == 127; }
}  // namespace

std::int32_t CaretPhase() {
  const std::uint32_t now = CurrentTickCount();
  // If the tick counter ever reads lower than the stored tick, the base moves back to it, so the
  // subtraction below cannot underflow.
  if (now < PhaseTick) PhaseTick = now;
  if (now - PhaseTick >= 300) {
    PhaseTick = now;
    // Phases 0 and 1 show the caret, and 2 and 3 hide it: 600 ms on, then 600 ms off.
    Phase = (Phase + 1) % 4;
  }
  return Phase;
}

void ResetCaretPhase() {
  Phase = 0;
  PhaseTick = CurrentTickCount();
}

TCustomAEditBox::TCustomAEditBox() {
  // While csCreating is set, the writers below store without clamping.
  ControlState |= csCreating;
  SetBounds(0, 0, 120, 26);
  SetBorderColor(0x80FFFFFFu);
  SetBorderWidth(1);
  SetFont("tahoma10b");
  SetFontColor({0xFFFFFFFFu, 0xFFFFFFFFu});
  SetMargin(3);
  SetTabStop(true);
  SelectColor.SetFontColor(0xFFFFD040u, 0xFFFF8020u);
  ControlState &= static_cast<std::uint8_t>(~csCreating);
  ResetCaretPhase();
}

TEngineHost* TCustomAEditBox::Host() const { return AEngine() ? AEngine()->Parent() : nullptr; }

void TCustomAEditBox::SetMaxLength(std::int32_t Value) {
  if (Value == FMaxLength) return;
  FMaxLength = Value;
  const std::u32string chars = Chars();
  // A value of zero or less means no limit. A positive value below the current length cuts the
  // text, and the selection with it.
  if (Value > 0 && static_cast<std::int32_t>(chars.size()) > Value) SetText(FromChars(chars.substr(0, Value)));
}

void TCustomAEditBox::SetText(const std::string& Value) {
  std::u32string chars = ToChars(Value);
  if (FMaxLength > 0 && static_cast<std::int32_t>(chars.size()) > FMaxLength) chars.resize(FMaxLength);
  TWControl::SetText(FromChars(chars));
  const auto length = static_cast<std::int32_t>(chars.size());
  // Both ends are clamped: with text "abcdef", caret 6 and a new text "abc", the caret moves to 3.
  FSelection.StartPos = std::min(FSelection.StartPos, length);
  FSelection.EndPos = std::min(FSelection.EndPos, length);
}

// The anchor may lie after the caret. StartPos 5 and EndPos 2 give SelStart 2 and SelLength 3.
std::int32_t TCustomAEditBox::SelStart() const { return std::min(FSelection.StartPos, FSelection.EndPos); }
std::int32_t TCustomAEditBox::SelLength() const { return std::abs(FSelection.EndPos - FSelection.StartPos); }

std::string TCustomAEditBox::SelText() const {
  const std::u32string chars = Chars();
  // Clamping the start keeps substr from throwing when the selection lies past the text.
  return FromChars(chars.substr(std::min<std::size_t>(SelStart(), chars.size()), SelLength()));
}

void TCustomAEditBox::Place(std::int32_t Start, std::int32_t End) {
  const auto length = static_cast<std::int32_t>(Chars().size());
  FSelection.StartPos = std::clamp(Start, 0, length);
  FSelection.EndPos = std::clamp(End, 0, length);
}

void TCustomAEditBox::SetSelStart(std::int32_t Value) {
  // Out-of-range values are ignored rather than clamped, and the selection collapses at Value.
  if (Value >= 0 && Value <= static_cast<std::int32_t>(Chars().size())) Place(Value, Value);
}

// Counts from the anchor, so a negative Value selects backwards; the end is clamped by Place.
void TCustomAEditBox::SetSelLength(std::int32_t Value) { Place(FSelection.StartPos, FSelection.StartPos + Value); }

void TCustomAEditBox::SetSelText(const std::string& Value) {
  std::u32string chars = Chars();
  const std::int32_t start = SelStart();
  const std::u32string insert = ToChars(Value);
  chars.replace(start, SelLength(), insert);
  SetText(FromChars(chars));
  Change();
  // Change fires before Place, so OnChange sees the selection as SetText left it. Afterwards the
  // inserted text stays selected.
  Place(start, start + static_cast<std::int32_t>(insert.size()));
}

void TCustomAEditBox::Change() {
  if (OnChange) OnChange(this);
}

void TCustomAEditBox::Clear() {
  SetText("");
  Change();
}

// Collapses both ends to 0, which also moves the caret to the start.
void TCustomAEditBox::ClearSelection() { FSelection = {}; }

void TCustomAEditBox::SelectAll() {
  if (Enabled()) Place(0, static_cast<std::int32_t>(Chars().size()));
}

void TCustomAEditBox::CopyToClipboard() {
  // Nothing selected leaves the clipboard as it was.
  if (SelLength() == 0) return;
  if (TEngineHost* host = Host()) host->SetClipboardText(SelText());
}

std::int32_t TCustomAEditBox::ReplaceSelection(const std::u32string& Insert) {
  std::u32string chars = Chars();
  const std::int32_t start = SelStart();
  chars.replace(start, SelLength(), Insert);
  // The text writer cuts a text longer than the maximum length from its end: in a full box what is
  // inserted pushes the last characters out, and what lands past the end is lost.
  SetText(FromChars(chars));
  return start + static_cast<std::int32_t>(Insert.size());
}

// Cutting and pasting edit the text also in a read-only box: it blocks typing, Backspace and Delete only.
void TCustomAEditBox::CutToClipboard() {
  CopyToClipboard();
  // With nothing selected, nothing is removed, but Change still fires.
  const std::int32_t caret = ReplaceSelection({});
  Change();
  Place(caret, caret);
}

void TCustomAEditBox::PasteFromClipboard() {
  TEngineHost* host = Host();
  // Without a host the selection is replaced by nothing, so it is deleted.
  const std::int32_t caret = ReplaceSelection(host ? ToChars(host->ClipboardText()) : std::u32string());
  Change();
  Place(caret, caret);
}

TAChars TCustomAEditBox::CharTable() const {
  TAChars table;
  TGuiCanvas* canvas = Canvas();
  for (char32_t c : Chars()) {
    const std::int32_t width = canvas ? RoundEven(canvas->TextWidth(FromChars(std::u32string(1, c)))) : 0;
    table.push_back({c, width});
  }
  // The zero entry stands for the position after the last character, so loops over the table also
  // reach position length.
  table.push_back({0, 0});
  return table;
}

void TCustomAEditBox::DoEnter() {
  // The caret shows at once on entering.
  ResetCaretPhase();
  if (AutoSelect) SelectAll();
  TWControl::DoEnter();
}

void TCustomAEditBox::DoExit() {
  ClearSelection();
  TWControl::DoExit();
}

void TCustomAEditBox::KeyDown(std::uint16_t& Key, TShiftState Shift) {
  const auto length = static_cast<std::int32_t>(Chars().size());
  const std::int32_t lo = SelStart(), hi = lo + SelLength();
  const bool selected = SelLength() > 0;
  // Shift alone, with ssDouble ignored, moves only the caret end; the anchor stays and the
  // selection grows or shrinks.
  if ((Shift & ~ssDouble) == ssShift) {
    std::int32_t& caret = FSelection.EndPos;
    if (Key == vk::Right && caret < length) ++caret;
    if (Key == vk::Left && caret > 0) --caret;
    if (Key == vk::Home) caret = 0;
    if (Key == vk::End) caret = length;
  } else if (Key == vk::Left) {
    // Without Shift, an arrow collapses a selection to its left or right edge, or else moves the
    // caret one step.
    if (selected) {
      Place(lo, lo);
    } else if (FSelection.StartPos > 0) {
      Place(FSelection.StartPos - 1, FSelection.StartPos - 1);
    }
  } else if (Key == vk::Right) {
    if (selected) {
      Place(hi, hi);
    } else if (FSelection.EndPos < length) {
      Place(FSelection.EndPos + 1, FSelection.EndPos + 1);
    }
  } else if ((Key == vk::Back || Key == vk::Delete) && !ReadOnly) {
    std::u32string chars = Chars();
    std::int32_t caret = FSelection.EndPos;
    if (selected) {
      chars.erase(lo, hi - lo);
      caret = lo;
    } else if (Key == vk::Back) {
      // Text "abc" with caret 2 becomes "ac" with caret 1. At position 0 nothing is erased.
      if (caret > 0) chars.erase(static_cast<std::size_t>(caret - 1), 1);
      caret = std::max(0, caret - 1);
    } else if (caret < length) {
      chars.erase(static_cast<std::size_t>(caret), 1);
    }
    SetText(FromChars(chars));
    Change();
    Place(caret, caret);
  } else if (Key == vk::Home) {
    Place(0, 0);
  } else if (Key == vk::End) {
    Place(length, length);
  }
  // Any key restarts the blink in a shown phase.
  Phase = 0;
  TWControl::KeyDown(Key, Shift);
}

void TCustomAEditBox::KeyPress(char32_t& Key) {
  if (!IsControlChar(Key) && !ReadOnly) {
    // With MaxLength 3, text "abc" and caret 1, typing x gives "axbc", which is cut to "axb", with
    // the caret at 2.
    const std::int32_t caret = ReplaceSelection(std::u32string(1, Key));
    Change();
    Place(caret, caret);
  } else if (Key == kCharCopy) {
    CopyToClipboard();
  } else if (Key == kCharPaste) {
    PasteFromClipboard();
  } else if (Key == kCharCut) {
    CutToClipboard();
  }
  TWControl::KeyPress(Key);
}

void TCustomAEditBox::MouseEnter() {
  if (TEngineHost* host = Host()) host->SetCursorShape(TCursorShape::TextBeam);
  TWControl::MouseEnter();
}

void TCustomAEditBox::MouseLeave() {
  if (TEngineHost* host = Host()) host->SetCursorShape(TCursorShape::Hidden);
  TWControl::MouseLeave();
}

std::int32_t TCustomAEditBox::PositionAt(int X) const {
  const TAChars table = CharTable();
  const auto length = static_cast<std::int32_t>(table.size()) - 1;
  // The text's left edge inside the border and the margin; the drawing starts at ClientLeft itself, so a
  // press maps BorderWidth + Margin pixels right of the drawn characters.
  std::int32_t x = ClientLeft() + BorderWidth() + Margin() + FVirtualPosition;
  // The sentinel entry has width 0 and never hits. With widths 6 and 8 and x starting at 10: X 12
  // gives 1, X 20 gives 2, X 30 gives 2 from the end test, and X 5 gives 0.
  for (std::int32_t i = 0; i <= length; ++i) {
    const std::int32_t w = table[static_cast<std::size_t>(i)].Width;
    if (x < X && X <= x + w) return i < length ? i + 1 : 0;
    x += w;
    if (i == length && X >= x) return length;
  }
  return 0;
}

void TCustomAEditBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const std::int32_t at = PositionAt(X);
  // A press collapses the selection to the pressed position and sets the anchor for a drag.
  Place(at, at);
  TWControl::MouseDown(Button, Shift, X, Y);
}

void TCustomAEditBox::MouseMove(TShiftState Shift, int X, int Y) {
  // Only a drag with the left button moves the caret end, so the text between the press and the
  // pointer is selected.
  if ((Shift & ~ssDouble) == ssLeft) Place(FSelection.StartPos, PositionAt(X));
  TWControl::MouseMove(Shift, X, Y);
}

void TCustomAEditBox::Paint() {
  TGuiCanvas* canvas = Canvas();
  if (!canvas) return;
  SetGuiTextFont(*canvas);
  const std::optional<gfx::RectF> saved = canvas->Clip();
  canvas->ResetState();
  const float left = static_cast<float>(ClientLeft()), top = static_cast<float>(ClientTop());
  // The clip reaches 2 px left of the box, so a caret at the left edge stays visible.
  canvas->SetClip(gfx::RectF{left - 2, top, static_cast<float>(Width() + 2), static_cast<float>(Height())});
  const TAChars table = CharTable();
  std::int32_t before = 0;
  for (std::int32_t i = 0; i < FSelection.EndPos && i < static_cast<std::int32_t>(table.size()); ++i)
    before += table[static_cast<std::size_t>(i)].Width;
  // When the text before the caret is wider than the box, the text shifts left so the caret sits
  // at the right edge. For example, 150 px in a 120 px box gives -30.
  FVirtualPosition = before > Width() ? Width() - before : 0;
  // The text line sits Height - 20 px below the top, which is 6 px in the default 26 px box. The
  // caret is drawn 15 px tall from there.
  const float line = top + static_cast<float>(Height() - 20);
  float x = left + static_cast<float>(FVirtualPosition);
  const bool caretShown = CaretPhase() < 2 && AEngine() && AEngine()->ActiveControl() == this;
  const TColorPair colors = FontColor();
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i].Char != 0)
      canvas->DrawText(FromChars(std::u32string(1, table[i].Char)), x, line,
                       gfx::ColorPair{colors.First, colors.Second}, 1.0f);
    if (caretShown && static_cast<std::int32_t>(i) == FSelection.EndPos)
      canvas->Line({x, line}, {x, line + 15}, TicColor.First, TicColor.Second);
    x += static_cast<float>(table[i].Width);
  }
  // The clip saved before painting is restored, so siblings painted after this box are clipped as
  // before.
  canvas->SetClip(saved);
}

#pragma once
// A single-line text box: typed characters, a blinking caret, a selection (Shift with the arrow
// keys, or dragging), the host's text clipboard and a maximum length. Positions count characters
// (code points) and lie between them, from 0 to the text length.
#include <cstdint>
#include <vector>

#include "gui/AControls.h"

struct TSelection {
  std::int32_t StartPos = 0;  // the anchor
  std::int32_t EndPos = 0;    // the caret, the moving end
};

// One entry of the width table: a character and its width alone in the current font, rounded.
struct TAChar {
  char32_t Char = 0;
  std::int32_t Width = 0;
};
using TAChars = std::vector<TAChar>;

// The caret phase shared by every edit box (0 to 3, advancing every 300 ms; the caret shows in
// phases 0 and 1). Reading it advances it by the clock.
std::int32_t CaretPhase();
void ResetCaretPhase();

class TCustomAEditBox : public TWControl {
public:
  TCustomAEditBox();
  const char* KindName() const override { return "EditBox"; }

  bool ReadOnly = false;
  bool AutoSelect = false;
  TANotifyEvent OnChange;
  TColorPair TicColor{0xFF000000u, 0xFF000000u};
  TFontColor SelectColor;
  TFontColor SelectFontColor;

  std::int32_t MaxLength() const { return FMaxLength; }
  virtual void SetMaxLength(std::int32_t Value);
  // Stores at most MaxLength characters; the selection is kept within the new length.
  void SetText(const std::string& Value) override;

  const TSelection& Selection() const { return FSelection; }
  std::int32_t SelStart() const;
  std::int32_t SelLength() const;
  std::string SelText() const;
  virtual void SetSelStart(std::int32_t Value);
  virtual void SetSelLength(std::int32_t Value);
  virtual void SetSelText(const std::string& Value);
  std::int32_t VirtualPosition() const { return FVirtualPosition; }

  virtual void Change();
  virtual void Clear();
  void ClearSelection();
  void SelectAll();
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();

  // The width table of the current text in the shared font (empty widths without a canvas).
  TAChars CharTable() const;

  void DoEnter() override;
  void DoExit() override;
  void KeyDown(std::uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char32_t& Key) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void Paint() override;

private:
  std::u32string Chars() const { return ToChars(Text()); }
  void Place(std::int32_t Start, std::int32_t End);
  // The character position under X, measured from where the text is drawn.
  std::int32_t PositionAt(int X) const;
  // Replaces the selection by Insert through the text writer; returns the position just after the
  // inserted text, which may lie past the end of a text cut back to MaxLength.
  std::int32_t ReplaceSelection(const std::u32string& Insert);
  TEngineHost* Host() const;

  std::int32_t FMaxLength = 0;
  TSelection FSelection;
  std::int32_t FVirtualPosition = 0;
};

class TAEditBox : public TCustomAEditBox {};

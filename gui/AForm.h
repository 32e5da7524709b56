#pragma once
// In-game windows: containers directly under the engine's root that draw one skin image as their
// background, can be dragged with the left button and can be shown modally. Every new window becomes
// the current window (CurrentUIForm), on which the builders put new controls.
#include <string>

#include "gui/AControls.h"

// The name of the window created last.
extern std::string CurrentUIForm;

class TCustomAForm : public TWControl {
public:
  TCustomAForm();
  const char* KindName() const override { return "Form"; }

  void Show(bool Modal = false);
  void Close();
  bool IsModal() const { return FModal; }

  bool CanMove() const { return FCanMove; }
  void SetCanMove(bool Value) { FCanMove = Value; }
  bool IsMoving() const { return FIsMoving; }
  void SetIsMoving(bool Value) { FIsMoving = Value; }
  bool ParagraphLine() const { return FPLine; }
  void SetParagraphLine(bool Value) { FPLine = Value; }
  gfx::Color ShadowColor() const { return FShadowColor; }
  void SetShadowColor(gfx::Color Value) { FShadowColor = Value; }
  std::uint16_t ShadowWidth() const { return FShadowWidth; }
  void SetShadowWidth(std::uint16_t Value) { FShadowWidth = Value; }
  bool ShowShadow() const { return FShowShadow; }
  void SetShowShadow(bool Value) { FShowShadow = Value; }

  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  // The skin image at the window's absolute position, then the children.
  void Paint() override;

protected:
  void Created() override;

private:
  bool FCanMove = true;
  bool FIsMoving = false;
  bool FModal = false;
  bool FPLine = false;
  gfx::Color FShadowColor = 0x40000000u;
  std::uint16_t FShadowWidth = 3;
  bool FShowShadow = true;
};

class TAForm : public TCustomAForm {};

// Drag handles (images, labels, progress bars) move their window while dragged with the left
// button when their window is a movable TAForm. Grab is the handle kind's own grab offset.
void HandleDragDown(TAControl& Handle, TMouseButton Button, int X, int Y, TPointI& Grab);
void HandleDragMove(TAControl& Handle, int X, int Y, const TPointI& Grab);
void HandleDragUp(TAControl& Handle, TMouseButton Button);

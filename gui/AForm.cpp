/*
 * Implements a window that shows, closes and can be dragged by its own presses or by helpers that
 * children call. A left press records the grab offset, and each move places the window at the
 * pointer minus that offset until the left button is released. Paint draws the skin image at the
 * window's absolute position before the children.
 */
#include "gui/AForm.h"

#include "gui/ControlEngine.h"

// The name of the form whose creation finished last.
std::string CurrentUIForm;

namespace {
// The grab offset of the window being dragged.
TPointI FormGrab;
}  // namespace

TCustomAForm::TCustomAForm() {
  ControlState |= csCreating;
  SetBounds(0, 0, 320, 240);
  SetBorderWidth(1);
  SetFont("tahoma10b");
  SetFontColor({0xFFFFFFFFu, 0xFFFFFFFFu});
  SetMargin(3);
  ControlState &= static_cast<std::uint8_t>(~csCreating);
}

void TCustomAForm::Created() { CurrentUIForm = Name(); }

void TCustomAForm::Show(bool Modal) {
  FModal = Modal;
  SetVisible(true);
  BringToFront();
  // The form is shown and raised before it takes focus, and only then is its first control
  // selected.
  SetFocus();
  SelectFirst();
}

void TCustomAForm::Close() {
  FModal = false;
  SetVisible(false);
}

void TCustomAForm::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == TMouseButton::mbLeft && FCanMove) {
    // With Left 100 and a press at X 130, the grab is 30. A move to X 200 then sets Left to 170.
    FormGrab = {X - Left(), Y - Top()};
    FIsMoving = true;
  }
  TWControl::MouseDown(Button, Shift, X, Y);
}

void TCustomAForm::MouseMove(TShiftState Shift, int X, int Y) {
  if (FIsMoving) {
    SetLeft(X - FormGrab.X);
    SetTop(Y - FormGrab.Y);
  }
  TWControl::MouseMove(Shift, X, Y);
}

void TCustomAForm::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == TMouseButton::mbLeft && FIsMoving) FIsMoving = false;
  TWControl::MouseUp(Button, Shift, X, Y);
}

void TCustomAForm::Paint() {
  TGuiCanvas* canvas = Canvas();
  if (canvas && ImageEntry())
    if (const TTexture texture = AImage())
      canvas->Draw(texture, static_cast<float>(ClientLeft()), static_cast<float>(ClientTop()), gfx::kBlendNormal);
  PaintChildren();
}

void HandleDragDown(TAControl& Handle, TMouseButton Button, int X, int Y, TPointI& Grab) {
  // Drags the top-level window holding Handle, and only when that window is a TAForm that can
  // move. The caller keeps Grab between calls.
  auto* window = dynamic_cast<TAForm*>(Handle.Handle());
  if (Button != TMouseButton::mbLeft || !window || !window->CanMove()) return;
  Grab = {X - window->Left(), Y - window->Top()};
  window->SetIsMoving(true);
}

void HandleDragMove(TAControl& Handle, int X, int Y, const TPointI& Grab) {
  auto* window = dynamic_cast<TAForm*>(Handle.Handle());
  if (!window || !window->CanMove() || !window->IsMoving()) return;
  window->SetLeft(X - Grab.X);
  window->SetTop(Y - Grab.Y);
}

void HandleDragUp(TAControl& Handle, TMouseButton Button) {
  auto* window = dynamic_cast<TAForm*>(Handle.Handle());
  if (Button == TMouseButton::mbLeft && window && window->CanMove()) window->SetIsMoving(false);
}

/*
 * Routes the host's input to the GUI controls. The engine replaces the host's event handlers with
 * its own and keeps the previous ones in FOwner. Each of its handlers first calls the saved one,
 * passing mouse button and move events with the pointer scaled to the display size. Then, while
 * the engine is active, it picks a target and calls it. Three pointers carry state between events:
 * FPrevControl, the control last targeted by a press, move or release; FPressedControl, the
 * control that took the last left press, until its release; and FActiveControl, which decides
 * where keys go and whether a modal window restricts the pointer. TControlEngine adds lookups of
 * windows and their controls by name.
 */
#include "gui/ControlEngine.h"

#include <utility>

#include "core/Global.h"

#include "gui/AButton.h"
#include "gui/ACheckBox.h"
#include "gui/AEditBox.h"
#include "gui/AForm.h"
#include "gui/AListBox.h"

TCustomEngine::TCustomEngine(TEngineHost* AOwner, gfx::Device* ADevice, TGuiCanvas* ACanvas)
    : FDevice(ADevice), FCanvas(ACanvas) {
  // The host is hooked before the root exists. The root is a plain windowed control that parents
  // every window; it covers a wide area around the display and has no border.
  SetParent(AOwner);
  FRoot = std::make_unique<TWControl>();
  FRoot->ControlState |= csCreating;
  FRoot->SetAEngine(this);
  FRoot->SetBounds(-1000, -1000, 3000, 3000);
  FRoot->SetBorderWidth(0);
  FRoot->ControlState &= static_cast<std::uint8_t>(~csCreating);
  FDesign = false;
  FActive = true;
  FLoading = false;
}

TCustomEngine::~TCustomEngine() {
  // The host gets its own handlers back before anything is freed, because the engine's handlers
  // capture this.
  UnhookParentEvents();
  FParent = nullptr;
  FActiveControl = nullptr;
  FPrevControl = nullptr;
  FPressedControl = nullptr;
  FRoot.reset();
}

void TCustomEngine::Render() {
  // Nothing is drawn while loading.
  if (!FLoading && FRoot) FRoot->Paint();
}

// The tracked pointers are cleared first because they point at controls about to be freed.
// Children are then freed from the last one backwards.
void TCustomEngine::Clear() {
  FActiveControl = nullptr;
  FPrevControl = nullptr;
  FPressedControl = nullptr;
  while (FRoot->ControlCount() > 0) FRoot->FreeComponent(FRoot->Controls(FRoot->ControlCount() - 1));
}

void TCustomEngine::SetParent(TEngineHost* Value) {
  if (Value == FParent) return;
  // Changing host gives the old host its own handlers back before taking over the new host's.
  UnhookParentEvents();
  FParent = Value;
  HookParentEvents();
}

void TCustomEngine::HookParentEvents() {
  if (!FParent) return;
  THostEvents& e = FParent->Events;
  // The host's current handlers are kept in FOwner. Each replacement calls its Parent method,
  // which calls the kept handler first.
  FOwner = e;
  e.OnMouseDown = [this](TMouseButton B, TShiftState S, int X, int Y) { ParentMouseDown(B, S, X, Y); };
  e.OnMouseUp = [this](TMouseButton B, TShiftState S, int X, int Y) { ParentMouseUp(B, S, X, Y); };
  e.OnMouseMove = [this](TShiftState S, int X, int Y) { ParentMouseMove(S, X, Y); };
  e.OnMouseEnter = [this] { ParentMouseEnter(); };
  e.OnMouseLeave = [this] { ParentMouseLeave(); };
  e.OnMouseWheel = [this](TShiftState S, int D, TPointI P, bool& H) { ParentMouseWheel(S, D, P, H); };
  e.OnMouseWheelDown = [this](TShiftState S, TPointI P, bool& H) { ParentMouseWheelDown(S, P, H); };
  e.OnMouseWheelUp = [this](TShiftState S, TPointI P, bool& H) { ParentMouseWheelUp(S, P, H); };
  e.OnKeyDown = [this](std::uint16_t& K, TShiftState S) { ParentKeyDown(K, S); };
  e.OnKeyUp = [this](std::uint16_t& K, TShiftState S) { ParentKeyUp(K, S); };
  e.OnKeyPress = [this](char32_t& K) { ParentKeyPress(K); };
  e.OnClick = [this] { ParentClick(); };
  e.OnDblClick = [this] { ParentDblClick(); };
}

void TCustomEngine::UnhookParentEvents() {
  if (!FParent) return;
  FParent->Events = FOwner;
  FOwner = {};
}

TPointI TCustomEngine::ScaleToDisplay(int X, int Y) const {
  // Maps host client pixels to DisplaySize, truncating. With a client 800 wide and DisplaySize.X
  // 1024, X 400 becomes 512. A client size of zero, or one equal to the display size, leaves the
  // coordinate as it is.
  if (!FParent) return {X, Y};
  const int cw = FParent->ClientWidth(), ch = FParent->ClientHeight();
  if (cw != 0 && cw != DisplaySize.X) X = static_cast<int>(static_cast<double>(DisplaySize.X) / cw * X);
  if (ch != 0 && ch != DisplaySize.Y) Y = static_cast<int>(static_cast<double>(DisplaySize.Y) / ch * Y);
  return {X, Y};
}

TAControl* TCustomEngine::ControlUnderMouse(int X, int Y) const {
  return FRoot->ControlAtPos({X, Y}, true, true, true);
}

bool TCustomEngine::Reachable(const TAControl* Control) { return Control && Control->Enabled() && Control->Visible(); }

bool TCustomEngine::PassesModalFilter(TAControl* Target) const {
  // Decides whether a modal window lets Target receive the pointer. The window is the one
  // FActiveControl's Handle() points at. When that window is a modal TAForm, only the window
  // itself and controls inside it pass, and a null Target is refused. With no active control or no
  // modal window, every target passes, null included.
  if (!FActiveControl) return true;
  auto* window = dynamic_cast<TAForm*>(FActiveControl->Handle());
  if (!window || !window->IsModal()) return true;
  // Inside the modal window by identity (names repeat across windows).
  return Target == window || (Target && Target->IsInside(window));
}

void TCustomEngine::ParentMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const TPointI p = ScaleToDisplay(X, Y);
  if (FOwner.OnMouseDown) FOwner.OnMouseDown(Button, Shift, p.X, p.Y);
  if (!FActive) return;
  TAControl* target = ControlUnderMouse(p.X, p.Y);
  // A left press forgets the previously pressed control even when this press is then refused or
  // lands on nothing.
  if (Button == TMouseButton::mbLeft) FPressedControl = nullptr;
  if (!PassesModalFilter(target) || !target) return;
  if (Button == TMouseButton::mbLeft) FPressedControl = target;
  // A disabled target is still recorded as pressed and as FPrevControl, but it gets no MouseDown.
  if (target->Enabled()) target->MouseDown(Button, Shift, p.X, p.Y);
  FPrevControl = target;
}

void TCustomEngine::ParentMouseMove(TShiftState Shift, int X, int Y) {
  const TPointI p = ScaleToDisplay(X, Y);
  if (FOwner.OnMouseMove) FOwner.OnMouseMove(Shift, p.X, p.Y);
  if (!FActive) return;
  // With the left button alone held, the moves go to the control that took the press.
  TAControl* captured = FPressedControl ? FPressedControl : FPrevControl;
  TAControl* target = Shift == ssLeft ? captured : ControlUnderMouse(p.X, p.Y);
  // A target refused by a modal window stops the move before any leave or enter is sent.
  if (!PassesModalFilter(target)) return;
  if (target != FPrevControl) {
    if (Reachable(FPrevControl)) {
      // Moving onto a direct child of a container does not make the container leave.
      const bool ontoChild = dynamic_cast<TWControl*>(FPrevControl) && target && target->Parent() == FPrevControl;
      if (!ontoChild) FPrevControl->MouseLeave();
    }
    if (target && target->Enabled() && target->Visible()) target->MouseEnter();
    // FPrevControl becomes the new target, which is null when nothing is under the pointer.
    FPrevControl = target;
  }
  if (target && target->Enabled() && target->Visible()) target->MouseMove(Shift, p.X, p.Y);
}

void TCustomEngine::ParentMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const TPointI p = ScaleToDisplay(X, Y);
  if (FOwner.OnMouseUp) FOwner.OnMouseUp(Button, Shift, p.X, p.Y);
  if (!FActive) return;
  TAControl* target = nullptr;
  // The control the left press went to. Moves with Shift or a second button held, and a second
  // button's press, hit-test and change PreviousControl; the release of the left button still goes
  // to the pressed control, so that a drag it started ends.
  TAControl* pressed = FPrevControl;
  if (Button == TMouseButton::mbLeft) {
    if (FPressedControl) pressed = std::exchange(FPressedControl, nullptr);
    target = pressed;
    // A left press that began on a drop panel is released on the drop panel under the pointer if
    // there is one, and otherwise back on the source panel. The source's drag item is cleared when
    // the release went to another control.
    if (dynamic_cast<TADropPanel*>(pressed)) {
      target = ControlUnderMouse(p.X, p.Y);
      if (!dynamic_cast<TADropPanel*>(target)) target = pressed;
    }
  } else {
    // Other buttons release on whatever is under the pointer.
    target = ControlUnderMouse(p.X, p.Y);
  }
  // Without a target, FPrevControl keeps its value.
  if (!target) return;
  if (target->Enabled() && target->Visible()) target->MouseUp(Button, Shift, p.X, p.Y);
  if (target != pressed)
    if (auto* panel = dynamic_cast<TADropPanel*>(pressed)) panel->SetDragItem(false);
  FPrevControl = target;
}

void TCustomEngine::ParentClick() {
  if (FOwner.OnClick) FOwner.OnClick();
  // The click of a left press belongs to the control that was pressed.
  TAControl* target = FPressedControl ? FPressedControl : FPrevControl;
  if (FActive && Reachable(target)) target->Click();
}

void TCustomEngine::ParentDblClick() {
  if (FOwner.OnDblClick) FOwner.OnDblClick();
  if (FActive && Reachable(FPrevControl)) FPrevControl->DblClick();
}

void TCustomEngine::ParentMouseEnter() {
  if (FOwner.OnMouseEnter) FOwner.OnMouseEnter();
  if (!FActive) return;
  FRoot->MouseEnter();
  if (Reachable(FPrevControl)) FPrevControl->MouseEnter();
}

void TCustomEngine::ParentMouseLeave() {
  if (FOwner.OnMouseLeave) FOwner.OnMouseLeave();
  if (!FActive) return;
  FRoot->MouseLeave();
  if (Reachable(FPrevControl)) FPrevControl->MouseLeave();
}

void TCustomEngine::ParentMouseWheel(TShiftState Shift, int WheelDelta, TPointI MousePos, bool& Handled) {
  if (FOwner.OnMouseWheel) FOwner.OnMouseWheel(Shift, WheelDelta, MousePos, Handled);
  if (!FActive || !Reachable(FPrevControl)) return;
  // Handled stays as the host's handler left it, so the host goes on to raise its wheel-down or wheel-up
  // event for each full notch and the control receives that too.
  FPrevControl->MouseWheel(Shift, WheelDelta, MousePos);
}

void TCustomEngine::ParentMouseWheelDown(TShiftState Shift, TPointI MousePos, bool& Handled) {
  if (FOwner.OnMouseWheelDown) FOwner.OnMouseWheelDown(Shift, MousePos, Handled);
  if (FActive && Reachable(FPrevControl)) FPrevControl->MouseWheelDown(Shift, MousePos);
}

void TCustomEngine::ParentMouseWheelUp(TShiftState Shift, TPointI MousePos, bool& Handled) {
  if (FOwner.OnMouseWheelUp) FOwner.OnMouseWheelUp(Shift, MousePos, Handled);
  if (FActive && Reachable(FPrevControl)) FPrevControl->MouseWheelUp(Shift, MousePos);
}

// With no active control, keys go to the root's last windowed child, or to the root when it has
// none. An active control that is disabled or not showing receives nothing.
TWControl* TCustomEngine::KeyTarget() const {
  if (!FActiveControl) return FRoot->WControls().empty() ? FRoot.get() : FRoot->WControls().back();
  if (FActiveControl->Enabled() && FActiveControl->IsShowing()) return FActiveControl;
  return nullptr;
}

void TCustomEngine::ParentKeyDown(std::uint16_t& Key, TShiftState Shift) {
  if (FOwner.OnKeyDown) FOwner.OnKeyDown(Key, Shift);
  if (!FActive) return;
  if (TWControl* target = KeyTarget()) target->KeyDown(Key, Shift);
}

void TCustomEngine::ParentKeyUp(std::uint16_t& Key, TShiftState Shift) {
  if (FOwner.OnKeyUp) FOwner.OnKeyUp(Key, Shift);
  if (!FActive) return;
  if (TWControl* target = KeyTarget()) target->KeyUp(Key, Shift);
}

void TCustomEngine::ParentKeyPress(char32_t& Key) {
  if (FOwner.OnKeyPress) FOwner.OnKeyPress(Key);
  if (!FActive) return;
  if (TWControl* target = KeyTarget()) target->KeyPress(Key);
}

// --- TControlEngine ----------------------------------------------------------------------------

TAForm* TControlEngine::AForm(std::string_view Name) const {
  // Looks Name up among the root's children with FindChildControl's second argument false. The
  // cast gives null when nothing is found or the control found is not a TAForm.
  return dynamic_cast<TAForm*>(Root()->FindChildControl(Name, false));
}

TAControl* TControlEngine::FindInForm(std::string_view Parent, std::string_view Name) const {
  // Finds the window by name the same way, then searches it for Name with the flag true. A window
  // that is not a TAForm gives null.
  TAControl* window = Root()->FindChildControl(Parent, false);
  auto* form = dynamic_cast<TAForm*>(window);
  return form ? form->FindChildControl(Name, true) : nullptr;
}

// Each typed accessor returns null when the control is missing or of another type.
TAButton* TControlEngine::AButton(std::string_view P, std::string_view N) const {
  return dynamic_cast<TAButton*>(FindInForm(P, N));
}
TACheckBox* TControlEngine::ACheckBox(std::string_view P, std::string_view N) const {
  return dynamic_cast<TACheckBox*>(FindInForm(P, N));
}
TADropPanel* TControlEngine::ADropPanel(std::string_view P, std::string_view N) const {
  return dynamic_cast<TADropPanel*>(FindInForm(P, N));
}
TAEditBox* TControlEngine::AEdit(std::string_view P, std::string_view N) const {
  return dynamic_cast<TAEditBox*>(FindInForm(P, N));
}
TAImage* TControlEngine::AImage(std::string_view P, std::string_view N) const {
  return dynamic_cast<TAImage*>(FindInForm(P, N));
}
TALabel* TControlEngine::ALabel(std::string_view P, std::string_view N) const {
  return dynamic_cast<TALabel*>(FindInForm(P, N));
}
TAListBox* TControlEngine::AListBox(std::string_view P, std::string_view N) const {
  return dynamic_cast<TAListBox*>(FindInForm(P, N));
}
TAProgressBar* TControlEngine::AProgressBar(std::string_view P, std::string_view N) const {
  return dynamic_cast<TAProgressBar*>(FindInForm(P, N));
}
TASlider* TControlEngine::ASlider(std::string_view P, std::string_view N) const {
  return dynamic_cast<TASlider*>(FindInForm(P, N));
}

#pragma once
// The control engine: owns the root container of every in-game window, takes over the input events
// of a host window, turns mouse positions into logical display coordinates, delivers each event to
// the right control and paints the control tree once per frame.
//
// The root lies at (-1000, -1000) and is 3000 x 3000, so a window's stored Left and Top are its
// display position plus 1000.
#include <memory>
#include <string_view>

#include "core/XqUtils.h"
#include "gui/AControls.h"

namespace gfx {
class Device;
}

class TCustomEngine {
public:
  // Hooks AOwner (none: no host yet) and makes an empty root.
  TCustomEngine(TEngineHost* AOwner, gfx::Device* ADevice, TGuiCanvas* ACanvas);
  virtual ~TCustomEngine();
  TCustomEngine(const TCustomEngine&) = delete;
  TCustomEngine& operator=(const TCustomEngine&) = delete;

  // Paints the control tree unless Loading.
  void Render();
  // Forgets the focused and the previous control, then frees every window, the last one first.
  void Clear();

  TWControl* Root() const { return FRoot.get(); }
  TWControl* ActiveControl() const { return FActiveControl; }
  void SetActiveControl(TWControl* Value) {
    if (Value != FActiveControl) FActiveControl = Value;
  }
  TAControl* PreviousControl() const { return FPrevControl; }
  // The control that took the left-button press now held, or none: it gets the click and the
  // release of that press, wherever the mouse went in between.
  TAControl* PressedControl() const { return FPressedControl; }
  bool Active() const { return FActive; }
  void SetActive(bool Value) { FActive = Value; }
  bool Loading() const { return FLoading; }
  void SetLoading(bool Value) { FLoading = Value; }
  bool DesignMode() const { return FDesign; }
  void SetDesignMode(bool Value) { FDesign = Value; }
  gfx::Device* Device() const { return FDevice; }
  void SetDevice(gfx::Device* Value) { FDevice = Value; }
  TGuiCanvas* Canvas() const { return FCanvas; }
  void SetCanvas(TGuiCanvas* Value) { FCanvas = Value; }
  const TTextureDict* ImageLib() const { return FImageLib; }
  void SetImageLib(const TTextureDict* Value) { FImageLib = Value; }
  // The host window. Writing another host gives the current one its own handlers back and hooks the
  // new one.
  TEngineHost* Parent() const { return FParent; }
  void SetParent(TEngineHost* Value);

  // Mouse positions of the host's client area in logical display coordinates (a zero client size
  // leaves the coordinate as it is).
  TPointI ScaleToDisplay(int X, int Y) const;
  // The receiver of keys: the focused control, or with none the top window (or the root); none
  // when the focused control is disabled or not showing.
  TWControl* KeyTarget() const;

private:
  void HookParentEvents();
  void UnhookParentEvents();
  TAControl* ControlUnderMouse(int X, int Y) const;
  // False when a modal window holds the focus and Target lies outside it.
  bool PassesModalFilter(TAControl* Target) const;
  // Not none, enabled and its own Visible flag set.
  static bool Reachable(const TAControl* Control);

  void ParentMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  void ParentMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  void ParentMouseMove(TShiftState Shift, int X, int Y);
  void ParentMouseEnter();
  void ParentMouseLeave();
  void ParentMouseWheel(TShiftState Shift, int WheelDelta, TPointI MousePos, bool& Handled);
  void ParentMouseWheelDown(TShiftState Shift, TPointI MousePos, bool& Handled);
  void ParentMouseWheelUp(TShiftState Shift, TPointI MousePos, bool& Handled);
  void ParentKeyDown(std::uint16_t& Key, TShiftState Shift);
  void ParentKeyUp(std::uint16_t& Key, TShiftState Shift);
  void ParentKeyPress(char32_t& Key);
  void ParentClick();
  void ParentDblClick();

  gfx::Device* FDevice = nullptr;
  TGuiCanvas* FCanvas = nullptr;
  const TTextureDict* FImageLib = nullptr;
  TEngineHost* FParent = nullptr;
  TWControl* FActiveControl = nullptr;
  TAControl* FPrevControl = nullptr;
  TAControl* FPressedControl = nullptr;
  std::unique_ptr<TWControl> FRoot;
  bool FActive = false;
  bool FLoading = false;
  bool FDesign = false;
  THostEvents FOwner;  // the host's own handlers while hooked
};

class TCustomAForm;
class TAForm;
class TAButton;
class TACheckBox;
class TADropPanel;
class TAEditBox;
class TAImage;
class TALabel;
class TAListBox;
class TAProgressBar;
class TASlider;

class TControlEngine : public TCustomEngine {
public:
  using TCustomEngine::TCustomEngine;

  // The root's direct child named Name when it is a window, else none.
  TAForm* AForm(std::string_view Name) const;
  // The control named Name anywhere in the window named Parent, when it is of the kind asked.
  TAButton* AButton(std::string_view Parent, std::string_view Name) const;
  TACheckBox* ACheckBox(std::string_view Parent, std::string_view Name) const;
  TADropPanel* ADropPanel(std::string_view Parent, std::string_view Name) const;
  TAEditBox* AEdit(std::string_view Parent, std::string_view Name) const;
  TAImage* AImage(std::string_view Parent, std::string_view Name) const;
  TALabel* ALabel(std::string_view Parent, std::string_view Name) const;
  TAListBox* AListBox(std::string_view Parent, std::string_view Name) const;
  TAProgressBar* AProgressBar(std::string_view Parent, std::string_view Name) const;
  TASlider* ASlider(std::string_view Parent, std::string_view Name) const;

private:
  TAControl* FindInForm(std::string_view Parent, std::string_view Name) const;
};

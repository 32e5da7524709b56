#pragma once
// The base of every in-game control (TAControl) and the container (TWControl): bounds relative to
// the parent, text, colours, a skin image given as an archive node, the engine, the parent and the
// top-level window that holds a control, focus and tab order, hit testing and painting.
//
// Controls are made with NewControl<Kind>(Owner): the owner container owns the new control, takes
// it as a child and names it after its kind ("Button3", "Form1").
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gui/GuiTypes.h"

class TCustomEngine;
class TWControl;
class TXQIMGEntry;

// The point of the last mouse down, move or up delivered to any control.
extern TPointI LastMousePoint;

enum TControlStateFlag : std::uint8_t {
  csReadingState = 1 << 0,  // being assigned: writers store without clamping
  csCreating = 1 << 1,      // a constructor runs: the same
};

// Names compare without regard to ASCII letter case.
bool SameControlName(std::string_view A, std::string_view B);

class TAControl {
public:
  TAControl();
  virtual ~TAControl();
  TAControl(const TAControl&) = delete;
  TAControl& operator=(const TAControl&) = delete;

  // The word a new control of this kind is named with ("Button"); none: the control stays unnamed.
  virtual const char* KindName() const { return nullptr; }

  const std::string& Name() const { return FName; }
  void SetName(std::string Name) { FName = std::move(Name); }
  TWControl* Owner() const { return FOwner; }
  std::int32_t Tag = 0;

  TCustomEngine* AEngine() const { return FAEngine; }
  virtual void SetAEngine(TCustomEngine* AEngine);
  // The texture of ImageEntry in the engine's image cache; none without an engine or entry.
  virtual TTexture AImage() const;
  // The engine's drawing surface, or none.
  TGuiCanvas* Canvas() const;

  std::int32_t Left() const { return FLeft; }
  std::int32_t Top() const { return FTop; }
  std::int32_t Width() const { return FWidth; }
  std::int32_t Height() const { return FHeight; }
  void SetLeft(std::int32_t Value);
  void SetTop(std::int32_t Value);
  virtual void SetWidth(std::int32_t Value);
  virtual void SetHeight(std::int32_t Value);
  virtual void SetBounds(std::int32_t ALeft, std::int32_t ATop, std::int32_t AWidth, std::int32_t AHeight);
  // Absolute position: the sum of the own and every ancestor's Left (Top), the root's included.
  virtual std::int32_t ClientLeft() const;
  virtual std::int32_t ClientTop() const;
  gfx::RectI ClientRect() const { return {0, 0, FWidth, FHeight}; }

  virtual bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool Value) { FEnabled = Value; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  // The own flag and every ancestor's except the root's are set.
  virtual bool IsShowing() const;
  // Whether the control answers the mouse at all; a window that draws nothing where it lies says
  // no, so the mouse reaches what is under it.
  virtual bool TakesMouse() const { return true; }
  // Whether the point (DX, DY), relative to the control's top-left corner, lies where the control
  // takes the mouse: inside its Width and Height.
  virtual bool HitsAt(std::int32_t DX, std::int32_t DY) const { return DX >= 0 && DY >= 0 && DX < Width() && DY < Height(); }

  TWControl* Parent() const { return FParent; }
  virtual void SetParent(TWControl* Value);
  // The top-level window that holds this control (itself when it is one, or when it has no parent).
  TAControl* Handle() const { return FHandle; }
  // This control lies inside Ancestor (at any depth).
  bool IsInside(const TAControl* Ancestor) const;

  const std::string& Text() const { return FText; }
  virtual void SetText(const std::string& Value) { FText = Value; }
  std::int32_t GetTextLen() const { return static_cast<std::int32_t>(ToChars(FText).size()); }
  gfx::Color BorderColor() const { return FBorderColor; }
  void SetBorderColor(gfx::Color Value) { FBorderColor = Value; }
  std::uint16_t BorderWidth() const { return FBorderWidth; }
  virtual void SetBorderWidth(std::uint16_t Value) { FBorderWidth = Value; }
  std::uint16_t Margin() const { return FMargin; }
  virtual void SetMargin(std::uint16_t Value) { FMargin = Value; }
  const std::string& Font() const { return FFont; }
  void SetFont(std::string Value) { FFont = std::move(Value); }
  TColorPair FontColor() const { return FFontColor; }
  void SetFontColor(TColorPair Value) { FFontColor = Value; }
  gfx::Color ImageAlpha() const { return FImageAlpha; }
  void SetImageAlpha(gfx::Color Value) { FImageAlpha = Value; }
  TXQIMGEntry* ImageEntry() const { return FImageEntry; }
  void SetImageEntry(TXQIMGEntry* Value) { FImageEntry = Value; }
  std::uint8_t ControlState = 0;

  void BringToFront() { SetZOrder(true); }
  void SendToBack() { SetZOrder(false); }

  // Input and painting, called by the engine and by containers.
  virtual bool MouseWheel(TShiftState Shift, int WheelDelta, TPointI MousePos);
  virtual bool MouseWheelDown(TShiftState Shift, TPointI MousePos);
  virtual bool MouseWheelUp(TShiftState Shift, TPointI MousePos);
  virtual void Click();
  virtual void DblClick();
  virtual void MouseEnter();
  virtual void MouseLeave();
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void Paint() = 0;
  virtual void Resize();
  virtual void SetZOrder(bool TopMost);

  TANotifyEvent OnClick, OnDblClick, OnMouseLeave, OnMouseEnter, OnResize;
  TAMouseEvent OnMouseDown, OnMouseUp;
  TAMouseMoveEvent OnMouseMove;
  TMouseWheelEvent OnMouseWheel;
  TMouseWheelUpDownEvent OnMouseWheelDown, OnMouseWheelUp;

  // Takes Control into Owner, gives it the owner's engine, makes it a child and names it; then lets
  // it finish its creation.
  static void Adopt(std::unique_ptr<TAControl> Control, TWControl& Owner);
  // Finishes the creation of a control made without an owner.
  void FinishCreation() { Created(); }

protected:
  // Runs once the control is in its owner and named.
  virtual void Created() {}
  bool Clamps() const;
  // The last mouse point lies inside the control.
  bool LastPointInside() const;

private:
  friend class TWControl;
  std::string FName;
  TWControl* FOwner = nullptr;
  TCustomEngine* FAEngine = nullptr;
  bool FEnabled = true;
  gfx::Color FBorderColor = 0;
  std::uint16_t FBorderWidth = 0;
  std::string FFont;
  TColorPair FFontColor{};
  TAControl* FHandle = this;
  std::int32_t FHeight = 0;
  TXQIMGEntry* FImageEntry = nullptr;
  gfx::Color FImageAlpha = 0xFFFFFFFFu;
  std::int32_t FLeft = 0;
  std::uint16_t FMargin = 0;
  TWControl* FParent = nullptr;
  std::string FText;
  std::int32_t FTop = 0;
  std::int32_t FWheelAccumulator = 0;
  std::int32_t FWidth = 0;
  bool FVisible = true;
};

class TWControl : public TAControl {
public:
  TWControl();
  ~TWControl() override;

  void InsertControl(TAControl* AControl);
  void RemoveControl(TAControl* AControl);
  // The first control named ControlName: plain children first, then containers (and, with AllLevels,
  // inside each container before the next).
  TAControl* FindChildControl(std::string_view ControlName, bool AllLevels) const;
  // The front-most showing control at Pos (display coordinates), disabled ones too with AllowDisabled;
  // never this container itself.
  TAControl* ControlAtPos(TPointI Pos, bool AllowDisabled, bool AllowWControls, bool AllLevels) const;

  virtual bool CanFocus() const;
  virtual void SetFocus();
  void SelectFirst();
  void SelectNext(TWControl* CurControl, bool GoForward, bool CheckTabStop);
  TWControl* FindNextControl(TWControl* CurControl, bool GoForward, bool CheckTabStop, bool CheckParent) const;
  virtual void GetTabOrderList(std::vector<TWControl*>& List) const;

  // Plain children first, then containers.
  std::int32_t ControlCount() const { return static_cast<std::int32_t>(FControls.size() + FWControls.size()); }
  TAControl* Controls(std::int32_t Index) const;
  const std::vector<TAControl*>& PlainControls() const { return FControls; }
  const std::vector<TWControl*>& WControls() const { return FWControls; }
  const std::vector<TWControl*>& TabList() const { return FTabList; }
  // Components this container owns (every control made with it as owner).
  std::int32_t ComponentCount() const { return static_cast<std::int32_t>(FComponents.size()); }
  // The lowest n >= 1 for which no owned component is named Kind + n (letter case aside): the number
  // a new component of that kind is named with.
  std::int32_t FirstFreeNumber(std::string_view Kind) const;
  // Takes Control out of the child lists and frees it when this container owns it.
  void FreeComponent(TAControl* Control);

  std::int32_t TabOrder() const;
  void SetTabOrder(std::int32_t Value);
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool Value) { FTabStop = Value; }

  virtual void DoEnter();
  virtual void DoExit();
  virtual void KeyDown(std::uint16_t& Key, TShiftState Shift);
  virtual void KeyUp(std::uint16_t& Key, TShiftState Shift);
  virtual void KeyPress(char32_t& Key);
  // Paints the children: plain ones, then containers, each in list order, skipping hidden ones (and
  // their subtrees) unless the engine is in design mode.
  void Paint() override;
  void SetZOrder(bool TopMost) override;

  TANotifyEvent OnEnter, OnExit;
  TAKeyEvent OnKeyDown, OnKeyUp;
  TKeyPressEvent OnKeyPress;

protected:
  void PaintChildren();
  bool Qualifies(const TAControl* Control, TPointI Pos, bool AllowDisabled) const;

private:
  friend class TAControl;
  std::vector<std::unique_ptr<TAControl>> FComponents;
  std::vector<TAControl*> FControls;
  std::vector<TWControl*> FTabList;
  std::vector<TWControl*> FWControls;
  bool FTabStop = false;
};

// A new control owned by Owner; none when there is no owner.
template <class T>
T* NewControl(TWControl* Owner) {
  if (!Owner) return nullptr;
  auto control = std::make_unique<T>();
  T* made = control.get();
  TAControl::Adopt(std::move(control), *Owner);
  return made;
}

// A new control without owner or parent (the caller owns it).
template <class T>
std::unique_ptr<T> MakeControl() {
  auto control = std::make_unique<T>();
  control->FinishCreation();
  return control;
}

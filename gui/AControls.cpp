/*
 * Provides the base control and the container control. TAControl keeps position, size, parent,
 * engine and handle (the top-level window under the engine root), and passes mouse and size events
 * to handlers. TWControl keeps plain children in FControls and containers in FWControls plus
 * FTabList, and owns adopted components in FComponents. Adopt moves ownership to the owner,
 * inserts the control, names it by kind plus the lowest free number, then calls Created. Hit
 * testing searches containers topmost first and then plain children; focus moves through SetFocus,
 * the engine's active control and the tab lists.
 */
#include "gui/AControls.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "gui/ControlEngine.h"

// Updated by every mouse down, move and up on any control; Click and DblClick fire only when it
// lies inside the control.
TPointI LastMousePoint;

// Only A to Z are folded, so "Button1" equals "BUTTON1" while other bytes must match exactly.
bool SameControlName(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (std::size_t i = 0; i < A.size(); ++i) {
    char a = A[i], b = B[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

// --- TAControl ---------------------------------------------------------------------------------

TAControl::TAControl() = default;

TAControl::~TAControl() {
  // A control still in a parent's list leaves it, so that no list keeps a freed control.
  if (FParent) FParent->RemoveControl(this);
}

// The name is chosen after insertion, and Created runs last, so overrides such as SetText(Name())
// see the final name. A null KindName leaves the name unchanged.
void TAControl::Adopt(std::unique_ptr<TAControl> Control, TWControl& Owner) {
  TAControl* control = Control.get();
  control->FOwner = &Owner;
  Owner.FComponents.push_back(std::move(Control));
  if (control != &Owner) {
    control->SetAEngine(Owner.AEngine());
    Owner.InsertControl(control);
  }
  // For example, with "Button1" and "Button3" among the components, a new button becomes
  // "Button2".
  if (const char* kind = control->KindName()) control->FName = kind + std::to_string(Owner.FirstFreeNumber(kind));
  control->Created();
}

void TAControl::SetAEngine(TCustomEngine* AEngine) { FAEngine = AEngine; }

TTexture TAControl::AImage() const {
  // Returns empty when there is no engine, library or entry, or when the entry has no texture.
  if (!FAEngine || !FAEngine->ImageLib() || !FImageEntry) return {};
  const auto it = FAEngine->ImageLib()->find(FImageEntry);
  return it == FAEngine->ImageLib()->end() ? TTexture{} : it->second;
}

TGuiCanvas* TAControl::Canvas() const { return FAEngine ? FAEngine->Canvas() : nullptr; }

// Clamping applies only to a control with a parent, and not while reading state or creating.
bool TAControl::Clamps() const { return FParent && !(ControlState & (csReadingState | csCreating)); }

void TAControl::SetLeft(std::int32_t Value) {
  if (Clamps()) {
    // The left edge stays between the parent's border and up to 500 pixels past the parent's right
    // inner edge. With parent width 400, border 2 and control width 100, the range is 2 to 798.
    // The lower bound is applied last, so it wins if the range is empty.
    const std::int32_t high = FParent->Width() - FParent->BorderWidth() - FWidth + 500;
    Value = std::max<std::int32_t>(std::min(Value, high), FParent->BorderWidth());
  }
  SetBounds(Value, FTop, FWidth, FHeight);
}

void TAControl::SetTop(std::int32_t Value) {
  if (Clamps()) {
    const std::int32_t high = FParent->Height() - FParent->BorderWidth() - FHeight + 500;
    Value = std::max<std::int32_t>(std::min(Value, high), FParent->BorderWidth());
  }
  SetBounds(FLeft, Value, FWidth, FHeight);
}

void TAControl::SetWidth(std::int32_t Value) {
  // Caps the width at the room right of Left inside the parent border; there is no lower bound.
  if (Clamps()) Value = std::min(Value, FParent->Width() - FParent->BorderWidth() - FLeft);
  SetBounds(FLeft, FTop, Value, FHeight);
}

void TAControl::SetHeight(std::int32_t Value) {
  if (Clamps()) Value = std::min(Value, FParent->Height() - FParent->BorderWidth() - FTop);
  SetBounds(FLeft, FTop, FWidth, Value);
}

void TAControl::SetBounds(std::int32_t ALeft, std::int32_t ATop, std::int32_t AWidth, std::int32_t AHeight) {
  // An unchanged rectangle is a no-op, so Resize and OnResize fire only on a real change, and
  // never while reading state.
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  if (!(ControlState & csReadingState)) Resize();
}

std::int32_t TAControl::ClientLeft() const {
  std::int32_t x = FLeft;
  // Sums Left over every ancestor, including the root, giving absolute coordinates. For example,
  // Left 10 in a window at 100 under a root at 0 gives 110.
  for (const TWControl* p = FParent; p; p = p->Parent()) x += p->Left();
  return x;
}

std::int32_t TAControl::ClientTop() const {
  std::int32_t y = FTop;
  for (const TWControl* p = FParent; p; p = p->Parent()) y += p->Top();
  return y;
}

void TAControl::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  if (Value) return;
  // The engine's focus stays where it is; keys reach no focused control that cannot be seen until
  // another control takes the focus.
  MouseLeave();
  // Hiding sends MouseLeave and, for a container, DoExit.
  if (auto* self = dynamic_cast<TWControl*>(this)) self->DoExit();
}

bool TAControl::IsShowing() const {
  if (!FVisible) return false;
  const TWControl* root = FAEngine ? FAEngine->Root() : nullptr;
  // The root's own visibility is not checked.
  for (const TWControl* p = FParent; p && p != root; p = p->Parent())
    if (!p->Visible()) return false;
  return true;
}

bool TAControl::IsInside(const TAControl* Ancestor) const {
  // A control counts as inside itself.
  for (const TAControl* c = this; c; c = c->Parent())
    if (c == Ancestor) return true;
  return false;
}

void TAControl::SetParent(TWControl* Value) {
  if (Value == FParent || Value == this) return;
  if (FParent) FParent->RemoveControl(this);
  // InsertControl sets the new parent and handle; RemoveControl resets the handle to the control
  // itself.
  if (Value) Value->InsertControl(this);
}

bool TAControl::LastPointInside() const {
  const std::int32_t x = ClientLeft(), y = ClientTop();
  return LastMousePoint.X >= x && LastMousePoint.Y >= y && LastMousePoint.X < x + FWidth &&
         LastMousePoint.Y < y + FHeight;
}

bool TAControl::MouseWheel(TShiftState Shift, int WheelDelta, TPointI MousePos) {
  bool handled = false;
  if (OnMouseWheel) OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
  if (handled) return true;
  bool result = false;
  FWheelAccumulator += WheelDelta;
  // Whole notches of 120 fire one wheel step each; the remainder keeps its sign. +200 fires one Up
  // and leaves 80. -250 fires two Downs and leaves -10. Only the last step's result is returned,
  // false if no step fired.
  while (std::abs(FWheelAccumulator) >= 120) {
    const bool negative = FWheelAccumulator < 0;
    FWheelAccumulator = std::abs(FWheelAccumulator) - 120;
    if (negative) {
      FWheelAccumulator = -FWheelAccumulator;
      result = MouseWheelDown(Shift, MousePos);
    } else {
      result = MouseWheelUp(Shift, MousePos);
    }
  }
  return result;
}

bool TAControl::MouseWheelDown(TShiftState Shift, TPointI MousePos) {
  bool handled = false;
  if (OnMouseWheelDown) OnMouseWheelDown(this, Shift, MousePos, handled);
  return handled;
}

bool TAControl::MouseWheelUp(TShiftState Shift, TPointI MousePos) {
  bool handled = false;
  if (OnMouseWheelUp) OnMouseWheelUp(this, Shift, MousePos, handled);
  return handled;
}

void TAControl::Click() {
  if (LastPointInside() && OnClick) OnClick(this);
}

void TAControl::DblClick() {
  if (LastPointInside() && OnDblClick) OnDblClick(this);
}

void TAControl::MouseEnter() {
  if (OnMouseEnter) OnMouseEnter(this);
}

void TAControl::MouseLeave() {
  if (OnMouseLeave) OnMouseLeave(this);
}

void TAControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  LastMousePoint = {X, Y};
  // A press on an unfocused control brings its window to front and may move the focus. With
  // nothing focused, the window is focused. A container is focused unless the focused control is
  // its direct child. A plain control focuses its window unless the focused control is a direct
  // child of that window. SelectFirst may then pass the focus to a child.
  if (FAEngine && FAEngine->ActiveControl() != this) {
    if (FHandle) FHandle->BringToFront();
    auto* window = dynamic_cast<TWControl*>(FHandle);
    TWControl* active = FAEngine->ActiveControl();
    // Whether the focused control is a direct child is a question of identity: names repeat
    // across windows.
    if (!active) {
      if (window) {
        window->SetFocus();
        window->SelectFirst();
      }
    } else if (auto* self = dynamic_cast<TWControl*>(this)) {
      if (active->Parent() != self) {
        self->SetFocus();
        self->SelectFirst();
      }
    } else if (window && active->Parent() != window) {
      window->SetFocus();
      window->SelectFirst();
    }
  }
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TAControl::MouseMove(TShiftState Shift, int X, int Y) {
  LastMousePoint = {X, Y};
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TAControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  LastMousePoint = {X, Y};
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TAControl::Resize() {
  if (OnResize) OnResize(this);
}

void TAControl::SetZOrder(bool TopMost) {
  if (!FParent) return;
  auto& list = FParent->FControls;
  const auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  if (TopMost) {
    list.push_back(this);
  } else {
    list.insert(list.begin(), this);
  }
}

// --- TWControl ---------------------------------------------------------------------------------

TWControl::TWControl() = default;

TWControl::~TWControl() {
  // The destructor leaves the parent first.
  if (Parent()) Parent()->RemoveControl(this);
  // Children leave the lists and go, the last one first; then the components no child list holds.
  while (ControlCount() > 0) FreeComponent(Controls(ControlCount() - 1));
  while (!FComponents.empty()) FComponents.pop_back();
}

// Unlinks the control, then destroys it only if this container owns it. The pointer is erased
// before the local goes out of scope, so the control's destructor never sees itself in
// FComponents.
void TWControl::FreeComponent(TAControl* Control) {
  RemoveControl(Control);
  const auto owned = std::find_if(FComponents.begin(), FComponents.end(),
                                  [Control](const std::unique_ptr<TAControl>& c) { return c.get() == Control; });
  if (owned == FComponents.end()) return;
  std::unique_ptr<TAControl> freed = std::move(*owned);
  FComponents.erase(owned);
}

std::int32_t TWControl::FirstFreeNumber(std::string_view Kind) const {
  // One pass marks the numbers taken; the lowest free one is at most one past the component count.
  std::vector<bool> taken(FComponents.size() + 2, false);
  for (const std::unique_ptr<TAControl>& c : FComponents) {
    const std::string_view name = c->Name();
    if (name.size() <= Kind.size() || !SameControlName(name.substr(0, Kind.size()), Kind)) continue;
    const std::string_view digits = name.substr(Kind.size());
    // Digits are never empty here, because the name is longer than the kind.
    if (digits.front() == '0') continue;  // "Image01" is not "Image" + 1
    std::uint64_t n = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // For example, "Image1", "Image2", "Image01" and "Imagex" mark only 1 and 2, so 3 is returned.
    if (error == std::errc() && end == digits.data() + digits.size() && n < taken.size()) taken[n] = true;
  }
  std::int32_t n = 1;
  while (taken[static_cast<std::size_t>(n)]) ++n;
  return n;
}

// Plain children come first, then containers, counted as one index range; null outside it.
TAControl* TWControl::Controls(std::int32_t Index) const {
  if (Index < 0) return nullptr;
  const auto plain = static_cast<std::int32_t>(FControls.size());
  if (Index < plain) return FControls[static_cast<std::size_t>(Index)];
  Index -= plain;
  if (Index < static_cast<std::int32_t>(FWControls.size())) return FWControls[static_cast<std::size_t>(Index)];
  return nullptr;
}

void TWControl::InsertControl(TAControl* AControl) {
  if (!AControl || AControl == this) return;
  // Containers join the tab list in insertion order. The previous parent's lists are not touched
  // here; SetParent does that.
  if (auto* container = dynamic_cast<TWControl*>(AControl)) {
    FWControls.push_back(container);
    FTabList.push_back(container);
  } else {
    FControls.push_back(AControl);
  }
  AControl->FParent = this;
  if (TCustomEngine* engine = AEngine()) {
    // A child of the root is its own handle. Deeper controls get the ancestor just below the root.
    // Without an engine the handle is left unchanged.
    if (this == engine->Root()) {
      AControl->FHandle = AControl;
    } else {
      const TWControl* window = this;
      while (window->Parent() && window->Parent() != engine->Root()) window = window->Parent();
      AControl->FHandle = const_cast<TWControl*>(window);
    }
  }
}

void TWControl::RemoveControl(TAControl* AControl) {
  if (!AControl) return;
  const auto drop = [AControl](auto& list) {
    const auto it = std::find(list.begin(), list.end(), AControl);
    if (it != list.end()) list.erase(it);
  };
  if (dynamic_cast<TWControl*>(AControl)) {
    drop(FTabList);
    drop(FWControls);
  } else {
    drop(FControls);
  }
  if (AControl->FParent == this) AControl->FParent = nullptr;
  AControl->FHandle = AControl;
}

// Plain children are checked before containers, depth-first when AllLevels is set; the first
// case-insensitive match wins.
TAControl* TWControl::FindChildControl(std::string_view ControlName, bool AllLevels) const {
  for (TAControl* c : FControls)
    if (SameControlName(c->Name(), ControlName)) return c;
  for (TWControl* w : FWControls) {
    if (SameControlName(w->Name(), ControlName)) return w;
    if (AllLevels)
      if (TAControl* found = w->FindChildControl(ControlName, true)) return found;
  }
  return nullptr;
}

bool TWControl::Qualifies(const TAControl* Control, TPointI Pos, bool AllowDisabled) const {
  // HitsAt receives coordinates relative to the control.
  const std::int32_t dx = Pos.X - Control->ClientLeft();
  const std::int32_t dy = Pos.Y - Control->ClientTop();
  if (!Control->HitsAt(dx, dy)) return false;
  const TCustomEngine* engine = Control->AEngine();
  // In design mode any hit counts, even on hidden or disabled controls.
  if (engine && engine->DesignMode()) return true;
  if (!Control->TakesMouse()) return false;
  // A hidden control is not drawn, so it never hides what lies under it; AllowDisabled only lets
  // disabled controls count.
  if (!Control->IsShowing()) return false;
  return Control->Enabled() || AllowDisabled;
}

TAControl* TWControl::ControlAtPos(TPointI Pos, bool AllowDisabled, bool AllowWControls, bool AllLevels) const {
  TAControl* result = nullptr;
  if (AllowWControls) {
    // The last container in the list is topmost, so reverse order finds it first. With AllLevels,
    // nested containers are tried before the container itself.
    for (auto it = FWControls.rbegin(); it != FWControls.rend() && !result; ++it) {
      TWControl* child = *it;
      if (AllLevels && !child->FWControls.empty()) result = child->ControlAtPos(Pos, AllowDisabled, true, true);
      if (!result && Qualifies(child, Pos, AllowDisabled)) result = child;
    }
  }
  // Plain children of the found container lie over it, so a hit on one replaces the container.
  if (auto* container = dynamic_cast<TWControl*>(result)) {
    for (auto it = container->FControls.rbegin(); it != container->FControls.rend(); ++it) {
      if (container->Qualifies(*it, Pos, AllowDisabled)) {
        result = *it;
        break;
      }
    }
  }
  // Plain children of this container are tried only when no container was hit, so containers cover
  // plain siblings.
  if (!result) {
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
      if (Qualifies(*it, Pos, AllowDisabled)) return *it;
    }
  }
  return result;
}

bool TWControl::CanFocus() const {
  const TCustomEngine* engine = AEngine();
  // Focus needs a window directly under the root. Every control from this one up to, but not
  // including, the window must be visible and enabled; the window's own flags are not checked.
  if (!engine || !Handle() || Handle()->Parent() != engine->Root()) return false;
  for (const TAControl* c = this; c && c != Handle(); c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  return true;
}

void TWControl::SetFocus() {
  if (!CanFocus()) return;
  TCustomEngine* engine = AEngine();
  // The old control exits before the engine switches; focusing the active control again still runs
  // DoEnter.
  if (TWControl* previous = engine->ActiveControl(); previous && previous != this) previous->DoExit();
  engine->SetActiveControl(this);
  DoEnter();
}

// Depth-first preorder: each container is followed by its own tab list.
void TWControl::GetTabOrderList(std::vector<TWControl*>& List) const {
  for (TWControl* child : FTabList) {
    List.push_back(child);
    child->GetTabOrderList(List);
  }
}

TWControl* TWControl::FindNextControl(TWControl* CurControl, bool GoForward, bool CheckTabStop,
                                      bool CheckParent) const {
  std::vector<TWControl*> list;
  GetTabOrderList(list);
  if (list.empty()) return nullptr;
  const auto count = static_cast<std::int32_t>(list.size());
  const auto found = std::find(list.begin(), list.end(), CurControl);
  // An unknown CurControl starts the cycle so that the first step lands on the first entry going
  // forward, or the last going backward. Each entry is tested at most once.
  const std::int32_t start =
      found != list.end() ? static_cast<std::int32_t>(found - list.begin()) : (GoForward ? count - 1 : 0);
  std::int32_t i = start;
  do {
    i = GoForward ? (i + 1 == count ? 0 : i + 1) : (i == 0 ? count - 1 : i - 1);
    TWControl* c = list[static_cast<std::size_t>(i)];
    if (c->CanFocus() && (c->TabStop() || !CheckTabStop) && (c->Parent() == this || !CheckParent)) return c;
  } while (i != start);
  return nullptr;
}

void TWControl::SelectFirst() {
  TWControl* c = FindNextControl(nullptr, true, true, false);
  // Tab stops are preferred; otherwise any focusable control is taken.
  if (!c) c = FindNextControl(nullptr, true, false, false);
  // A window with nothing focusable keeps the focus itself.
  if (c) c->SetFocus();
}

void TWControl::SelectNext(TWControl* CurControl, bool GoForward, bool CheckTabStop) {
  // Parent checking is on only when tab stops are ignored.
  if (TWControl* c = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop)) c->SetFocus();
}

std::int32_t TWControl::TabOrder() const {
  if (!Parent()) return -1;
  const auto& list = Parent()->FTabList;
  const auto it = std::find(list.begin(), list.end(), this);
  // Returns -1 for a control missing from its parent's tab list, which is every plain control.
  return it == list.end() ? -1 : static_cast<std::int32_t>(it - list.begin());
}

void TWControl::SetTabOrder(std::int32_t Value) {
  if (!Parent()) return;
  auto& list = Parent()->FTabList;
  const auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  // Values below 0 go to the front; values past the end go to the end.
  Value = std::clamp<std::int32_t>(Value, 0, static_cast<std::int32_t>(list.size()));
  list.insert(list.begin() + Value, this);
}

void TWControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TWControl::DoExit() {
  if (OnExit) OnExit(this);
}

void TWControl::KeyDown(std::uint16_t& Key, TShiftState Shift) {
  if (Key == vk::Tab) {
    auto* window = dynamic_cast<TWControl*>(Handle());
    // Shift or Shift+Ctrl moves backward; no modifier or Ctrl moves forward; any combination with
    // Alt does nothing. OnKeyDown still receives the key afterwards.
    const TShiftState keys = Shift & (ssShift | ssAlt | ssCtrl);
    if (window && (keys == ssShift || keys == (ssShift | ssCtrl))) {
      window->SelectNext(this, false, true);
    } else if (window && (keys == 0 || keys == ssCtrl)) {
      window->SelectNext(this, true, true);
    }
  }
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWControl::KeyUp(std::uint16_t& Key, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TWControl::KeyPress(char32_t& Key) {
  if (OnKeyPress) OnKeyPress(this, Key);
}

void TWControl::Paint() { PaintChildren(); }

void TWControl::PaintChildren() {
  // Plain children paint before containers, so containers draw over them; design mode paints
  // hidden controls too.
  const bool design = AEngine() && AEngine()->DesignMode();
  // Copies: a paint may reorder the lists (an attached window places itself).
  const std::vector<TAControl*> plain = FControls;
  for (TAControl* c : plain)
    if (c->Visible() || design) c->Paint();
  const std::vector<TWControl*> containers = FWControls;
  for (TWControl* c : containers)
    if (c->Visible() || design) c->Paint();
}

// Containers reorder in FWControls, where the last entry is painted last and hit-tested first.
void TWControl::SetZOrder(bool TopMost) {
  if (!Parent()) return;
  auto& list = Parent()->FWControls;
  const auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  if (TopMost) {
    list.push_back(this);
  } else {
    list.insert(list.begin(), this);
  }
}

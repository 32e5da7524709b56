// The control engine's routing (scaling, capture, disabled controls, z-order, focus, modal windows,
// wheel) and the base control's bounds and tab order.
#include <gtest/gtest.h>

#include <algorithm>

#include "gui/AButton.h"
#include "gui/AEditBox.h"
#include "gui/AForm.h"
#include "tests/gui/GuiTestSupport.h"

namespace {

using guitest::EngineFixture;

// A plain control that logs what reaches it.
struct TLoggedButton {
  TAButton* Button = nullptr;
  std::vector<std::string> Log;
  TPointI Last;
  void Attach(TAButton* B) {
    Button = B;
    B->OnMouseDown = [this](TAControl*, TMouseButton, TShiftState, int X, int Y) {
      Log.push_back("down");
      Last = {X, Y};
    };
    B->OnMouseUp = [this](TAControl*, TMouseButton, TShiftState, int X, int Y) {
      Log.push_back("up");
      Last = {X, Y};
    };
    B->OnMouseMove = [this](TAControl*, TShiftState, int X, int Y) {
      Log.push_back("move");
      Last = {X, Y};
    };
    B->OnMouseEnter = [this](TAControl*) { Log.push_back("enter"); };
    B->OnMouseLeave = [this](TAControl*) { Log.push_back("leave"); };
    B->OnClick = [this](TAControl*) { Log.push_back("click"); };
  }
};

class EngineTest : public EngineFixture {
protected:
  TAButton* NewButton(TAForm* Form, int X, int Y, int W = 40, int H = 20) {
    auto* b = NewControl<TAButton>(Form);
    b->SetBounds(X, Y, W, H);
    return b;
  }
};

TEST_F(EngineTest, MousePositionsAreScaledFromTheClientToTheDisplay) {
  struct Case {
    int clientW, clientH, x, y, wantX, wantY;
  };
  const Case cases[] = {
      {800, 600, 400, 300, 512, 384},   // smaller client
      {1024, 768, 400, 300, 400, 300},  // client equals the display
      {2048, 1536, 101, 51, 50, 25},    // larger client, truncated
      {0, 0, 400, 300, 400, 300},       // no client area: left as it is
  };
  for (const Case& c : cases) {
    Engine->Clear();
    TAForm* form = NewForm(0, 0, 1024, 768);
    TLoggedButton logged;
    logged.Attach(NewButton(form, c.wantX - 5, c.wantY - 5, 10, 10));
    TPointI hostSaw{-1, -1};
    Engine->SetParent(nullptr);
    Host.Events = {};
    Host.Events.OnMouseDown = [&](TMouseButton, TShiftState, int X, int Y) { hostSaw = {X, Y}; };
    Engine->SetParent(&Host);
    Host.Width = c.clientW;
    Host.Height = c.clientH;
    Host.Press(c.x, c.y);
    EXPECT_EQ(hostSaw, (TPointI{c.wantX, c.wantY})) << c.clientW;
    ASSERT_EQ(logged.Log, std::vector<std::string>{"down"}) << c.clientW;
    EXPECT_EQ(logged.Last, (TPointI{c.wantX, c.wantY})) << c.clientW;
  }
}

TEST_F(EngineTest, MovingTheHostGivesTheOldHostItsHandlersBack) {
  guitest::TFakeHost second;
  int own = 0;
  second.Events.OnClick = [&] { ++own; };
  Engine->SetParent(&second);
  EXPECT_FALSE(Host.Events.OnMouseDown);  // the first host had none of its own
  second.Events.OnClick();
  EXPECT_EQ(own, 1);  // the hooked handler calls the host's own first
  Engine.reset();
  ASSERT_TRUE(second.Events.OnClick);
  second.Events.OnClick();
  EXPECT_EQ(own, 2);
  EXPECT_FALSE(second.Events.OnMouseDown);
}

TEST_F(EngineTest, OnlyTheLeftButtonAloneCapturesTheMouse) {
  TAForm* form = NewForm(100, 100, 300, 200);
  TLoggedButton a;
  a.Attach(NewButton(form, 10, 10));
  Host.Press(115, 115);
  Host.Move(500, 500, ssLeft);
  EXPECT_EQ(a.Log, (std::vector<std::string>{"down", "move"}));
  EXPECT_EQ(a.Last, (TPointI{500, 500}));
  Host.Move(510, 510, ssLeft | ssShift);  // back to hit-testing: the button is left
  EXPECT_EQ(a.Log.back(), "leave");
  EXPECT_EQ(Engine->PreviousControl(), nullptr);
}

TEST_F(EngineTest, ReleasesAndClicks) {
  TAForm* form = NewForm(100, 100, 300, 200);
  TLoggedButton a, b;
  a.Attach(NewButton(form, 10, 10));
  b.Attach(NewButton(form, 100, 10));
  // Left release outside the pressed control: its MouseUp, no click.
  Host.Press(115, 115);
  Host.Move(205, 115, ssLeft);
  Host.Release(205, 115);
  EXPECT_EQ(a.Log, (std::vector<std::string>{"down", "move", "up"}));
  EXPECT_TRUE(b.Log.empty());
  EXPECT_FALSE(a.Button->IsPressed());
  // Press and release inside: the click comes just before the release.
  a.Log.clear();
  Host.Move(115, 115);
  Host.Press(115, 115);
  Host.Release(115, 115);
  EXPECT_EQ(a.Log, (std::vector<std::string>{"move", "down", "click", "up"}));
  // A right release goes to the control under the mouse.
  a.Log.clear();
  Host.Press(115, 115, TMouseButton::mbRight, ssRight);
  Host.Release(205, 115, TMouseButton::mbRight);
  EXPECT_EQ(b.Log, std::vector<std::string>{"up"});
}

TEST_F(EngineTest, DisabledControlsGetNothingButBecomeThePreviousControl) {
  TAForm* form = NewForm(100, 100, 300, 200);
  TLoggedButton a;
  a.Attach(NewButton(form, 10, 10));
  a.Button->SetEnabled(false);
  Host.Press(115, 115);
  Host.Release(115, 115);
  EXPECT_TRUE(a.Log.empty());
  EXPECT_EQ(Engine->PreviousControl(), a.Button);

  // A hidden control in front takes nothing from the shown one under it, nor a hidden window from
  // the window behind it.
  TLoggedButton under, hidden;
  under.Attach(NewButton(form, 100, 10));
  hidden.Attach(NewButton(form, 100, 10));
  hidden.Button->SetVisible(false);
  EXPECT_EQ(Engine->Root()->ControlAtPos({205, 115}, true, true, true), under.Button);
  Host.Press(205, 115);
  Host.Release(205, 115);
  EXPECT_EQ(under.Log, (std::vector<std::string>{"down", "click", "up"}));
  for (const char* event : {"down", "click", "up"})
    EXPECT_EQ(std::count(hidden.Log.begin(), hidden.Log.end(), event), 0) << event;
  TAForm* front = NewForm(100, 100, 300, 200);
  front->SetVisible(false);
  EXPECT_EQ(Engine->Root()->ControlAtPos({205, 115}, true, true, true), under.Button);
}

TEST_F(EngineTest, HiddenWindowsAndControlsLetThePressThrough) {
  TAForm* back = NewForm(100, 100, 300, 200);
  TLoggedButton a, b;
  a.Attach(NewButton(back, 10, 10));
  b.Attach(NewButton(back, 10, 10));  // in front of a, at the same place
  TAForm* front = NewForm(100, 100, 300, 200);
  struct Case {
    bool FrontShown, BShown;
    TAControl* Expected;
  };
  for (const Case& c : {Case{true, true, front}, Case{false, true, b.Button}, Case{false, false, a.Button}}) {
    front->SetVisible(c.FrontShown);
    b.Button->SetVisible(c.BShown);
    EXPECT_EQ(Engine->Root()->ControlAtPos({115, 115}, true, true, true), c.Expected);
  }
  Host.Press(115, 115);
  Host.Release(115, 115);
  EXPECT_EQ(a.Log, (std::vector<std::string>{"down", "click", "up"}));
  EXPECT_EQ(std::count(b.Log.begin(), b.Log.end(), "down"), 0);  // hiding it only made it leave
}

TEST_F(EngineTest, LaterWindowsAreHitAndDrawnFirstAndAPressBringsAWindowToFront) {
  TAForm* first = NewForm(100, 100, 200, 200);
  TAForm* second = NewForm(150, 150, 200, 200);
  Images[reinterpret_cast<TXQIMGEntry*>(1)] = TTexture{11};
  Images[reinterpret_cast<TXQIMGEntry*>(2)] = TTexture{22};
  first->SetImageEntry(reinterpret_cast<TXQIMGEntry*>(1));
  second->SetImageEntry(reinterpret_cast<TXQIMGEntry*>(2));
  EXPECT_EQ(Engine->Root()->ControlAtPos({200, 200}, true, true, true), second);
  Engine->Render();
  ASSERT_EQ(Canvas.Of("draw").size(), 2u);
  EXPECT_EQ(Canvas.Of("draw")[1].Texture, TTexture{22});
  EXPECT_EQ(Canvas.Of("draw")[0].Rect.left, 100);
  Host.Press(110, 110);  // only the first window is there
  EXPECT_EQ(Engine->Root()->WControls().back(), first);
  EXPECT_EQ(Engine->Root()->ControlAtPos({200, 200}, true, true, true), first);
  Canvas.Calls.clear();
  second->SetVisible(false);
  Engine->Render();
  ASSERT_EQ(Canvas.Of("draw").size(), 1u);
}

TEST_F(EngineTest, AHiddenWindowInFrontTakesNoPress) {
  TAForm* back = NewForm(100, 100, 300, 200);
  TLoggedButton a;
  a.Attach(NewButton(back, 10, 10));
  TAForm* front = NewForm(50, 50, 400, 300);
  TLoggedButton hidden;
  hidden.Attach(NewButton(front, 60, 60));
  front->SetVisible(false);
  EXPECT_EQ(Engine->Root()->ControlAtPos({115, 115}, true, true, true), a.Button);
  Host.Press(115, 115);
  Host.Release(115, 115);
  EXPECT_EQ(a.Log, (std::vector<std::string>{"down", "click", "up"}));
  EXPECT_TRUE(hidden.Log.empty());
  // A disabled control that is shown is still hit.
  a.Button->SetEnabled(false);
  EXPECT_EQ(Engine->Root()->ControlAtPos({115, 115}, true, true, true), a.Button);
}

TEST_F(EngineTest, TabCyclesTheFocusThroughTheTabStops) {
  TAForm* form = NewForm(0, 0, 300, 300);
  auto* a = NewControl<TAEditBox>(form);
  auto* skipped = NewControl<TAEditBox>(form);
  auto* c = NewControl<TAEditBox>(form);
  skipped->SetTabStop(false);
  form->Show();
  EXPECT_EQ(Engine->ActiveControl(), a);
  Host.Key(vk::Tab);
  EXPECT_EQ(Engine->ActiveControl(), c);
  Host.Key(vk::Tab);
  EXPECT_EQ(Engine->ActiveControl(), a);  // wraps
  Host.Key(vk::Tab, ssShift);
  EXPECT_EQ(Engine->ActiveControl(), c);
  Host.Key(vk::Tab, ssAlt);  // Alt-Tab is not navigation
  EXPECT_EQ(Engine->ActiveControl(), c);
}

TEST_F(EngineTest, PressingAWindowWithNothingFocusableFocusesTheWindow) {
  TAForm* form = NewForm(0, 0, 300, 300);
  Host.Press(10, 10);
  EXPECT_EQ(Engine->ActiveControl(), form);
  form->Show();
  EXPECT_EQ(Engine->ActiveControl(), form);
}

TEST_F(EngineTest, ControlsAreComparedByIdentityNotByName) {
  // Two windows, each with an edit box named "EditBox1" and a button.
  TAForm* a = NewForm(0, 0, 300, 300);
  auto* editA = NewControl<TAEditBox>(a);
  TAForm* b = NewForm(400, 0, 300, 300);
  auto* editB = NewControl<TAEditBox>(b);
  TAButton* buttonB = NewButton(b, 100, 100);
  ASSERT_EQ(editA->Name(), editB->Name());
  editA->SetFocus();
  // A press on window b's button moves the focus into window b, although b has a child of the
  // focused control's name.
  Host.Press(505, 105);
  EXPECT_EQ(Engine->ActiveControl(), editB);
  // Moving from window a onto window b's edit box (a name a's direct child has) makes a leave.
  int leaves = 0;
  a->OnMouseLeave = [&](TAControl*) { ++leaves; };
  Host.Release(505, 105);
  Host.Move(200, 200);
  ASSERT_EQ(Engine->PreviousControl(), a);
  editB->SetBounds(0, 0, 120, 26);
  Host.Move(410, 10);
  EXPECT_EQ(Engine->PreviousControl(), editB);
  EXPECT_EQ(leaves, 1);
  (void)buttonB;
}

TEST_F(EngineTest, AModalWindowTakesEveryPressAndMove) {
  TAForm* other = NewForm(0, 0, 200, 200);
  TLoggedButton outside;
  outside.Attach(NewButton(other, 10, 10));
  TAForm* modal = NewForm(300, 300, 200, 200);
  TLoggedButton inside;
  inside.Attach(NewButton(modal, 10, 10));
  // A control of the other window shares the inside button's name: it still stays outside.
  outside.Button->SetName(inside.Button->Name());
  modal->Show(true);
  Host.Press(15, 15);
  Host.Move(16, 16);
  EXPECT_TRUE(outside.Log.empty());
  Host.Press(315, 315);
  EXPECT_EQ(inside.Log, std::vector<std::string>{"down"});
}

TEST_F(EngineTest, AHiddenFocusedControlKeepsTheFocusButGetsNoKeys) {
  TAForm* back = NewForm(0, 0, 200, 200);
  TAForm* form = NewForm(300, 0, 200, 200);
  auto* edit = NewControl<TAEditBox>(form);
  std::u32string backGot;
  back->OnKeyPress = [&](TAControl*, char32_t& K) { backGot.push_back(K); };
  form->Show();
  ASSERT_EQ(Engine->ActiveControl(), edit);
  edit->SetText("abc");
  edit->SetSelStart(2);
  edit->SetSelLength(1);

  // Hiding the box itself: it leaves (its selection goes), yet stays the engine's active control.
  edit->SetVisible(false);
  EXPECT_EQ(Engine->ActiveControl(), edit);
  EXPECT_EQ(edit->Selection().StartPos, 0);
  EXPECT_EQ(edit->Selection().EndPos, 0);
  Host.Type(U"x");
  EXPECT_EQ(edit->Text(), "abc");
  EXPECT_TRUE(backGot.empty());  // the keys go to no control at all

  // Closing its window leaves the focus on the box too.
  edit->SetVisible(true);
  form->Close();
  EXPECT_EQ(Engine->ActiveControl(), edit);
  Host.Type(U"x");
  EXPECT_EQ(edit->Text(), "abc");
  EXPECT_TRUE(backGot.empty());

  // Showing the window again puts the focus back into the box.
  form->Show();
  EXPECT_EQ(Engine->ActiveControl(), edit);
  Host.Type(U"x");
  EXPECT_EQ(edit->Text(), "xabc");

  // With nothing focused the window last in the root's list gets the keys.
  Engine->SetActiveControl(nullptr);
  back->BringToFront();
  Host.Type(U"y");
  EXPECT_EQ(backGot, U"y");
}

TEST_F(EngineTest, OneWheelNotchReachesTheControlTwice) {
  TAForm* form = NewForm(0, 0, 300, 300);
  TAButton* button = NewButton(form, 10, 10);
  int downs = 0, ups = 0;
  button->OnMouseWheelDown = [&](TAControl*, TShiftState, TPointI, bool&) { ++downs; };
  button->OnMouseWheelUp = [&](TAControl*, TShiftState, TPointI, bool&) { ++ups; };
  Host.Move(15, 15);
  // Once through the control's own wheel handling, once through the host's wheel-down event.
  Host.RaiseMouseWheel(0, -120, {15, 15});
  EXPECT_EQ(downs, 2);
  Host.RaiseMouseWheel(0, 240, {15, 15});
  EXPECT_EQ(ups, 4);
  // Half notches add up, in the control and in the host alike.
  Host.RaiseMouseWheel(0, -60, {15, 15});
  EXPECT_EQ(downs, 2);
  Host.RaiseMouseWheel(0, -60, {15, 15});
  EXPECT_EQ(downs, 4);
  // A control's wheel handler that marks the wheel handled skips only the control's own step: the engine
  // does not pass that on to the host, whose wheel-down event still comes.
  button->OnMouseWheel = [](TAControl*, TShiftState, int, TPointI, bool& handled) { handled = true; };
  Host.RaiseMouseWheel(0, -120, {15, 15});
  EXPECT_EQ(downs, 5);
  button->OnMouseWheel = nullptr;
  // Over no control the host's own wheel-down event still comes.
  int hostDowns = 0;
  Engine->SetParent(nullptr);
  Host.Events.OnMouseWheelDown = [&](TShiftState, TPointI, bool&) { ++hostDowns; };
  Engine->SetParent(&Host);
  Host.Move(900, 700);
  Host.RaiseMouseWheel(0, -120, {900, 700});
  EXPECT_EQ(hostDowns, 1);
  EXPECT_EQ(downs, 5);
}

TEST_F(EngineTest, WindowDragsAreClampedToTheRoot) {
  struct Case {
    const char* name;
    int toX;
    int wantLeft;
  };
  const Case cases[] = {{"far left", -5000, 0}, {"far right", 9000, 3100}, {"inside", 300, 1280}};
  for (const Case& c : cases) {
    Engine->Clear();
    TAForm* form = NewForm(100, 100, 400, 200);
    Host.Press(120, 110);
    Host.Move(c.toX, 110, ssLeft);
    Host.Release(c.toX, 110);
    EXPECT_EQ(form->Left(), c.wantLeft) << c.name;
    EXPECT_FALSE(form->IsMoving()) << c.name;
  }
  // A right press does not drag.
  TAForm* form = NewForm(100, 100, 400, 200);
  Host.Press(120, 110, TMouseButton::mbRight, ssRight);
  EXPECT_FALSE(form->IsMoving());
}

TEST_F(EngineTest, BoundsClampAgainstTheParent) {
  // Parent 320 wide with a border of 1: a child 80 wide goes at most to 320 - 1 - 80 + 500 = 739.
  TAForm* form = NewForm(0, 0, 320, 240);
  TAButton* child = NewButton(form, 0, 0, 80, 20);
  child->SetLeft(1000);
  EXPECT_EQ(child->Left(), 739);
  child->SetLeft(-5);
  EXPECT_EQ(child->Left(), 1);
  // A window written at Left 2950 first gets its width cut at the root's far edge.
  form->SetLeft(2950);
  form->SetWidth(400);
  EXPECT_EQ(form->Width(), 50);
  int resized = 0;
  child->OnResize = [&](TAControl*) { ++resized; };
  child->SetBounds(child->Left(), child->Top(), child->Width(), child->Height());
  EXPECT_EQ(resized, 0);
}

TEST_F(EngineTest, WindowsAreNamedInCreationOrder) {
  for (int i = 0; i < 10; ++i) NewForm(0, 0, 10, 10);
  EXPECT_EQ(CurrentUIForm, "Form10");
  EXPECT_NE(Engine->AForm("form1"), nullptr);
  EXPECT_EQ(Engine->AForm("Form11"), nullptr);
  TAButton* b = NewButton(Engine->AForm("Form3"), 0, 0);
  EXPECT_EQ(Engine->AButton("Form3", b->Name()), b);
  EXPECT_EQ(Engine->ALabel("Form3", b->Name()), nullptr);
  EXPECT_EQ(Engine->AButton("Form4", b->Name()), nullptr);
}

TEST_F(EngineTest, ANewControlTakesTheLowestNumberNoSiblingNameHas) {
  TAForm* form = NewForm(0, 0, 300, 300);
  std::vector<TAButton*> buttons;
  for (int i = 0; i < 5; ++i) buttons.push_back(NewButton(form, 0, 0));
  EXPECT_EQ(buttons[4]->Name(), "Button5");
  // Names that only look like a number (leading zero, letters after it) and names in another letter
  // case count as they compare: "button2" holds 2, "Button03" and "Button4x" hold nothing.
  buttons[1]->SetName("button2");
  buttons[2]->SetName("Button03");
  buttons[3]->SetName("Button4x");
  EXPECT_EQ(NewButton(form, 0, 0)->Name(), "Button3");
  EXPECT_EQ(NewButton(form, 0, 0)->Name(), "Button4");
  EXPECT_EQ(NewButton(form, 0, 0)->Name(), "Button6");
  // Another kind counts its own numbers.
  EXPECT_EQ(NewControl<TAEditBox>(form)->Name(), "EditBox1");
}

TEST_F(EngineTest, ButtonStatePrecedenceIsDisabledPressedHoverNormal) {
  TAForm* form = NewForm(0, 0, 300, 300);
  TXQIMGEntry* const normal = reinterpret_cast<TXQIMGEntry*>(1);
  TXQIMGEntry* const hover = reinterpret_cast<TXQIMGEntry*>(2);
  TXQIMGEntry* const pressed = reinterpret_cast<TXQIMGEntry*>(3);
  TXQIMGEntry* const disabled = reinterpret_cast<TXQIMGEntry*>(4);
  for (std::uint32_t i = 1; i <= 4; ++i) Images[reinterpret_cast<TXQIMGEntry*>(i)] = TTexture{i * 10};
  struct Case {
    bool enabled, pressed, hover, disabledImage;
    std::uint32_t want;
  };
  const Case cases[] = {
      {true, false, false, true, 10}, {true, false, true, true, 20},   {true, true, true, true, 30},
      {false, true, true, true, 40},  {false, false, false, false, 0}, {true, true, false, true, 30},
  };
  for (const Case& c : cases) {
    auto* b = NewControl<TAButton>(form);
    b->SetImageEntry(normal);
    b->SetImageHover(hover);
    b->SetImagePressed(pressed);
    if (c.disabledImage) b->SetImageDisabled(disabled);
    b->SetEnabled(c.enabled);
    if (c.hover) b->MouseEnter();
    if (c.pressed) b->MouseDown(TMouseButton::mbLeft, ssLeft, 0, 0);
    EXPECT_EQ(b->AImage(), TTexture{c.want}) << c.enabled << c.pressed << c.hover;
  }
}

TEST_F(EngineTest, ImagesScaleAndLabelsDrawTheirWholeText) {
  TAForm* form = NewForm(100, 50, 300, 300);
  auto* image = NewControl<TAImage>(form);
  TXQIMGEntry* const node = reinterpret_cast<TXQIMGEntry*>(7);
  Images[node] = TTexture{70};
  Canvas.TextureSizes[70] = {40, 30};
  image->SetImageEntry(node);
  image->SetBounds(10, 20, 40, 30);
  image->ScaleX = 0.5f;
  image->ScaleY = 2.0f;
  auto* label = NewControl<TALabel>(form);
  label->SetText("a long label text");
  label->SetLabelFontColor({0xFF0000FFu, 0xFF00FF00u});
  Engine->Render();
  ASSERT_EQ(Canvas.Of("scale").size(), 1u);
  const gfx::RectF r = Canvas.Of("scale")[0].Rect;
  EXPECT_EQ(r.left, 110);
  EXPECT_EQ(r.top, 70);
  EXPECT_EQ(r.width, 20);
  EXPECT_EQ(r.height, 60);
  ASSERT_EQ(Canvas.Of("text").size(), 1u);
  EXPECT_EQ(Canvas.Of("text")[0].Text, "a long label text");
  EXPECT_EQ(Canvas.Family, "Arial");
  EXPECT_EQ(Canvas.Size, 11);
}

TEST_F(EngineTest, DraggingALabelMovesItsWindow) {
  TAForm* form = NewForm(100, 100, 300, 300);
  auto* label = NewControl<TALabel>(form);
  label->SetBounds(10, 10, 80, 20);
  Host.Press(115, 115);
  Host.Move(215, 165, ssLeft);
  Host.Release(215, 165);
  EXPECT_EQ(form->Left(), 1200);
  EXPECT_EQ(form->Top(), 1150);
  label->SetCanMoveHandle(false);
  Host.Press(215, 165);
  Host.Move(300, 300, ssLeft);
  EXPECT_EQ(form->Left(), 1200);
}

}  // namespace

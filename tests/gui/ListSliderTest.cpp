// List box and slider geometry, scrolling and drags; check box, progress bar and drop panel.
#include <gtest/gtest.h>

#include "gui/ACheckBox.h"
#include "gui/AForm.h"
#include "gui/AListBox.h"
#include "tests/gui/GuiTestSupport.h"

namespace {

// Every control is built on the single 600 x 600 form that SetUp makes, so the engine fixture's
// own setup has to run before it.
class ListSliderTest : public guitest::EngineFixture {
protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Form = NewForm(0, 0, 600, 600);
  }
  TAListBox* NewList(int Lines, int Height = 120) {
    auto* list = NewControl<TAListBox>(Form);
    list->SetBounds(100, 100, 120, Height);
    std::vector<std::string> lines;
    for (int i = 0; i < Lines; ++i) lines.push_back("line " + std::to_string(i));
    list->SetLines(lines);
    return list;
  }
  TAForm* Form = nullptr;
};

TEST_F(ListSliderTest, ListContentAndThumb) {
  TAListBox* list = NewList(10);
  // The view is the 120-pixel list less 3 pixels of border on each side; with 186 pixels of
  // content, the furthest the list can scroll is 114 - 186 = -72.
  EXPECT_EQ(list->ViewHeight(), 114);
  EXPECT_EQ(list->VirtualHeight(), 186);
  EXPECT_EQ(list->SliderHeight(), 50);
  EXPECT_TRUE(list->ButtonSlider().IsEnabled());
  EXPECT_TRUE(list->ButtonDown().IsEnabled());
  // At the top of its range the up button is disabled, while the thumb and the down button are
  // enabled.
  EXPECT_FALSE(list->ButtonUp().IsEnabled());
  // Three lines fit in the 114-pixel view, so there is nothing to scroll and the thumb and down
  // button are disabled.
  TAListBox* fits = NewList(3);
  EXPECT_FALSE(fits->ButtonSlider().IsEnabled());
  EXPECT_FALSE(fits->ButtonDown().IsEnabled());
}

TEST_F(ListSliderTest, ListKeysAndWheel) {
  TAListBox* list = NewList(10);
  list->SetFocus();
  Host.Key(vk::Up);
  EXPECT_EQ(list->ItemIndex(), 0);
  // Eight Down presses move the selection from 0 to 8, one line each.
  for (int i = 0; i < 8; ++i) Host.Key(vk::Down);
  EXPECT_EQ(list->ItemIndex(), 8);
  EXPECT_LT(list->VirtualPosition(), 0);  // line 8 scrolled into view
  Host.Key(vk::Home);
  EXPECT_EQ(list->VirtualPosition(), 0);
  EXPECT_EQ(list->ItemIndex(), 8);  // the selection stays
  Host.Key(vk::End);
  // VirtualPosition is the content's negative offset, so End scrolls it to the bottom at 114 - 186
  // = -72.
  EXPECT_EQ(list->VirtualPosition(), 114 - 186);
  Host.Key(vk::Home);
  // One notch reaches the list twice, so it scrolls two lines.
  Host.Move(150, 150);
  // A negative wheel delta scrolls down; -36 is twice the 18-pixel step that one down-button click
  // takes below, and the opposite notch returns the list to 0.
  Host.RaiseMouseWheel(0, -120, {150, 150});
  EXPECT_EQ(list->VirtualPosition(), -36);
  Host.RaiseMouseWheel(0, 120, {150, 150});
  EXPECT_EQ(list->VirtualPosition(), 0);
  // An index past the last line (10, where the lines are 0..9) leaves no selection, which reads as
  // -1.
  list->SetItemIndex(10);
  EXPECT_EQ(list->ItemIndex(), -1);
}

TEST_F(ListSliderTest, ListButtonsAndThumbDrag) {
  TAListBox* list = NewList(10);
  // The down button is the strip's bottom 16 pixels: x 100 + 120 - 3 - 16 .. 217, y 201 .. 217.
  Host.Press(210, 210);
  Host.Move(300, 300, ssLeft);
  Host.Release(300, 300);
  EXPECT_EQ(list->VirtualPosition(), 0);  // released elsewhere
  Host.Press(210, 210);
  Host.Release(210, 210);
  // One click on the down button scrolls by one 18-pixel line.
  EXPECT_EQ(list->VirtualPosition(), -18);
  // The thumb: dragging it down scrolls down.
  const int thumbTop = 100 + 3 + 16 - list->SliderPos();
  Host.Press(210, thumbTop + 5);
  ASSERT_TRUE(list->ButtonSlider().IsPressed());
  Host.Move(210, thumbTop + 25, ssLeft);
  EXPECT_LT(list->VirtualPosition(), -18);
  // A drag far below the strip cannot pass the bottom: the position stops at -72.
  Host.Move(210, thumbTop + 500, ssLeft);
  EXPECT_EQ(list->VirtualPosition(), 114 - 186);  // clamped
  Host.Release(210, thumbTop + 500);
  // A press on a line selects it.
  list->SetItemIndex(-1);
  // x 120 lies left of the scroll strip, which starts at x 201, so the press lands on a line of
  // text.
  Host.Press(120, 105);
  EXPECT_GE(list->ItemIndex(), 0);
}

TEST_F(ListSliderTest, AListWithNoRoomForItsThumbTrackDoesNotScrollByDragging) {
  // View height 32: the two buttons take all of it.
  TAListBox* list = NewList(10, 38);
  ASSERT_EQ(list->ViewHeight(), 32);
  const int thumbTop = 100 + 3 + 16 - list->SliderPos();
  // A press just inside the thumb's top and a 19-pixel drag would scroll a list with any track;
  // here the position stays at 0.
  Host.Press(210, thumbTop + 1);
  Host.Move(210, thumbTop + 20, ssLeft);
  EXPECT_EQ(list->VirtualPosition(), 0);
}

TEST_F(ListSliderTest, SliderZonesKeysAndDrag) {
  auto* slider = NewControl<TASlider>(Form);
  // A slider at (100, 100), 102 wide and 26 high; the presses at y 110 fall across its middle.
  slider->SetBounds(100, 100, 102, 26);
  const int x = 100, y = 110;
  struct Case {
    int dx;
    int want;
  };
  // Each press at dx from the slider's left edge, away from the thumb, sets the position to the
  // value paired with it, so the table's presses land on 0, 25, 50, 75 and 100.
  const Case zones[] = {{5, 0}, {20, 25}, {50, 50}, {70, 75}, {90, 100}};
  for (const Case& c : zones) {
    slider->SetPosition(100);  // the thumb at the far right, out of the way
    Host.Press(x + c.dx, y);
    Host.Release(x + c.dx, y);
    EXPECT_EQ(slider->Position(), c.want) << c.dx;
  }
  slider->SetFocus();
  slider->SetPosition(98);
  // Right from 98 and Left from 3 both end exactly on the limits 0 and 100, so a key step never
  // carries the position past an end.
  Host.Key(vk::Right);
  EXPECT_EQ(slider->Position(), 100);
  slider->SetPosition(3);
  Host.Key(vk::Left);
  EXPECT_EQ(slider->Position(), 0);
  // Dragging the thumb from 0 by half the track.
  const int t = slider->TrackLength();
  Host.Press(x + 3 + 2, y);
  ASSERT_TRUE(slider->ButtonSlider().IsPressed());
  Host.Move(x + 5 + t / 2, y, ssLeft);
  EXPECT_EQ(slider->Position(), 50);
  Host.Release(x + 5 + t / 2, y);
  // A slider no wider than its thumb has no track.
  auto* narrow = NewControl<TASlider>(Form);
  // At width 14 the thumb leaves no track, so a 35-pixel drag changes nothing.
  narrow->SetBounds(300, 300, 14, 26);
  ASSERT_EQ(narrow->TrackLength(), 0);
  Host.Press(305, 310);
  Host.Move(340, 310, ssLeft);
  EXPECT_EQ(narrow->Position(), 0);
}

TEST_F(ListSliderTest, CheckBoxToggles) {
  auto* box = NewControl<TACheckBox>(Form);
  box->SetBounds(100, 100, 120, 24);
  // BoxOrigin is the box's top-left in the same coordinates the host presses use; presses 4 pixels
  // in hit the box itself.
  const TPointI at = box->BoxOrigin();
  // A new check box starts checked.
  EXPECT_TRUE(box->Checked);
  Host.Press(at.X + 4, at.Y + 4);
  Host.Release(at.X + 4, at.Y + 4);
  EXPECT_FALSE(box->Checked);
  // Space toggles it back; no SetFocus is called, so the key reaches the box after the click.
  Host.Key(vk::Space);
  EXPECT_TRUE(box->Checked);
  Host.Press(at.X + 60, at.Y + 4);  // beside the box
  Host.Release(at.X + 60, at.Y + 4);
  EXPECT_TRUE(box->Checked);
  // ReadOnly blocks both the key and the click, and the box stays checked.
  box->ReadOnly = true;
  Host.Key(vk::Space);
  Host.Press(at.X + 4, at.Y + 4);
  Host.Release(at.X + 4, at.Y + 4);
  EXPECT_TRUE(box->Checked);
  // Rendering the checked box draws one quad, 3 pixels in from the box's left and 6.5 below its
  // top.
  Engine->Render();
  ASSERT_EQ(Canvas.Of("quad").size(), 1u);
  EXPECT_FLOAT_EQ(Canvas.Of("quad")[0].Rect.left, static_cast<float>(at.X + 3));
  EXPECT_FLOAT_EQ(Canvas.Of("quad")[0].Rect.top, static_cast<float>(at.Y) + 6.5f);
}

TEST_F(ListSliderTest, ProgressBarFill) {
  auto* bar = NewControl<TAProgressBar>(Form);
  // The bar is at x 100 and 102 wide; its fill starts 2 pixels in, at x 102.
  bar->SetBounds(100, 100, 102, 26);
  struct Case {
    int position;
    bool drawn;
    float right;
  };
  // Position 50 puts the fill's right edge at 150 and position 100 at 200; position 1 draws no
  // fill, only the border strips.
  const Case cases[] = {{50, true, 150}, {1, false, 0}, {100, true, 200}};
  for (const Case& c : cases) {
    bar->SetPosition(c.position);
    // Clearing the recorded calls before each render keeps earlier frames' fills out of the count.
    Canvas.Calls.clear();
    Engine->Render();
    const auto fills = Canvas.Of("fill");
    // Four border strips, then the bar.
    ASSERT_EQ(fills.size(), c.drawn ? 5u : 4u) << c.position;
    if (c.drawn) {
      EXPECT_EQ(fills[4].Rect.left, 102) << c.position;
      EXPECT_EQ(fills[4].Rect.left + fills[4].Rect.width, c.right) << c.position;
    }
  }
}

TEST_F(ListSliderTest, DropPanelsMoveAndExchangeItems) {
  auto* a = NewControl<TADropPanel>(Form);
  a->SetColumns(2);
  a->SetRows(1);
  a->SetBounds(10, 10, 0, 0);
  a->SetWidth(0);
  a->SetHeight(0);
  auto* b = NewControl<TADropPanel>(Form);
  b->SetColumns(2);
  b->SetRows(1);
  b->SetBounds(200, 10, 0, 0);
  b->SetWidth(0);
  b->SetHeight(0);
  // Although bounds and sizes of 0 were asked for, the panel takes its width from its columns: two
  // 32-pixel cells with a 1-pixel line before, between and after them give 2 * 32 + 3 = 67.
  EXPECT_EQ(a->Width(), 2 * 32 + 3);
  // An ID of -1 marks an empty cell; here a[0] and b[1] are filled and a[1] and b[0] are empty.
  a->GetItem(0)->ID = 7;
  b->GetItem(1)->ID = 9;
  // A cell's centre is 1 pixel of border, then 33 pixels per cell (32 plus a line), then 16 to the
  // middle; y is likewise 1 + 16.
  const auto cellCentre = [](TADropPanel* p, int c) {
    return TPointI{p->ClientLeft() + 1 + c * 33 + 16, p->ClientTop() + 17};
  };
  // a[0] onto the empty b[0]: moved.
  TPointI from = cellCentre(a, 0), to = cellCentre(b, 0);
  Host.Press(from.X, from.Y);
  Host.Move(from.X + 5, from.Y, ssLeft);
  Host.Move(to.X, to.Y, ssLeft);
  Host.Release(to.X, to.Y);
  EXPECT_EQ(a->GetItem(0)->ID, -1);
  EXPECT_EQ(b->GetItem(0)->ID, 7);
  // The drop ends the drag, so a holds no dragged item afterwards.
  EXPECT_FALSE(a->DragItem());
  // b[0] onto b[1]: exchanged.
  from = cellCentre(b, 0);
  to = cellCentre(b, 1);
  Host.Press(from.X, from.Y);
  Host.Move(to.X, to.Y, ssLeft);
  Host.Release(to.X, to.Y);
  // Dropping onto a filled cell swaps the two IDs.
  EXPECT_EQ(b->GetItem(0)->ID, 9);
  EXPECT_EQ(b->GetItem(1)->ID, 7);
  // Released outside any panel: nothing moves.
  from = cellCentre(b, 0);
  Host.Press(from.X, from.Y);
  Host.Move(500, 500, ssLeft);
  Host.Release(500, 500);
  EXPECT_EQ(b->GetItem(0)->ID, 9);
  // Resizing empties every cell and forgets a drag from them.
  Host.Press(from.X, from.Y);
  // A press alone makes b the drag source; changing the row count then clears every cell and that
  // source as well.
  ASSERT_EQ(DropPanelDragSource().Panel, b);
  b->SetRows(3);
  EXPECT_EQ(b->GetItem(0)->ID, -1);
  EXPECT_EQ(DropPanelDragSource().Panel, nullptr);
}

}  // namespace

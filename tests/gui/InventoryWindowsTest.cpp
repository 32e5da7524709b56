// The inventory window (grids, carrying an item, the scroll bar, the carried icon at the mouse) and
// the equipment window (one page at a time) on the sample game; windows whose skins are missing.
#include <gtest/gtest.h>

#include <algorithm>

#include <QImage>

#include "core/XQIMGFile.h"
#include "gui/StatusBar3MainBar.h"
#include "gui/UIWindow2Item.h"
#include "gui/UIWindow4Equip.h"
#include "gui/UI_Utils.h"
#include "platform/gfx/Texture.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/ScreenFixture.h"
#include "world/MobDrop.h"
#include "tests/support/WorldFixture.h"

namespace {

const std::string kItem = "UI.xq/UIWindow2.img/Item/";
const std::string kEquip = "UI.xq/UIWindow4.img/Equip/";

class InventoryTest : public guitest::ScreenFixture {
protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    if (IsSkipped()) return;
    OpenGame();
  }
  virtual void OpenGame() { OpenSampleGame(); }

  static TAForm* Window(const std::string& Key) { return UIFormDict.contains(Key) ? UIFormDict[Key] : nullptr; }
  static TAImage* Slot(int Tab, int Place) { return InventoryGrids[Tab].At(Place); }
  // A press and release at the middle of a shown control (display and client sizes are equal).
  void Click(const TAControl* Control) {
    ASSERT_NE(Control, nullptr);
    ASSERT_TRUE(Control->IsShowing());
    const int x = Control->ClientLeft() + Control->Width() / 2, y = Control->ClientTop() + Control->Height() / 2;
    ASSERT_EQ(UIEngine->Root()->ControlAtPos({x, y}, false, true, true), Control);
    Host.Press(x, y);
    Host.Release(x, y);
  }
  void ClickSlot(int Tab, int Place) { Click(Slot(Tab, Place)); }
  void ClickTab(int Tab) { Click(UIImageDict.at(kItem + "Tab/disabled/" + std::to_string(Tab))); }
  // Drags the scroll thumb so that its top would land on Top (before the thumb's own limits).
  void DragThumbTo(int Top) {
    TAImage* thumb = UIImageDict.at(kItemThumbKey);
    const int x = thumb->ClientLeft() + 5, y = thumb->ClientTop() + 10;
    Host.Press(x, y);
    Host.Move(x, y + Top - thumb->Top(), ssLeft);
    Host.Release(x, y + Top - thumb->Top());
  }
  // Every slot of the tab whose image is shown, by place.
  static std::vector<int> ShownPlaces(int Tab) {
    std::vector<int> shown;
    for (int i = 0; i < TSlots::kCount; ++i)
      if (Slot(Tab, i)->Visible()) shown.push_back(i);
    return shown;
  }
  static std::vector<int> Range(int From, int To) {
    std::vector<int> r;
    for (int i = From; i < To; ++i) r.push_back(i);
    return r;
  }
};

TEST_F(InventoryTest, FirstBuildFillsTheGridsFromTheGameData) {
  CreateItemForm();
  ASSERT_TRUE(ItemFormBuilt());
  TAForm* form = Window(kItemFormPath);
  EXPECT_EQ(form->Left(), 1417);
  EXPECT_EQ(form->Top(), 1200);
  struct Case {
    int Tab;
    std::vector<std::string> IDs;  // slots 0, 1, ... in order
  };
  const Case cases[] = {{0, {"01302001"}},
                        {1, {"02010009", "02000005", "02000001"}},
                        {2, {}},
                        {3, {}},
                        {4, {"05010000", "05010001", "05010000"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Tab);
    for (int i = 0; i < TSlots::kCount; ++i) {
      TAImage* slot = Slot(c.Tab, i);
      ASSERT_NE(slot, nullptr);
      EXPECT_EQ(slot->Parent(), form);
      EXPECT_EQ(slot->Tag, i);
      const bool filled = i < static_cast<int>(c.IDs.size());
      EXPECT_EQ(slot->ID, filled ? c.IDs[i] : "");
      EXPECT_EQ(slot->ImageEntry() != nullptr, filled) << i;
      if (filled) {
        // The icon's own picture, cached for the scene draw, sizes the slot.
        EXPECT_TRUE(UITextureCache.contains(slot->ImageEntry()));
        EXPECT_EQ(slot->Width(), 32);
        EXPECT_EQ(slot->Height(), 32);
      }
    }
  }
  // Tab 0 first, its six upper rows in view; the other grids hidden.
  EXPECT_EQ(CurrentItemTab, 0);
  EXPECT_EQ(ShownPlaces(0), Range(0, 24));
  for (int tab = 1; tab < 5; ++tab) EXPECT_TRUE(ShownPlaces(tab).empty()) << tab;
  EXPECT_EQ(Slot(0, 5)->Left(), 46);
  EXPECT_EQ(Slot(0, 5)->Top(), 85);
  EXPECT_TRUE(UIImageDict.at(kItem + "Tab/enabled/0")->Visible());
  EXPECT_FALSE(UIImageDict.at(kItem + "Tab/enabled/1")->Visible());
  EXPECT_EQ(UIImageDict.at(kItemThumbKey)->Height(), 26);
  EXPECT_EQ(UILabelDict.at("ItemQuil")->Text(), "991,332,550");

  EXPECT_EQ(ItemCategoryDir("09000001"), "Special");
  EXPECT_EQ(ItemCategoryDir("01302001"), "");
  // A missing icon adds nothing; a full grid takes no 97th item.
  AddInventoryItem("02999999");
  EXPECT_EQ(Slot(1, 3)->ImageEntry(), nullptr);
  for (int i = 0; i < 96; ++i) AddInventoryItem("02000001");
  EXPECT_EQ(Slot(1, 95)->ID, "02000001");
  EXPECT_EQ(Slot(1, 0)->ID, "02010009");
  EXPECT_EQ(Slot(1, 1)->ID, "02000005");
}

TEST_F(InventoryTest, PickingUpAndPuttingDownSwapsSlots) {
  CreateItemForm();
  ClickTab(1);
  ASSERT_EQ(CurrentItemTab, 1);
  TAImage* apple = Slot(1, 0);
  TAImage* empty5 = Slot(1, 5);

  // An empty slot with nothing carried: nothing.
  ClickSlot(1, 3);
  EXPECT_FALSE(ItemDragging);
  EXPECT_EQ(DraggedItemEntry, nullptr);

  ClickSlot(1, 0);
  ASSERT_TRUE(ItemDragging);
  EXPECT_EQ(DragSourceSlot, apple);
  EXPECT_EQ(DraggedItemEntry, apple->ImageEntry());
  ClickSlot(1, 5);
  EXPECT_FALSE(ItemDragging);
  EXPECT_EQ(DraggedItemEntry, nullptr);
  // The item now lies in the second row, second column; the empty slot took its place.
  EXPECT_EQ(Slot(1, 5), apple);
  EXPECT_EQ(apple->Tag, 5);
  EXPECT_EQ(apple->Left(), 46);
  EXPECT_EQ(apple->Top(), 85);
  EXPECT_EQ(Slot(1, 0), empty5);
  EXPECT_EQ(empty5->Tag, 0);
  EXPECT_EQ(empty5->Left(), 10);
  EXPECT_EQ(empty5->Top(), 50);

  // Putting an item back on its own slot changes nothing.
  TAImage* potion = Slot(1, 1);
  ClickSlot(1, 1);
  ClickSlot(1, 1);
  EXPECT_FALSE(ItemDragging);
  EXPECT_EQ(Slot(1, 1), potion);
  EXPECT_EQ(potion->Left(), 46);

  // A tab switch puts a carried item back: it stays where it was and the icon goes.
  ClickSlot(1, 2);
  ASSERT_TRUE(ItemDragging);
  ClickTab(2);
  EXPECT_FALSE(ItemDragging);
  EXPECT_EQ(DraggedItemEntry, nullptr);
  EXPECT_EQ(Slot(1, 2)->ID, "02000001");

  // Carried across a scroll: the item shows at its new place, the emptied slot leaves the view.
  ClickTab(1);
  ClickSlot(1, 1);
  DragThumbTo(kItemThumbMax);
  ASSERT_TRUE(ItemDragging);
  ClickSlot(1, 91);  // the lowest row in view at the bottom of the track
  EXPECT_EQ(Slot(1, 91), potion);
  EXPECT_TRUE(potion->Visible());
  EXPECT_EQ(potion->Top(), 225);
  EXPECT_FALSE(Slot(1, 1)->Visible());
  EXPECT_EQ(ShownPlaces(1), Range(68, 92));
}

TEST_F(InventoryTest, TheScrollBarMovesTheGridOneRowPerTenPixels) {
  CreateItemForm();
  ASSERT_EQ(kItemThumbMin, 58);
  ASSERT_EQ(kItemThumbMax, 223);
  struct Case {
    int DragTo;    // where the thumb is dragged
    int ThumbTop;  // where it stays
    int Rows;      // rows scrolled: (Top - 50) div 10
  };
  const Case cases[] = {{58, 58, 0}, {59, 59, 0},   {60, 60, 1},    {69, 69, 1},    {70, 70, 2},
                        {79, 79, 2}, {140, 140, 9}, {223, 223, 17}, {400, 223, 17}, {0, 58, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.DragTo);
    DragThumbTo(c.DragTo);
    EXPECT_EQ(UIImageDict.at(kItemThumbKey)->Top(), c.ThumbTop);
    EXPECT_EQ(ItemThumbTops[0], c.ThumbTop);
    EXPECT_EQ(ShownPlaces(0), Range(4 * c.Rows, 4 * c.Rows + 24));
    EXPECT_EQ(Slot(0, 4 * c.Rows)->Top(), 50);
  }
  // At the bottom of the track rows 17 to 22 show: the last row stays out of view.
  DragThumbTo(kItemThumbMax);
  EXPECT_FALSE(Slot(0, TSlots::kCount - 1)->Visible());

  // Each tab keeps its own scroll place.
  DragThumbTo(kItemThumbMax);
  ClickTab(4);
  EXPECT_EQ(UIImageDict.at(kItemThumbKey)->Top(), kItemThumbMin);
  EXPECT_EQ(ShownPlaces(4), Range(0, 24));
  EXPECT_TRUE(ShownPlaces(0).empty());
  ClickTab(0);
  EXPECT_EQ(UIImageDict.at(kItemThumbKey)->Top(), kItemThumbMax);
  EXPECT_EQ(ShownPlaces(0), Range(68, 92));
}

TEST_F(InventoryTest, ClosingTheWindowPutsTheCarriedItemBack) {
  CreateItemForm();
  ClickTab(4);
  ClickSlot(4, 1);
  ASSERT_NE(DraggedItemEntry, nullptr);
  Click(UIButtonDict.at("ItemFormClose"));
  EXPECT_FALSE(Window(kItemFormPath)->Visible());
  EXPECT_FALSE(ItemDragging);
  EXPECT_EQ(DraggedItemEntry, nullptr);
  Recorder.Calls.clear();
  DrawDraggedItem();
  EXPECT_TRUE(Recorder.Calls.empty());

  // Opened again: the same tab and items, and the thumb still scrolls.
  const int controls = Window(kItemFormPath)->ControlCount();
  CreateItemForm();
  EXPECT_TRUE(Window(kItemFormPath)->Visible());
  EXPECT_EQ(Window(kItemFormPath)->ControlCount(), controls);
  EXPECT_EQ(CurrentItemTab, 4);
  EXPECT_EQ(Slot(4, 1)->ID, "05010001");
  DragThumbTo(kItemThumbMax);
  EXPECT_EQ(ShownPlaces(4), Range(68, 92));
}

TEST_F(InventoryTest, TheCarriedIconIsDrawnAtTheMouseInDisplayCoordinates) {
  CreateItemForm();
  ClickSlot(0, 0);
  ASSERT_NE(DraggedItemEntry, nullptr);
  const TTexture icon = UITextureCache.at(DraggedItemEntry);
  ASSERT_TRUE(icon);
  struct Case {
    int ClientW, ClientH;
    TPointI Mouse;
    float X, Y;
  };
  const Case cases[] = {{2048, 1536, {100, 51}, 50, 25}, {800, 600, {400, 300}, 512, 384}, {1024, 768, {7, 9}, 7, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ClientW);
    Host.Width = c.ClientW;
    Host.Height = c.ClientH;
    Host.Mouse = c.Mouse;
    Recorder.Calls.clear();
    DrawDraggedItem();
    ASSERT_EQ(Recorder.Calls.size(), 1u);
    EXPECT_EQ(Recorder.Calls[0].Texture, icon);
    EXPECT_FLOAT_EQ(Recorder.Calls[0].Rect.left, c.X);
    EXPECT_FLOAT_EQ(Recorder.Calls[0].Rect.top, c.Y);
  }
}

// The controls of every page that the data has, by page.
std::vector<std::vector<TAControl*>> PageControls() {
  std::vector<std::vector<TAControl*>> pages(4);
  for (int page = 0; page < 4; ++page)
    for (const std::string& key : EquipPageKeys(page)) {
      if (UIButtonDict.contains(key)) pages[page].push_back(UIButtonDict[key]);
      if (UIImageDict.contains(key)) pages[page].push_back(UIImageDict[key]);
    }
  return pages;
}

TEST_F(InventoryTest, TheEquipmentTabBarShowsExactlyOnePage) {
  CreateEquipForm();
  TAForm* form = Window(kEquipFormPath);
  ASSERT_NE(form, nullptr);
  const auto pages = PageControls();
  // 40 slots less the one the data lacks, 30_2, background and three buttons; 27 + 4 cash slots
  // (never 114), background and one button; 18 slots, food, item root, background, two buttons;
  // seven slots, background and one button.
  EXPECT_EQ(pages[0].size(), 39u + 1 + 1 + 3);
  EXPECT_EQ(pages[1].size(), 31u + 1 + 1);
  EXPECT_EQ(pages[2].size(), 18u + 2 + 1 + 2);
  EXPECT_EQ(pages[3].size(), 7u + 1 + 1);
  EXPECT_TRUE(HasImgEntry(kEquip + "Cash/Slots/114"));
  EXPECT_FALSE(UIImageDict.contains(kEquip + "Cash/Slots/114"));
  EXPECT_FALSE(UIImageDict.contains(kEquip + "Equip/Slots/65"));

  const auto expectPage = [&](int shown) {
    for (int page = 0; page < 4; ++page)
      for (const TAControl* control : pages[page]) {
        EXPECT_EQ(control->Parent(), form);
        EXPECT_EQ(control->Visible(), page == shown) << control->Name() << " of page " << page;
      }
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(UIImageDict.at(kEquip + "Tab/enabled/" + std::to_string(i))->Visible(), i == shown);
    EXPECT_EQ(CurrentEquipTab, shown);
  };
  expectPage(0);
  for (int tab : {1, 0, 3, 2, 2}) {
    SCOPED_TRACE(tab);
    if (tab != CurrentEquipTab) Click(UIImageDict.at(kEquip + "Tab/disabled/" + std::to_string(tab)));
    expectPage(tab);
  }

  // The equipment, cash and android backgrounds are built after their page's buttons and slots, so they
  // are drawn over them (and are hit first); the pet page's background is built before its pieces.
  const std::vector<TAControl*>& order = form->PlainControls();
  const auto place = [&](const TAControl* control) {
    return std::find(order.begin(), order.end(), control) - order.begin();
  };
  const char* backgrounds[] = {"Equip/backgrnd", "Cash/backgrnd", "Pet/backgrnd", "Android/backgrnd"};
  for (int page = 0; page < 4; ++page) {
    SCOPED_TRACE(page);
    const TAControl* back = UIImageDict.at(kEquip + backgrounds[page]);
    for (const TAControl* control : pages[page]) {
      if (control != back) {
        EXPECT_EQ(place(control) < place(back), page != 2) << control->Name();
      }
    }
  }
  Click(UIImageDict.at(kEquip + "Tab/disabled/3"));
  const TAControl* slot = UIImageDict.at(kEquip + "Android/Slots/1200");
  const TAControl* back = UIImageDict.at(kEquip + "Android/backgrnd");
  const int x = slot->ClientLeft() + slot->Width() / 2, y = slot->ClientTop() + slot->Height() / 2;
  // The sample's page background spans the slots, so it is what lies under the mouse there.
  ASSERT_TRUE(back->ClientLeft() <= x && x < back->ClientLeft() + back->Width() && back->ClientTop() <= y &&
              y < back->ClientTop() + back->Height());
  EXPECT_EQ(UIEngine->Root()->ControlAtPos({x, y}, false, true, true), back);

  // Closed and opened again: the page last chosen.
  Click(UIButtonDict.at("EquipFormClose"));
  EXPECT_FALSE(form->Visible());
  CreateEquipForm();
  EXPECT_TRUE(form->Visible());
  expectPage(3);
}

TEST_F(InventoryTest, TheStatusBarOpensBothWindows) {
  TStatusBar3MainBar::CreateUI();
  LayoutStatusBar3(1024, 768);
  const std::string bar = std::string(kMenuBarPath) + "/";
  const std::string sub = std::string(kSubmenuPath) + "character/";
  Click(UIButtonDict.at(bar + "button:Character"));
  Click(UIButtonDict.at(sub + "button:Item"));
  ASSERT_NE(Window(kItemFormPath), nullptr);
  EXPECT_TRUE(Window(kItemFormPath)->Visible());
  EXPECT_FALSE(Window(std::string(kSubmenuPath) + "title/character")->Visible());
  Click(UIButtonDict.at(bar + "button:Character"));
  Click(UIButtonDict.at(sub + "button:Equip"));
  ASSERT_NE(Window(kEquipFormPath), nullptr);
  EXPECT_TRUE(Window(kEquipFormPath)->Visible());
  // The newest window lies in front; dragging its frame moves it.
  EXPECT_EQ(UIEngine->Root()->WControls().back(), Window(kEquipFormPath));
  TAForm* equip = Window(kEquipFormPath);
  const int left = equip->Left();
  Host.Press(equip->ClientLeft() + 100, equip->ClientTop() + 10);
  Host.Move(equip->ClientLeft() + 60, equip->ClientTop() + 10, ssLeft);
  Host.Release(equip->ClientLeft() + 60, equip->ClientTop() + 10);
  EXPECT_EQ(equip->Left(), left - 40);
  ResetStatusBar3();
}

TEST_F(InventoryTest, OneRenderedFrameWithEachWindow) {
  CreateItemForm();
  ClickTab(1);
  ClickSlot(1, 0);  // the apple follows the mouse
  Host.Mouse = {700, 100};
  CreateEquipForm();
  TAForm* equip = Window(kEquipFormPath);
  equip->SetLeft(1000 + 20);  // beside the item window
  equip->SetTop(1000 + 200);
  UIEngine->SetCanvas(&GameGuiCanvas());
  const auto frame = [] {
    TTexture target{};
    GameCanvas.RenderToTexture(target, 1024, 768, [] {
      UIEngine->Render();
      DrawDraggedItem();
    });
    QImage image = gfx::ReadTexture(target);
    gfx::DestroyTexture(target);
    return image;
  };
  const auto bluish = [](QRgb c) { return qBlue(c) > qRed(c) + 30; };
  const auto reddish = [](QRgb c) { return qRed(c) > 150 && qGreen(c) < 110 && qBlue(c) < 110; };
  const auto cell = [](QRgb c) { return qRed(c) > 240 && qGreen(c) > 235 && qBlue(c) > 225; };
  QImage image = frame();
  ASSERT_EQ(image.size(), QSize(1024, 768));
  // Item window at (417, 200): title strip, the front tab, the apple in the first slot, the thumb.
  EXPECT_PRED1(bluish, image.pixel(417 + 80, 200 + 12));
  const QRgb tab = image.pixel(417 + 39 + 8, 200 + 26 + 14);  // the consumables' tab, in front
  EXPECT_GT(qGreen(tab), qRed(tab) + 30);
  EXPECT_PRED1(reddish, image.pixel(417 + 10 + 16, 200 + 50 + 20));
  EXPECT_PRED1(bluish, image.pixel(417 + 153 + 3, 200 + 58 + 6));
  EXPECT_PRED1(cell, image.pixel(417 + 10 + 3, 200 + 50 + 50));  // the second row's empty cell
  // The carried apple at the mouse.
  EXPECT_PRED1(reddish, image.pixel(700 + 16, 100 + 20));
  // Equipment window at (20, 200): the page's frame is drawn over the first slot, which shows through
  // its faint tint.
  EXPECT_PRED1(cell, image.pixel(20 + 12 + 4, 200 + 52 + 28));
  const QRgb page0 = image.pixel(20 + 12 + 33, 200 + 52 + 16);
  EXPECT_NEAR(qRed(page0), 226, 8);
  EXPECT_NEAR(qBlue(page0), 217, 8);

  // The pet page's greener background, and nothing carried once the item window is closed.
  SelectEquipTab(2);
  CloseItemForm();
  image = frame();
  const QRgb page2 = image.pixel(20 + 12 + 33, 200 + 52 + 16);
  EXPECT_GT(qGreen(page2), qRed(page2) + 8);
  EXPECT_FALSE(reddish(image.pixel(700 + 16, 100 + 20)));
  EXPECT_EQ(qAlpha(image.pixel(417 + 80, 200 + 12)), 0);
}

// A UI archive with gaps: the item window has its frame and close button but no tabs or scroll bar;
// the equipment window has no frame at all. There is no Item archive.
class InventoryMissingSkinsTest : public InventoryTest {
protected:
  void OpenGame() override {
    xqwrite::ImgNode basic;
    xqwrite::ImgNode& close = basic.Property("BtClose3");
    for (const char* state : {"normal", "mouseOver", "pressed"})
      worldtest::SolidCanvas(close.Property(state), "0", 0xFFC02020u, 12, 12);
    Writer("UI").Root().AddFile("Basic.img", xqwrite::BuildImg(basic));
    xqwrite::ImgNode window2;
    worldtest::SolidCanvas(window2.Property("Item"), "backgrnd", 0xFF3050A0u, 172, 332);
    Writer("UI").Root().AddFile("UIWindow2.img", xqwrite::BuildImg(window2));
    xqwrite::ImgNode window4;
    xqwrite::ImgNode& equip = window4.Property("Equip");
    worldtest::SolidCanvas(equip, "backgrnd2", 0xFF808080u, 20, 20);
    worldtest::SolidCanvas(equip.Property("Equip").Property("Slots"), "1", 0xFF808080u, 32, 32);
    worldtest::SolidCanvas(equip.Property("Tab").Property("disabled"), "0", 0xFF808080u, 30, 18);
    Writer("UI").Root().AddFile("UIWindow4.img", xqwrite::BuildImg(window4));
    OpenArchives();
  }
};

TEST_F(InventoryMissingSkinsTest, AWindowWithoutItsFrameLeavesItsControlsOnTheCurrentWindow) {
  CreateEmptyUIForm("Other", 10, 10, 100, 100, true);
  TAForm* other = Window("Other");
  CreateEquipForm();
  EXPECT_EQ(Window(kEquipFormPath), nullptr);
  // The equipment window's close button and the pieces the data has go on the current window.
  ASSERT_TRUE(UIButtonDict.contains("EquipFormClose"));
  EXPECT_EQ(UIButtonDict.at("EquipFormClose")->Parent(), other);
  for (const char* name : {"backgrnd2", "Equip/Slots/1", "Tab/disabled/0"}) {
    ASSERT_TRUE(UIImageDict.contains(kEquip + name)) << name;
    EXPECT_EQ(UIImageDict.at(kEquip + name)->Parent(), other) << name;
  }
  EXPECT_EQ(other->ControlCount(), 4);
  SelectEquipTab(1);
  EXPECT_FALSE(UIImageDict.at(kEquip + "Equip/Slots/1")->Visible());
  EXPECT_TRUE(UIImageDict.at(kEquip + "backgrnd2")->Visible());

  // The item window without tabs, scroll bar or icons: its grids and close button only.
  CreateItemForm();
  TAForm* item = Window(kItemFormPath);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(other->ControlCount(), 4);
  EXPECT_TRUE(UIButtonDict.contains("ItemFormClose"));
  EXPECT_FALSE(UIImageDict.contains(kItemThumbKey));
  EXPECT_EQ(item->ControlCount(), 5 * TSlots::kCount + 1 + 2);  // grids, close button, two labels
  EXPECT_EQ(Slot(0, 0)->ImageEntry(), nullptr);
  SelectInventoryTab(3);
  EXPECT_EQ(ShownPlaces(3), Range(0, 24));

  // The equipment window again: still no frame, and its controls, all registered, are not built twice.
  const int controls = item->ControlCount();
  CreateEquipForm();
  EXPECT_EQ(item->ControlCount(), controls);
  EXPECT_EQ(other->ControlCount(), 4);
  EXPECT_EQ(Window(kEquipFormPath), nullptr);
}

}  // namespace

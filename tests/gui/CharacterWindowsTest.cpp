// The statistics window with its detail and hyper-stat pages, the event list and the skill window:
// opened from the status bar's submenus, their handlers, one rendered frame of each, and windows
// whose skins are missing.
#include <gtest/gtest.h>

#include <QImage>

#include "core/XQIMGFile.h"
#include "gui/StatusBar3Chat.h"
#include "gui/StatusBar3MainBar.h"
#include "gui/UIWindow2EventList.h"
#include "gui/UIWindow2Skill.h"
#include "gui/UIWindow4Stat.h"
#include "gui/UI_Utils.h"
#include "platform/gfx/Texture.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/ScreenFixture.h"
#include "tests/support/WorldFixture.h"
#include "tools/sample-game/SampleGame.h"
#include "world/TolloMap.h"

namespace {

const std::string kSub = kSubmenuPath;
const std::string M = kStatMainPath, D = kStatDetailPath, H = kHyperStatPath;
const std::string E = kEventListPath, S = kSkillPath;

template <class T>
T* Find(const std::unordered_map<std::string, T*>& Dict, const std::string& Key) {
  const auto it = Dict.find(Key);
  return it == Dict.end() ? nullptr : it->second;
}

class UIFixture : public guitest::ScreenFixture {
protected:
  TAForm* Window(const std::string& Key) { return Find(UIFormDict, Key); }
  TALabel* Label(const std::string& Key) { return Find(UILabelDict, Key); }
  TAImage* Image(const std::string& Key) { return Find(UIImageDict, Key); }
  TAButton* Button(const std::string& Key) { return Find(UIButtonDict, Key); }

  // A press and release at display point (X, Y) (the host's client is the display's size).
  void ClickAt(int X, int Y) {
    Host.Press(X, Y);
    Host.Release(X, Y);
  }
  void ClickMiddle(const TAControl* Control) {
    ASSERT_NE(Control, nullptr);
    ClickAt(Control->ClientLeft() + Control->Width() / 2, Control->ClientTop() + Control->Height() / 2);
  }
  void ClickButton(const std::string& Key) {
    SCOPED_TRACE(Key);
    ClickMiddle(Button(Key));
  }
};

// The sample game's screen as the first load in the newer style builds it.
class CharacterWindowsTest : public UIFixture {
protected:
  void SetUp() override {
    UIFixture::SetUp();
    if (IsSkipped()) return;
    OpenSampleGame();
    UIStyle = 3;
    CurrentMapID = sample_game::FieldMapId;
    ReloadMap = true;
    LoadMap(CurrentMapID);
    TStatusBar3MainBar::CreateUI();
    CreateUIStatusBar3Chat();
    LayoutStatusBar3(DisplaySize.X, DisplaySize.Y);
  }

  // Opens a window through its submenu entry, as the user does.
  void OpenFromSubmenu(const char* Submenu, const char* MenuButton, const char* Entry) {
    ClickButton(std::string(kMenuBarPath) + "/button:" + MenuButton);
    ClickButton(kSub + Submenu + "/button:" + Entry);
  }
  void OpenStat() { OpenFromSubmenu("character", "Character", "Stat"); }
  void OpenHyperPage() {
    ClickButton(M + "BtHyperStatOpen");
    UIEngine->Render();  // an attached page takes its place beside the main page when painted
  }
  int Number(const std::string& LabelKey) {
    TALabel* label = Label(LabelKey);
    return label ? std::stoi(label->Text()) : -1000;
  }
  int Points() { return Number("HyperStatPoint"); }
  int Value(int Row) { return Number("HyperValue" + std::to_string(Row)); }
  TAImage* Row(int N) { return Image(H + HyperStatRowKey(N)); }

  // Drags the hyper-stat thumb so that the mouse ends at display row Y.
  void DragThumbTo(int Y) {
    TAImage* thumb = Image("HyperStatVScr/thumb0");
    ASSERT_NE(thumb, nullptr);
    const int x = thumb->ClientLeft() + 5, y = thumb->ClientTop() + 5;
    Host.Press(x, y);
    Host.Move(x, Y, ssLeft);
    Host.Release(x, Y);
  }
  // The display row at which the mouse puts the thumb's top at Top.
  int MouseYForThumbTop(int Top) { return Top + (Window(H + "backgrnd")->Top() - 1000) + 10; }

  QImage RenderFrame() {
    UIEngine->SetCanvas(&GameGuiCanvas());
    TTexture frame{};
    GameCanvas.RenderToTexture(frame, 1024, 768, [] { UIEngine->Render(); });
    const QImage image = gfx::ReadTexture(frame);
    gfx::DestroyTexture(frame);
    UIEngine->SetCanvas(&Recorder);
    return image;
  }
};

TEST_F(CharacterWindowsTest, HyperStatPointsNeverLeaveThePagesRange) {
  OpenStat();
  ASSERT_NE(Window(M + "backgrnd"), nullptr);
  EXPECT_FALSE(Window(kSub + "title/character")->Visible());
  OpenHyperPage();
  ASSERT_TRUE(Window(H + "backgrnd")->Visible());
  ASSERT_EQ(Points(), kHyperStatPoints);

  // Points go to the rows clicked until none are left; a click without points changes nothing.
  struct Case {
    int Row, Clicks;
    int Value, Points;
  };
  const Case cases[] = {{0, 40, 40, 59}, {3, 50, 50, 9}, {11, 20, 9, 0}, {0, 5, 40, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Row);
    for (int i = 0; i < c.Clicks; ++i) ClickButton("HyperButton" + std::to_string(c.Row));
    EXPECT_EQ(Value(c.Row), c.Value);
    EXPECT_EQ(Points(), c.Points);
    int spent = 0;
    for (int n = 0; n < kHyperStatRows; ++n) spent += Value(n);
    EXPECT_EQ(spent + Points(), kHyperStatPoints);
  }

  // A row scrolled into view takes no point either, and the values survive closing and re-opening.
  DragThumbTo(MouseYForThumbTop(216));
  ASSERT_TRUE(Button("HyperButton18")->Visible());
  ClickButton("HyperButton18");
  EXPECT_EQ(Value(18), 0);
  ClickButton("StatFormClose");
  OpenStat();
  EXPECT_EQ(Value(3), 50);
  EXPECT_EQ(Points(), 0);
}

TEST_F(CharacterWindowsTest, TheThumbScrollsTheHyperStatRows) {
  OpenStat();
  OpenHyperPage();
  // Right after the build rows 0 to 11 are shown, from 43 down.
  for (int n = 0; n < kHyperStatRows; ++n) {
    SCOPED_TRACE(n);
    ASSERT_NE(Row(n), nullptr);
    EXPECT_EQ(Row(n)->Top(), 43 + 18 * n);
    EXPECT_EQ(Row(n)->Visible(), n <= 11);
    EXPECT_EQ(Button("HyperButton" + std::to_string(n))->Visible(), n <= 11);
    EXPECT_EQ(Label("HyperValue" + std::to_string(n))->Visible(), n <= 11);
  }
  struct Case {
    int MouseThumbTop;  // where the mouse would put the thumb
    int ThumbTop;       // where it goes, inside its track
    int RowZeroTop;     // row n lies 18 n below
    int FirstShown, LastShown;
  };
  const Case cases[] = {
      {216, 216, -82, 7, 18},  // lowest: r = 168 div 18 = 9
      {400, 216, -82, 7, 18},  // below the track
      {53, 53, 44, 0, 11},     // highest: r = 41 div 18 = 2
      {0, 53, 44, 0, 11},      // above the track
      {140, 140, -28, 4, 15},  // r = 109 div 18 = 6
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.MouseThumbTop);
    DragThumbTo(MouseYForThumbTop(c.MouseThumbTop));
    EXPECT_EQ(Image("HyperStatVScr/thumb0")->Top(), c.ThumbTop);
    for (int n = 0; n < kHyperStatRows; ++n) {
      SCOPED_TRACE(n);
      const bool shown = n >= c.FirstShown && n <= c.LastShown;
      EXPECT_EQ(Row(n)->Visible(), shown);
      EXPECT_EQ(Button("HyperButton" + std::to_string(n))->Visible(), shown);
      EXPECT_EQ(Label("HyperValue" + std::to_string(n))->Visible(), shown);
      if (!shown) continue;
      EXPECT_EQ(Row(n)->Top(), c.RowZeroTop + 18 * n);
      EXPECT_EQ(Button("HyperButton" + std::to_string(n))->Top(), c.RowZeroTop + 18 * n - 1);
      EXPECT_EQ(Label("HyperValue" + std::to_string(n))->Top(), c.RowZeroTop + 18 * n - 2);
    }
  }
  // A move without the thumb held scrolls nothing.
  const int thumbTop = Image("HyperStatVScr/thumb0")->Top();
  Host.Move(Image("HyperStatVScr/thumb0")->ClientLeft() + 5, MouseYForThumbTop(216));
  EXPECT_EQ(Image("HyperStatVScr/thumb0")->Top(), thumbTop);
}

TEST_F(CharacterWindowsTest, StatPagesOpenCloseAndDrag) {
  OpenStat();
  TAForm* main = Window(M + "backgrnd");
  TAForm* detail = Window(D + "backgrnd");
  TAForm* hyper = Window(H + "backgrnd");
  ASSERT_TRUE(main && detail && hyper);
  EXPECT_EQ(main->Left() - 1000, 417);
  EXPECT_EQ(main->Top() - 1000, 200);
  EXPECT_TRUE(main->Visible());
  EXPECT_FALSE(detail->Visible());
  EXPECT_FALSE(hyper->Visible());
  EXPECT_EQ(Label("Stat/HP")->Text(), "19999/19999");
  EXPECT_EQ(Label("detail/CritDamage")->Text(), "55.00%");
  EXPECT_EQ(Label("detail/DamageBonus")->LabelFontColor().First, 0xFF0000DCu);

  // The close button is built right after the window, before the page's pictures.
  EXPECT_EQ(main->Controls(0), Button("StatFormClose"));
  EXPECT_EQ(main->Controls(1), Image(M + "backgrnd2"));
  EXPECT_EQ(main->Controls(2), Image(M + "backgrnd3"));

  struct Step {
    const char* Button;
    bool Detail, Hyper;
  };
  const Step steps[] = {
      {"Stat/main/BtDetailOpen", true, false},    {"Stat/main/BtHyperStatOpen", true, true},
      {"Stat/detail/BtHpUp", false, true},        {"Stat/main/BtDetailOpen", true, true},
      {"Stat/main/BtDetailOpen", false, true},    {"HyperStat/Window/BtReduce", false, false},
      {"Stat/main/BtHyperStatOpen", false, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.Button);
    UIEngine->Render();
    ClickButton(std::string("UI.xq/UIWindow4.img/") + s.Button);
    EXPECT_EQ(detail->Visible(), s.Detail);
    EXPECT_EQ(hyper->Visible(), s.Hyper);
  }

  // Dragged by its title strip, the window takes its pages along.
  const int x = main->ClientLeft() + 60, y = main->ClientTop() + 12;
  Host.Press(x, y);
  Host.Move(x - 50, y + 30, ssLeft);
  Host.Release(x - 50, y + 30);
  EXPECT_EQ(main->Left() - 1000, 367);
  EXPECT_EQ(main->Top() - 1000, 230);
  UIEngine->Render();
  EXPECT_EQ(hyper->Left(), main->Left() - 188);
  EXPECT_EQ(hyper->Top(), main->Top());

  // Closing hides all three; re-opening shows the main page only.
  ClickButton("StatFormClose");
  EXPECT_FALSE(main->Visible());
  EXPECT_FALSE(hyper->Visible());
  const std::size_t labels = UILabelDict.size();
  OpenStat();
  EXPECT_TRUE(main->Visible());
  EXPECT_FALSE(detail->Visible());
  EXPECT_FALSE(hyper->Visible());
  EXPECT_EQ(UILabelDict.size(), labels);
  EXPECT_EQ(Window(M + "backgrnd"), main);
}

TEST_F(CharacterWindowsTest, SkillTabsShowOneHighlightAtATime) {
  OpenFromSubmenu("character", "Character", "Skill");
  TAForm* skill = Window(S + "backgrnd");
  ASSERT_NE(skill, nullptr);
  EXPECT_EQ(skill->Left() - 1000, 417);
  EXPECT_EQ(skill->Top() - 1000, 220);
  EXPECT_EQ(skill->Controls(0), Button("SkillFormClose"));
  EXPECT_EQ(skill->Controls(1), Image(S + "backgrnd2"));
  const auto shownTabs = [&] {
    std::vector<int> shown;
    for (int i = 0; i < kSkillTabs; ++i) {
      TAImage* tab = Image(S + "Tab/enabled/" + std::to_string(i));
      EXPECT_NE(tab, nullptr);
      if (tab && tab->Visible()) shown.push_back(i);
    }
    return shown;
  };
  EXPECT_EQ(shownTabs(), std::vector<int>{0});
  // A press on a plain tab picture (below the highlighted one's reach) selects that tab; a press on
  // the highlighted one changes nothing.
  const auto pressTab = [&](const char* State, int I) {
    const TAImage* tab = Image(S + "Tab/" + State + "/" + std::to_string(I));
    ClickAt(tab->ClientLeft() + tab->Width() / 2, tab->ClientTop() + tab->Height() - 3);
  };
  struct Case {
    const char* State;
    int Tab, Shown;
  };
  for (const Case& c : {Case{"disabled", 3, 3}, Case{"enabled", 3, 3}, Case{"disabled", 5, 5}, Case{"disabled", 0, 0},
                        Case{"disabled", 2, 2}}) {
    SCOPED_TRACE(c.Tab);
    pressTab(c.State, c.Tab);
    EXPECT_EQ(shownTabs(), std::vector<int>{c.Shown});
  }
  SelectSkillTab(9);
  EXPECT_EQ(shownTabs(), std::vector<int>{2});
  // The chosen tab survives closing and re-opening.
  ClickButton("SkillFormClose");
  EXPECT_FALSE(skill->Visible());
  OpenFromSubmenu("character", "Character", "Skill");
  EXPECT_TRUE(skill->Visible());
  EXPECT_EQ(shownTabs(), std::vector<int>{2});
}

TEST_F(CharacterWindowsTest, EventListOpensClosesAndItsScrollBarStaysPut) {
  OpenFromSubmenu("event", "Event", "schedule");
  EXPECT_FALSE(Window(kSub + "title/event")->Visible());
  TAForm* events = Window(E + "backgrnd");
  ASSERT_NE(events, nullptr);
  EXPECT_TRUE(events->Visible());
  EXPECT_EQ(events->Controls(0), Button("EventListFormClose"));
  EXPECT_EQ(events->Controls(1), Image(E + "backgrnd2"));
  for (const char* key : {"EventNormal1", "EventNormal2", "EventNormal3"}) EXPECT_NE(Image(key), nullptr) << key;
  // Neither the thumb nor the window moves when the thumb is dragged.
  TAImage* thumb = Image("EventListVScr/thumb0");
  ASSERT_NE(thumb, nullptr);
  const int top = thumb->Top(), windowTop = events->Top();
  const int x = thumb->ClientLeft() + 5, y = thumb->ClientTop() + 5;
  Host.Press(x, y);
  Host.Move(x, y + 120, ssLeft);
  Host.Release(x, y + 120);
  EXPECT_EQ(thumb->Top(), top);
  EXPECT_EQ(events->Top(), windowTop);
  ClickButton("EventListFormClose");
  EXPECT_FALSE(events->Visible());
  OpenFromSubmenu("event", "Event", "schedule");
  EXPECT_TRUE(events->Visible());
}

TEST_F(CharacterWindowsTest, OneRenderedFrameOfEachWindow) {
  const auto near = [](QRgb c, int r, int g, int b, int tolerance = 40) {
    return std::abs(qRed(c) - r) <= tolerance && std::abs(qGreen(c) - g) <= tolerance &&
           std::abs(qBlue(c) - b) <= tolerance;
  };
  const auto dark = [](QRgb c) { return qRed(c) < 140 && qGreen(c) < 140 && qBlue(c) < 140; };
  const auto anyIn = [](const QImage& image, QRect area, auto test) {
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x)
        if (test(image.pixel(x, y))) return true;
    return false;
  };

  // The statistics window with both pages.
  OpenStat();
  ClickButton(M + "BtDetailOpen");
  OpenHyperPage();
  QImage frame = RenderFrame();
  // Main page at (417, 200): the title strip right of its caption, and the HP value in dark text on
  // its white cell.
  EXPECT_TRUE(near(frame.pixel(417 + 160, 200 + 12), 120, 146, 192, 50));
  EXPECT_TRUE(anyIn(frame, QRect(417 + 76, 200 + 120, 60, 13), dark));
  EXPECT_TRUE(near(frame.pixel(417 + 195, 200 + 126), 215, 210, 205, 25));
  // Detail page to the right (629): white text on the dark ability panel.
  EXPECT_TRUE(near(frame.pixel(629 + 240, 200 + 275), 34, 40, 62, 30));
  EXPECT_TRUE(anyIn(frame, QRect(629 + 24, 200 + 228, 80, 12),
                    [](QRgb c) { return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200; }));
  // Hyper-stat page to the left (229): row 0's picture is drawn, row 12 (hidden) is not.
  EXPECT_FALSE(near(frame.pixel(229 + 15 + 60, 200 + 43 + 12), 246, 242, 232, 12));
  EXPECT_TRUE(near(frame.pixel(229 + 15 + 60, 200 + 43 + 18 * 11 + 12 + 18), 246, 242, 232, 12));
  // Its raise button: green.
  const QRgb raise = frame.pixel(229 + 147 + 2, 200 + 43 + 6);
  EXPECT_GT(qGreen(raise), qRed(raise) + 25);
  ClickButton("StatFormClose");

  // The skill window at (417, 220) with tab 2 chosen: tab 2 gold, tab 0 grey.
  OpenFromSubmenu("character", "Character", "Skill");
  SelectSkillTab(2);
  frame = RenderFrame();
  const QRgb chosen = frame.pixel(417 + 10 + 96 + 4, 220 + 26 + 8);
  EXPECT_GT(qRed(chosen), 200);
  EXPECT_LT(qBlue(chosen), 170);
  const QRgb plain = frame.pixel(417 + 10 + 4, 220 + 28 + 8);
  EXPECT_LT(std::abs(qRed(plain) - qBlue(plain)), 40);
  EXPECT_LT(qRed(plain), 200);
  ClickButton("SkillFormClose");

  // The event list at (417, 200): the first entry's banner sky and the scroll track's base.
  OpenFromSubmenu("event", "Event", "schedule");
  frame = RenderFrame();
  const QRgb sky = frame.pixel(417 + 11 + 30, 200 + 87 + 14);
  EXPECT_GT(qBlue(sky), qRed(sky) + 40);
  EXPECT_TRUE(near(frame.pixel(417 + 395 + 2, 200 + 300), 206, 202, 190, 25));
  // Nothing of the closed windows is drawn: the stat page's title row is the scene's black there.
  EXPECT_EQ(frame.pixel(229 + 60, 200 + 12) & 0xFFFFFFu, 0u);
}

// Archives written by the test, with chosen pieces left out.
class MissingSkinsTest : public UIFixture {
protected:
  struct Pieces {
    bool StatMain = true, StatDetail = true, HyperStat = true, EventList = true, Skill = true;
  };
  void Write(const Pieces& P) {
    using worldtest::SolidCanvas;
    xqwrite::ImgNode basic;
    xqwrite::ImgNode& close = basic.Property("BtClose3");
    for (const char* state : {"normal", "mouseOver", "pressed"})
      SolidCanvas(close.Property(state), "0", 0xFFC04040u, 13, 13);
    xqwrite::ImgNode& scroll = basic.Property("VScr9").Property("enabled");
    for (const char* part : {"base", "prev0", "next0", "thumb0"}) SolidCanvas(scroll, part, 0xFF808080u, 11, 12);
    Writer("UI").Root().AddFileAt("Basic.img", xqwrite::BuildImg(basic));

    xqwrite::ImgNode window4;
    xqwrite::ImgNode& stat = window4.Property("Stat");
    if (P.StatMain) {
      xqwrite::ImgNode& main = stat.Property("main");
      SolidCanvas(main, "backgrnd", 0xFF304060u, 212, 318);
      SolidCanvas(main, "backgrnd2", 0xFFE0E0E0u, 200, 300);
    }
    if (P.StatDetail) SolidCanvas(stat.Property("detail"), "backgrnd", 0xFF304060u, 260, 318);
    if (P.HyperStat) {
      xqwrite::ImgNode& hyper = window4.Property("HyperStat").Property("Window");
      SolidCanvas(hyper, "backgrnd", 0xFF304060u, 180, 318);
      xqwrite::ImgNode& rows = hyper.Property("statList");
      for (int n = 0; n < kHyperStatRows; ++n) SolidCanvas(rows, HyperStatRowKey(n).substr(9), 0xFF60A060u, 110, 16);
    }
    Writer("UI").Root().AddFileAt("UIWindow4.img", xqwrite::BuildImg(window4));

    xqwrite::ImgNode window2;
    if (P.EventList) SolidCanvas(window2.Property("EventList").Property("main"), "backgrnd", 0xFF304060u, 412, 470);
    if (P.Skill) {
      xqwrite::ImgNode& skill = window2.Property("Skill").Property("main");
      SolidCanvas(skill, "backgrnd", 0xFF304060u, 312, 360);
      xqwrite::ImgNode& tabs = skill.Property("Tab").Property("enabled");
      for (int i = 0; i < kSkillTabs; ++i) SolidCanvas(tabs, std::to_string(i), 0xFFE0C040u, 46, 24);
    }
    Writer("UI").Root().AddFileAt("UIWindow2.img", xqwrite::BuildImg(window2));
    OpenArchives();
  }
};

TEST_F(MissingSkinsTest, ControlsOfAWindowWithoutItsSkinGoOnTheCurrentWindow) {
  struct Case {
    const char* Name;
    Pieces P;
    // The windows that the main page's, the detail page's and the hyper-stat page's controls land on,
    // and where the event list's and skill window's close buttons go.
    std::string StrOn, SpeedOn, HyperOn, ClosesOn;
  };
  Pieces all, noMain, noDetail, noHyper, noWindows;
  noMain.StatMain = false;
  noDetail.StatDetail = false;
  noHyper.HyperStat = false;
  noWindows.StatMain = noWindows.EventList = noWindows.Skill = false;
  const std::string m = M + "backgrnd", d = D + "backgrnd", h = H + "backgrnd";
  const Case cases[] = {
      {"with every skin", all, m, d, h, ""},
      {"without the main page", noMain, "Other", d, h, ""},
      {"without the detail page", noDetail, m, m, h, ""},
      {"without the hyper-stat page", noHyper, m, d, d, ""},
      {"without any window", noWindows, "Other", d, h, h},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    FinalizeUIUtils();
    InitializeUIUtils();
    UIEngine = std::make_unique<TControlEngine>(&Host, Device.get(), &Recorder);
    UIEngine->SetImageLib(&UITextureCache);
    Write(c.P);
    CreateEmptyUIForm("Other", 10, 10, 50, 50, true);
    ASSERT_NE(Window("Other"), nullptr);

    CreateStatForm();
    CreateEventListForm();
    CreateSkillForm();
    EXPECT_EQ(Window(m) != nullptr, c.P.StatMain);
    EXPECT_EQ(Window(d) != nullptr, c.P.StatDetail);
    EXPECT_EQ(Window(h) != nullptr, c.P.HyperStat);
    EXPECT_EQ(Window(E + "backgrnd") != nullptr, c.P.EventList);
    EXPECT_EQ(Window(S + "backgrnd") != nullptr, c.P.Skill);
    const auto on = [&](TAControl* Control, const std::string& Key) {
      ASSERT_NE(Control, nullptr) << Key;
      EXPECT_EQ(Control->Parent(), Window(Key)) << Key;
    };
    on(Label("Stat/Str"), c.StrOn);
    on(Button("StatFormClose"), c.StrOn);
    on(Label("detail/Speed"), c.SpeedOn);
    on(Label("HyperValue4"), c.HyperOn);
    on(Button("EventListFormClose"), c.ClosesOn.empty() ? E + "backgrnd" : c.ClosesOn);
    on(Button("SkillFormClose"), c.ClosesOn.empty() ? S + "backgrnd" : c.ClosesOn);
    if (c.P.Skill) {
      EXPECT_TRUE(Image(S + "Tab/enabled/0")->Visible());
      EXPECT_FALSE(Image(S + "Tab/enabled/1")->Visible());
    }

    // Opening them again with a later window current builds nothing more anywhere.
    const std::size_t labels = UILabelDict.size(), buttons = UIButtonDict.size(), images = UIImageDict.size();
    CreateEmptyUIForm("Later", 20, 20, 50, 50, true);
    CreateStatForm();
    CreateSkillForm();
    CreateEventListForm();
    EXPECT_EQ(Window("Later")->ControlCount(), 0);
    EXPECT_EQ(UILabelDict.size(), labels);
    EXPECT_EQ(UIButtonDict.size(), buttons);
    EXPECT_EQ(UIImageDict.size(), images);
  }
}

}  // namespace

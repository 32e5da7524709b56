// The game-style screen on the sample game: status-bar layout by display width, submenus, the chat
// window and its input, the mini map, and one rendered frame of the whole screen.
#include <gtest/gtest.h>

#include <QImage>

#include "core/XQIMGFile.h"
#include "gui/MiniMap.h"
#include "gui/StatusBar3Chat.h"
#include "gui/StatusBar3MainBar.h"
#include "gui/UI_Utils.h"
#include "platform/gfx/Texture.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/ScreenFixture.h"
#include "tests/support/WorldFixture.h"
#include "tools/sample-game/SampleGame.h"
#include "world/ChatBalloon.h"
#include "world/TolloCharacter.h"
#include "world/TolloMap.h"

namespace {

const std::string kSub = kSubmenuPath;

class GameScreenTest : public guitest::ScreenFixture {
protected:
  // The sample game opened and a map loaded as the program's first load in the newer style does it.
  void LoadScreen(const std::string& ID = sample_game::FieldMapId, bool OlderUI = false) {
    OpenSampleGame(OlderUI);
    UIStyle = 3;
    MapNames[sample_game::FieldMapId] = {sample_game::FieldMapId, "Meadow Field", "Brackenmoor"};
    CurrentMapID = ID;
    ReloadMap = true;
    LoadMap(ID);
    TStatusBar3MainBar::CreateUI();
    CreateMiniMapWindow();
    CreateUIStatusBar3Chat();
    MiniMapWindow->ReDraw();
    LayoutStatusBar3(DisplaySize.X, DisplaySize.Y);
  }

  TAForm* Window(const std::string& Name) { return UIFormDict.contains(Name) ? UIFormDict[Name] : nullptr; }
  bool SubmenuShown(const char* Name) { return Window(kSub + "title/" + Name)->Visible(); }
  // A press and release at the middle of the registered button.
  void ClickButton(const std::string& Key) {
    ASSERT_TRUE(UIButtonDict.contains(Key)) << Key;
    TAButton* b = UIButtonDict[Key];
    const int x = b->ClientLeft() + b->Width() / 2, y = b->ClientTop() + b->Height() / 2;
    Host.Press(x * Host.Width / DisplaySize.X, y * Host.Height / DisplaySize.Y);
    Host.Release(x * Host.Width / DisplaySize.X, y * Host.Height / DisplaySize.Y);
  }
  void Type(const std::string& Text) {
    for (char c : Text) {
      char32_t key = static_cast<unsigned char>(c);
      ChatInput->KeyPress(key);
    }
  }
};

TEST_F(GameScreenTest, LayoutByDisplayWidth) {
  LoadScreen();
  struct Case {
    int W, H;
    int MenuLeft, MenuTop;
    bool ChatShown;
    const char* Variant;
  };
  const Case cases[] = {{800, 600, 1505, 1552, false, "800"},   {1024, 768, 1617, 1720, true, "1024"},
                        {1280, 720, 1745, 1672, true, "1280"},  {1366, 768, 1788, 1720, true, "1366"},
                        {1920, 1080, 2065, 2032, true, "1920"}, {1360, 768, 1785, 1720, true, "1366"},
                        {1359, 768, 1784, 1720, true, "1280"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.W);
    DisplaySize = {c.W, c.H};
    LayoutStatusBar3(c.W, c.H);
    TAForm* menu = Window(kMenuBarPath);
    EXPECT_EQ(menu->Left(), c.MenuLeft);
    EXPECT_EQ(menu->Top(), c.MenuTop);
    EXPECT_EQ(Window(kChatWindowName)->Visible(), c.ChatShown);
    EXPECT_EQ(Window(kChatInputWindowName)->Visible(), c.ChatShown);
    EXPECT_EQ(EXPBarVariant(c.W), c.Variant);
    EXPECT_EQ(Window(kChatWindowName)->Top(), c.MenuTop - 540);
    EXPECT_EQ(Window(kQuickSlotPath)->Left(), c.MenuLeft + 200);
    EXPECT_EQ(Window(kQuickSlotPath)->Top(), c.MenuTop - 37);
    EXPECT_EQ(Window(kSub + "title/menu")->Left(), c.MenuLeft + 125);
    EXPECT_EQ(Window(kSub + "title/character")->Top(), c.MenuTop - 195);
    // The panel's window lies where its picture is drawn.
    EXPECT_EQ(MainBarWindow->Left() - 1000, c.W / 2 - 100);
    EXPECT_EQ(MainBarWindow->Top() - 1000, c.H - 79);
  }
  // The 1366 x 768 menu bar sits at screen (788, 720).
  LayoutStatusBar3(1366, 768);
  EXPECT_EQ(Window(kMenuBarPath)->Left() - 1000, 788);
  EXPECT_EQ(Window(kMenuBarPath)->Top() - 1000, 720);
}

TEST_F(GameScreenTest, ThePanelIsDrawnAtTheBottomCentreWhereverItsWindowLies) {
  LoadScreen();
  // The window where the build leaves it (no layout yet) and where the layout puts it.
  const struct {
    int W, H;
    bool LaidOut;
  } cases[] = {{800, 600, false}, {800, 600, true}, {1366, 768, false}, {1920, 1080, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.W) + (c.LaidOut ? " laid out" : " as built"));
    DisplaySize = {c.W, c.H};
    MainBarWindow->SetLeft(1000);
    MainBarWindow->SetTop(1000);
    if (c.LaidOut) LayoutStatusBar3(c.W, c.H);
    Recorder.Calls.clear();
    UIEngine->Render();
    std::vector<gfx::RectF> places;
    for (const auto& call : Recorder.Of("draw"))
      if (call.Texture == MainBarWindow->TargetTexture) places.push_back(call.Rect);
    ASSERT_EQ(places.size(), 1u);
    EXPECT_FLOAT_EQ(places[0].left, static_cast<float>(c.W / 2 - 100));
    EXPECT_FLOAT_EQ(places[0].top, static_cast<float>(c.H - 79));
  }
}

TEST_F(GameScreenTest, PanelAndBarText) {
  LoadScreen();
  EXPECT_EQ(MainBarWindow->Level, 255);
  EXPECT_EQ(EXPBarWindow->BarText(), "248976301855987123[99.54%]");
  EXPECT_EQ(EXPBarWindow->Width(), 0);
  EXPECT_EQ(EXPBarWindow->Height(), 0);
  // Each glyph advances by its width: eighteen gauge glyphs of 6 pixels.
  MainBarWindow->PosX = 0;
  GameCanvas.RenderToTexture(MainBarWindow->TargetTexture, 210, 94,
                             [] { MainBarWindow->NumberTextout(50, 30, "1000002\\3258880022"); });
  EXPECT_EQ(MainBarWindow->PosX, 18 * 6);
  // A glyph the folder lacks takes no room.
  GameCanvas.RenderToTexture(MainBarWindow->TargetTexture, 210, 94, [] { MainBarWindow->NumberTextout(0, 0, "x"); });
  EXPECT_EQ(MainBarWindow->PosX, 18 * 6);
  MainBarWindow->ReDraw(false);
}

TEST_F(GameScreenTest, SubmenusOpenAndClose) {
  LoadScreen();
  for (const char* name : {"event", "character", "community", "setting", "menu"}) EXPECT_FALSE(SubmenuShown(name));
  const std::string bar = std::string(kMenuBarPath) + "/";
  ClickButton(bar + "button:Event");
  EXPECT_TRUE(SubmenuShown("event"));
  ClickButton(bar + "button:Event");
  EXPECT_FALSE(SubmenuShown("event"));
  ClickButton(bar + "button:Event");
  ClickButton(bar + "button:Menu");
  EXPECT_FALSE(SubmenuShown("event"));
  EXPECT_TRUE(SubmenuShown("menu"));
  ClickButton(bar + "button:Character");
  EXPECT_FALSE(SubmenuShown("menu"));
  ASSERT_TRUE(SubmenuShown("character"));
  // An entry acts on mouse-down: the submenu closes although the release lies elsewhere.
  TAButton* stat = UIButtonDict[kSub + "character/button:Stat"];
  Host.Press(stat->ClientLeft() + 5, stat->ClientTop() + 5);
  Host.Release(5, 5);
  EXPECT_FALSE(SubmenuShown("character"));
  // The backgrounds are built before the title and the buttons, so they lie under them.
  TAForm* menu = Window(kSub + "title/menu");
  ASSERT_GE(menu->ControlCount(), 5);
  EXPECT_EQ(menu->Controls(0), UIImageDict["menu0"]);
  EXPECT_EQ(menu->Controls(3), UIImageDict[kSub + "title/menu"]);
}

TEST_F(GameScreenTest, ChatLinesInputAndEnter) {
  LoadScreen();
  ASSERT_NE(ChatInput, nullptr);
  EXPECT_EQ(ChatInput->MaxLength(), 45);
  ChatInput->SetText(std::string(46, 'a'));
  EXPECT_EQ(ChatInput->Text().size(), 45u);
  ChatInput->SetText("");

  // The strip the layout shows rests: Enter starts typing, posting and hiding nothing.
  ASSERT_TRUE(Window(kChatInputWindowName)->Visible());
  ASSERT_FALSE(ChatTyping());
  EXPECT_NE(UIEngine->ActiveControl(), ChatInput);
  ChatEnterPressed();
  EXPECT_TRUE(ChatTyping());
  EXPECT_EQ(UIEngine->ActiveControl(), ChatInput);
  EXPECT_TRUE(Window(kChatInputWindowName)->Visible());
  EXPECT_TRUE(ChatLines.empty());
  EXPECT_TRUE(worldtest::SpritesOf<TChatRingBalloon>().empty());

  // Keys reach the box; Enter posts the line into the view and as the avatar's balloon.
  Type("hello there");
  ChatEnterPressed();
  ASSERT_EQ(ChatLines.size(), 1u);
  EXPECT_EQ(ChatLines.back(), "hello there");
  EXPECT_EQ(ChatInput->Text(), "  ");
  EXPECT_EQ(ChatInput->SelStart(), 0);
  auto balloons = worldtest::SpritesOf<TChatRingBalloon>();
  ASSERT_EQ(balloons.size(), 1u);
  EXPECT_TRUE(balloons[0]->Ready());
  EXPECT_TRUE(balloons[0]->TargetTexture);  // rendered once, with the line
  Type("again");
  ChatEnterPressed();
  balloons = worldtest::SpritesOf<TChatRingBalloon>();
  ASSERT_EQ(balloons.size(), 1u) << "the previous balloon is removed";
  EXPECT_EQ(ChatLines.back(), "again  ");
  EXPECT_EQ(ChatScrollOffset, 26);
  EXPECT_EQ(ChatViewTop, 465 - 80);

  // A blank box hides the strip; the next Enter shows it with the box reset and focused.
  ChatInput->SetText(" ./ ");
  ChatEnterPressed();
  EXPECT_FALSE(Window(kChatInputWindowName)->Visible());
  EXPECT_EQ(ChatLines.size(), 2u);
  EXPECT_FALSE(ChatTyping());
  EXPECT_NE(UIEngine->ActiveControl(), ChatInput);
  ChatEnterPressed();
  EXPECT_TRUE(Window(kChatInputWindowName)->Visible());
  EXPECT_EQ(ChatInput->Text(), "  ");
  EXPECT_EQ(UIEngine->ActiveControl(), ChatInput);
  EXPECT_TRUE(ChatTyping());

  // The newest line is drawn lowest, at row 467; the texture holds nothing above the oldest line.
  ChatInput->SetText("third");
  ChatEnterPressed();
  const QImage lines = gfx::ReadTexture(ChatTargetTexture);
  const auto inkInRows = [&](int from, int to) {
    for (int y = from; y < to; ++y)
      for (int x = 20; x < 200; ++x)
        if (qAlpha(lines.pixel(x, y)) > 128) return true;
    return false;
  };
  EXPECT_TRUE(inkInRows(467, 480));
  EXPECT_TRUE(inkInRows(441, 454));
  EXPECT_FALSE(inkInRows(0, 438));

  // The scroll keeps the newest lines only.
  for (int i = 0; i < static_cast<int>(kMaxChatLines) + 5; ++i) {
    ChatInput->SetText("line " + std::to_string(i));
    TChatViewImage::Redraw();
  }
  EXPECT_EQ(ChatLines.size(), kMaxChatLines);
  EXPECT_EQ(ChatLines.back(), "line " + std::to_string(kMaxChatLines + 4));
  EXPECT_EQ(ChatLines.front(), "line 5");
}

TEST_F(GameScreenTest, DraggingTheChatEdge) {
  LoadScreen();
  TAImage* top = UIImageDict["UI.xq/StatusBar3.img/chat/ingame/view/min/top"];
  TAImage* center = UIImageDict["UI.xq/StatusBar3.img/chat/ingame/view/min/center"];
  TAButton* all = UIButtonDict["UI.xq/StatusBar3.img/chat/common/chatTarget/all"];
  const int windowTop = Window(kChatWindowName)->Top() - 1000;
  struct Case {
    int ToY;  // window row the grab point is dragged to
    int Top;
  };
  for (const Case& c : {Case{451, 451}, Case{10, 50}, Case{590, 495}, Case{300, 300}}) {
    SCOPED_TRACE(c.ToY);
    const int grabX = top->ClientLeft() + 100, grabY = top->ClientTop() + 2;
    Host.Press(grabX, grabY);
    Host.Move(grabX, windowTop + c.ToY + 2, ssLeft);
    Host.Release(grabX, windowTop + c.ToY + 2);
    EXPECT_EQ(top->Top(), c.Top);
    EXPECT_EQ(center->Top(), c.Top + 15);
    EXPECT_FLOAT_EQ(center->ScaleY, static_cast<float>(516 - c.Top));
    EXPECT_EQ(all->Top(), c.Top - 16);
    EXPECT_EQ(ChatViewTop, 465 - (516 - c.Top));
  }
}

TEST_F(GameScreenTest, MiniMapMarksAndSize) {
  LoadScreen(sample_game::TownMapId);
  ASSERT_NE(MiniMapWindow, nullptr);
  ASSERT_TRUE(MapHasMiniMap);
  EXPECT_TRUE(MiniMapWindow->HasMiniMap);
  // No names for the town here: the window is sized by the picture alone.
  EXPECT_EQ(MiniMapWindow->LWidth, MiniMapWidth + 40);
  EXPECT_EQ(MiniMapWindow->Width(), MiniMapWidth + 60);
  EXPECT_EQ(MiniMapWindow->Height(), MiniMapHeight + 40);
  EXPECT_EQ(MiniMapWindow->OffX, 20);

  // Every shown NPC has its mark at 1/16 of its place.
  const QImage picture = gfx::ReadTexture(MiniMapWindow->TargetTexture);
  int npcs = 0;
  for (const auto& entry : MapRoot->GetChild("life")->Children()) {
    if (entry->Get("type", "") != "n") continue;
    const double x = (entry->Get("x", 0) + MiniMapWindow->cx) / 16.0 + MiniMapWindow->OffX + 4;
    const double y = (entry->Get("y", 0) + MiniMapWindow->cy) / 16.0 + 50;
    const QRgb centre = picture.pixel(static_cast<int>(x) + 2, static_cast<int>(y) + 2);
    EXPECT_GT(qGreen(centre), 150) << entry->Get("id", "");
    EXPECT_LT(qRed(centre), 150);
    ++npcs;
  }
  EXPECT_GT(npcs, 0);

  // The avatar's mark follows the avatar at 1/16, 2 right and 50 down of the picture.
  Recorder.Calls.clear();
  MiniMapWindow->Paint();
  const auto draws = Recorder.Of("draw");
  ASSERT_GE(draws.size(), 2u);
  const float L = static_cast<float>(MiniMapWindow->ClientLeft()), T = static_cast<float>(MiniMapWindow->ClientTop());
  EXPECT_EQ(draws[0].Rect.left, L);
  const int px = RoundEven(MiniMapWindow->cx + LocalPlayer->X()) / 16;
  const int py = RoundEven(MiniMapWindow->cy + LocalPlayer->Y()) / 16;
  EXPECT_EQ(draws[1].Rect.left, L + static_cast<float>(px + MiniMapWindow->OffX + 2));
  EXPECT_EQ(draws[1].Rect.top, T + static_cast<float>(py + 50));

  // A wide name widens the window and centres the picture; the skins are not cached again.
  const TXQIMGEntry* piece = GetImgEntry("UI.xq/UIWindow2.img/MiniMap/MaxMap/nw", true);
  const TTexture before = UITextureCache.at(piece);
  MapNames[sample_game::TownMapId] = {sample_game::TownMapId, std::string(60, 'W'), "Brackenmoor"};
  MiniMapWindow->ReDraw();
  EXPECT_GT(MiniMapWindow->LWidth, MiniMapWidth + 40);
  EXPECT_EQ(MiniMapWindow->OffX, (MiniMapWindow->LWidth - MiniMapWidth) / 2);
  EXPECT_EQ(UITextureCache.at(piece), before);
  EXPECT_TRUE(gfx::TextureExists(before));
}

TEST_F(GameScreenTest, MiniMapAnswersTheMouseWithTheFlagOffButNotWithoutAPicture) {
  LoadScreen();
  const int x = MiniMapWindow->ClientLeft() + 20, y = MiniMapWindow->ClientTop() + 20;
  EXPECT_EQ(UIEngine->Root()->ControlAtPos({x, y}, false, true, false), MiniMapWindow);
  // "Mini Map" off: nothing is drawn, yet the window is still under the mouse.
  ShowMiniMap = false;
  Recorder.Calls.clear();
  MiniMapWindow->Paint();
  EXPECT_TRUE(Recorder.Calls.empty());
  EXPECT_EQ(UIEngine->Root()->ControlAtPos({x, y}, false, true, false), MiniMapWindow);
  // A press there takes the window and a drag moves it.
  const int left = MiniMapWindow->Left();
  const auto hx = [&](int X) { return X * Host.Width / DisplaySize.X; };
  const auto hy = [&](int Y) { return Y * Host.Height / DisplaySize.Y; };
  Host.Press(hx(x), hy(y));
  Host.Move(hx(x + 60), hy(y), ssLeft);
  Host.Release(hx(x + 60), hy(y));
  EXPECT_GT(MiniMapWindow->Left(), left + 40);
  ShowMiniMap = true;
  // A map without a mini map: no picture, hidden buttons, nothing under the mouse.
  MapHasMiniMap = false;
  MiniMapWindow->ReDraw();
  EXPECT_FALSE(MiniMapWindow->HasMiniMap);
  EXPECT_FALSE(UIButtonDict["UI.xq/UIWindow2.img/MiniMap/BtNpc"]->Visible());
  EXPECT_EQ(MiniMapWindow->Width(), MiniMapWindow->LWidth + 20);
  ASSERT_GT(MiniMapWindow->Width(), 20);
  ASSERT_GT(MiniMapWindow->Height(), 20);
  const TPointI inside{MiniMapWindow->ClientLeft() + 20, MiniMapWindow->ClientTop() + 20};
  EXPECT_EQ(UIEngine->Root()->ControlAtPos(inside, false, true, false), nullptr);
}

TEST_F(GameScreenTest, OlderStyleFolderAndMissingPieces) {
  // The older-style copy has neither the style marker nor the game screen: building it anyway
  // gives empty windows, never a crash.
  OpenSampleGame(true);
  EXPECT_FALSE(HasImgFile("UI.xq/UIWindow4.img"));
  EXPECT_FALSE(HasImgFile("UI.xq/StatusBar3.img"));
  CurrentMapID = sample_game::FieldMapId;
  ReloadMap = true;
  LoadMap(CurrentMapID);
  TStatusBar3MainBar::CreateUI();
  CreateMiniMapWindow();
  CreateUIStatusBar3Chat();
  MiniMapWindow->ReDraw();
  LayoutStatusBar3(1024, 768);
  EXPECT_TRUE(UIButtonDict.empty());
  EXPECT_NE(ChatInput, nullptr);
  EXPECT_EQ(Window(kMenuBarPath)->ControlCount(), 0);
  UIEngine->Render();
}

TEST_F(GameScreenTest, OneRenderedFrameOfTheField) {
  LoadScreen();
  ShowPlayer = true;
  ChatInput->SetText("hello field");
  StartChatTyping();
  ChatEnterPressed();
  for (auto& engine : {SpriteEngine.get(), LayerEngines[0].get(), LayerEngines[1].get()}) {
    engine->VisibleWidth = 1024;
    engine->VisibleHeight = 768;
  }
  Step(2);
  UIEngine->SetCanvas(&GameGuiCanvas());
  TTexture frame{};
  GameCanvas.RenderToTexture(frame, 1024, 768, [] {
    LayerEngines[0]->Draw();
    SpriteEngine->Draw();
    LayerEngines[1]->Draw();
    UIEngine->Render();
  });
  const QImage image = gfx::ReadTexture(frame);
  gfx::DestroyTexture(frame);
  ASSERT_EQ(image.size(), QSize(1024, 768));
  const auto red = [](QRgb c) { return qRed(c) > 150 && qGreen(c) < 110 && qBlue(c) < 110; };
  const auto blue = [](QRgb c) { return qBlue(c) > 150 && qRed(c) < 110; };
  const auto yellow = [](QRgb c) { return qRed(c) > 170 && qGreen(c) > 140 && qBlue(c) < 120; };
  const auto navy = [](QRgb c) { return qBlue(c) > qRed(c) + 15 && qRed(c) < 110 && qGreen(c) < 130; };
  // Status panel at (412, 689): HP and MP gauges.
  EXPECT_PRED1(red, image.pixel(412 + 24 + 150, 689 + 28 + 6));
  EXPECT_PRED1(blue, image.pixel(412 + 24 + 150, 689 + 44 + 6));
  // Experience bar along the bottom, ten rows high.
  EXPECT_PRED1(yellow, image.pixel(300, 768 - 10 + 4));
  // Chat window at (0, 180): the input strip and the posted line in white.
  EXPECT_PRED1(navy, image.pixel(22, 680 + 45 + 2));
  bool white = false;
  for (int y = 180 + 60 + 467; y < 180 + 60 + 480 && !white; ++y)
    for (int x = 30; x < 110 && !white; ++x)
      white = qRed(image.pixel(x, y)) > 200 && qGreen(image.pixel(x, y)) > 200 && qBlue(image.pixel(x, y)) > 200;
  EXPECT_TRUE(white);
  // Mini map at (150, 150): the frame's title band.
  EXPECT_PRED1(navy, image.pixel(150 + 30, 150 + 8));
  // The menu bar at (617, 720).
  const QRgb menu = image.pixel(617 + 2 + 15, 720 + 15);
  EXPECT_GT(qRed(menu) + qGreen(menu) + qBlue(menu), 200);
}

}  // namespace

namespace {

TEST_F(GameScreenTest, AnAttachedWindowTakesTheMouseOnlyWithItsHost) {
  CreateEmptyAttachForm("Strip", "Host", 0, 0, 100, 40, true);
  TAForm* strip = UIFormDict["Strip"];
  strip->SetBounds(1100, 1100, 100, 40);
  EXPECT_EQ(UIEngine->Root()->ControlAtPos({120, 120}, false, true, false), nullptr);
  CreateEmptyUIForm("Host", 100, 100, 10, 10, false);
  EXPECT_EQ(UIEngine->Root()->ControlAtPos({120, 120}, false, true, false), strip);
}

}  // namespace

// The game screen in the program under real input: the status bar after a Scale preset and a size
// from the list, the player's chat balloon without a chat ring, the mini map after a portal, full
// screen and Esc, and the search boxes of the map list and the pickers.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

#include "app/MobFormUnit.h"
#include "app/RenderWindow.h"
#include "app/ScaleForms.h"
#include "app/SelectFolderForm.h"
#include "core/Global.h"
#include "gui/AButton.h"
#include "gui/MiniMap.h"
#include "gui/StatusBar3Chat.h"
#include "gui/StatusBar3MainBar.h"
#include "gui/UI_Utils.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Texture.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/SampleGameFolder.h"
#include "tools/sample-game/SampleGame.h"
#include "world/ChatBalloon.h"
#include "world/MapPortal.h"
#include "world/TolloCharacter.h"
#include "world/TolloMap.h"

namespace {

const std::string kSub = kSubmenuPath;

// A left click at At (the middle when none) of a widget, as the window system delivers it.
void Click(QWidget& Widget, std::optional<QPoint> At = std::nullopt) {
  const QPointF p(At.value_or(Widget.rect().center()));
  QMouseEvent press(QEvent::MouseButtonPress, p, Widget.mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(&Widget, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, p, Widget.mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(&Widget, &release);
}

// A key pressed and released on a widget.
void Key(QWidget& Widget, int QtKey, const QString& Text = {}) {
  QKeyEvent press(QEvent::KeyPress, QtKey, Qt::NoModifier, Text);
  QApplication::sendEvent(&Widget, &press);
  QKeyEvent release(QEvent::KeyRelease, QtKey, Qt::NoModifier, Text);
  QApplication::sendEvent(&Widget, &release);
}

// Text typed on a widget, one key per character (printable ASCII).
void Type(QWidget& Widget, const QString& Text) {
  for (QChar c : Text) Key(Widget, c.toUpper().unicode(), QString(c));
}

TAForm* Window(const std::string& Name) { return UIFormDict.contains(Name) ? UIFormDict[Name] : nullptr; }

class GameScreenModesTest : public ShellTest {
protected:
  void TearDown() override {
    UseChatRing = false;
    DisplaySize = TPoint{1024, 768};
    ShellTest::TearDown();
  }
  TRenderForm& Render() { return *main->RenderForm(); }
  // A key typed into the main window while none of its controls has the focus.
  void MainKey(int QtKey, const QString& Text = {}) {
    if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
    Key(*main, QtKey, Text);
  }
  // A left click on the in-game button Key, at its middle mapped from the display to the window.
  void ClickInGame(const std::string& ButtonKey) {
    ASSERT_TRUE(UIButtonDict.contains(ButtonKey)) << ButtonKey;
    const TAButton* b = UIButtonDict[ButtonKey];
    const int x = b->ClientLeft() + b->Width() / 2, y = b->ClientTop() + b->Height() / 2;
    Click(Render(), QPoint(x * Render().width() / DisplaySize.X, y * Render().height() / DisplaySize.Y));
  }
  // Chooses the entry Text of the "Size" box in its drop-down list, as a user does (also the entry
  // the box shows already).
  void ChooseSize(const QString& Text) { ASSERT_TRUE(ChooseInList(*main->ComboBox1(), Text)) << Text.toStdString(); }
};

// ---------------------------------------------------------------------------------------------------
// Every size and scale change lays the status bar out for the composed size, also when the render
// window keeps its size.

TEST_F(GameScreenModesTest, TheStatusBarFollowsTheComposedSizeThroughScalePresetsAndTheSizeList) {
  ASSERT_NO_FATAL_FAILURE(LoadSampleMap(sample_game::FieldMapId));
  ASSERT_NE(MainBarWindow, nullptr);
  ChooseSize("1024X768");
  ASSERT_EQ(DisplaySize.X, 1024);
  ASSERT_EQ(Render().size(), QSize(1024, 768));

  struct Step {
    const char* Name;
    int Preset;        // the Scale dialog's button, or -1 for the size list
    const char* Size;  // the size list's entry
    TSize Game, Window;
    int MenuLeft, MenuTop;
    bool ChatShown;
  };
  const Step steps[] = {
      // The window stays 1024 x 768 while the game becomes 800 x 600.
      {"800X600 ->1024X768", 0, "", {800, 600}, {1024, 768}, 1505, 1552, false},
      // And back: the window again keeps its size, the game grows.
      {"size list 1024X768", -1, "1024X768", {1024, 768}, {1024, 768}, 1617, 1720, true},
      {"1280X720 ->1600X900", 9, "", {1280, 720}, {1600, 900}, 1280 / 2 + 1105, 720 + 952, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.Name);
    if (s.Preset >= 0) {
      QPushButton* scale = main->ToolButton(QStringLiteral("Scale"));
      Click(*scale);
      ASSERT_TRUE(main->ScaleForm()->isVisible());
      auto* preset = main->ScaleForm()->findChild<QPushButton*>(QStringLiteral("ScalePreset%1").arg(s.Preset));
      ASSERT_NE(preset, nullptr);
      Click(*preset);
      EXPECT_EQ(main->RenderMode(), 1);
    } else {
      ChooseSize(QString::fromLatin1(s.Size));
      EXPECT_EQ(main->RenderMode(), 0);
    }
    ASSERT_EQ(DisplaySize.X, s.Game.Width);
    ASSERT_EQ(DisplaySize.Y, s.Game.Height);
    ASSERT_EQ(Render().size(), QSize(s.Window.Width, s.Window.Height));

    TAForm* menu = Window(kMenuBarPath);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->Left(), s.MenuLeft);
    EXPECT_EQ(menu->Top(), s.MenuTop);
    EXPECT_EQ(Window(kChatWindowName)->Visible(), s.ChatShown);
    EXPECT_EQ(Window(kQuickSlotPath)->Left(), s.MenuLeft + 200);
    EXPECT_EQ(Window(kQuickSlotPath)->Top(), s.MenuTop - 37);
    // The level panel, the menu bar and the quick slots lie inside the composed picture.
    EXPECT_EQ(MainBarWindow->Top(), 1000 + s.Game.Height - 79);
    EXPECT_LE(menu->Top() - 1000 + menu->Height(), s.Game.Height);
    EXPECT_LE(Window(kQuickSlotPath)->Top() - 1000, s.Game.Height);

    // The menu bar answers the mouse where it is drawn: Character opens its submenu and Stat its window.
    ASSERT_FALSE(Window(kSub + "title/character")->Visible());
    ASSERT_NO_FATAL_FAILURE(ClickInGame(std::string(kMenuBarPath) + "/button:Character"));
    EXPECT_TRUE(Window(kSub + "title/character")->Visible());
    ASSERT_NO_FATAL_FAILURE(ClickInGame(kSub + "character/button:Stat"));
    EXPECT_FALSE(Window(kSub + "title/character")->Visible());
  }
  EXPECT_TRUE(messages.errors.empty()) << messages.errors.front();
}

// ---------------------------------------------------------------------------------------------------
// The player's balloon of the plain style (no chat ring) shows the typed line.

TEST_F(GameScreenModesTest, ThePlayersBalloonWithoutAChatRingShowsTheTypedLine) {
  ASSERT_NO_FATAL_FAILURE(LoadSampleMap(sample_game::FieldMapId));
  ASSERT_NE(ChatInput, nullptr);
  UseChatRing = false;
  MainKey(Qt::Key_Return, QStringLiteral("\r"));
  ASSERT_TRUE(Window(kChatInputWindowName)->Visible());
  ChatInput->SetText("");
  for (QChar c : QStringLiteral("Hi there")) MainKey(c.toUpper().unicode(), QString(c));
  MainKey(Qt::Key_Return, QStringLiteral("\r"));
  ASSERT_FALSE(ChatLines.empty());
  EXPECT_EQ(ChatLines.back(), "Hi there");

  TChatRingBalloon* posted = nullptr;
  for (std::int32_t i = 0; i < SpriteEngine->Count(); ++i)
    if (auto* b = dynamic_cast<TChatRingBalloon*>(SpriteEngine->Items(i)); b && !b->IsDead()) posted = b;
  ASSERT_NE(posted, nullptr);
  ASSERT_TRUE(posted->Ready());
  EXPECT_EQ(posted->Style(), 0);
  ASSERT_TRUE(Render().Device().MakeCurrent());
  const QImage withText = gfx::ReadTexture(posted->TargetTexture).convertToFormat(QImage::Format_ARGB32);

  // The same balloon with nothing to say: what differs is the text, and it stands out of the white.
  auto* blank = NewSprite<TChatRingBalloon>(SpriteEngine.get());
  blank->SetStyle(0);
  blank->ReDraw();
  const QImage empty = gfx::ReadTexture(blank->TargetTexture).convertToFormat(QImage::Format_ARGB32);
  blank->Dead();
  ASSERT_EQ(withText.size(), empty.size());
  int textPixels = 0;
  int darkest = 255;
  for (int y = 0; y < withText.height(); ++y)
    for (int x = 0; x < withText.width(); ++x)
      if (withText.pixel(x, y) != empty.pixel(x, y)) {
        ++textPixels;
        darkest = std::min(darkest, qGray(withText.pixel(x, y)));
      }
  EXPECT_GT(textPixels, 20);
  EXPECT_LT(darkest, 128);
}

// ---------------------------------------------------------------------------------------------------
// A portal load redraws the mini map for the new map, as LOAD MAP does.

TEST_F(GameScreenModesTest, AfterAPortalTheMiniMapShowsTheNewMap) {
  ASSERT_NO_FATAL_FAILURE(LoadSampleMap(sample_game::FieldMapId));
  ASSERT_NE(MiniMapWindow, nullptr);
  ASSERT_NE(LocalPlayer, nullptr);
  ASSERT_TRUE(Render().Device().MakeCurrent());
  const auto miniMap = [] { return gfx::ReadTexture(MiniMapWindow->TargetTexture); };
  const QImage field = miniMap();
  const std::int32_t fieldWidth = MiniMapWindow->Width();

  // To the west portal, which leads to the hollow; hold Up until the hollow is there.
  const TPortalInfo* west = nullptr;
  for (const TPortalInfo& p : PortalList)
    if (p.PortalName == "west00") west = &p;
  ASSERT_NE(west, nullptr);
  ASSERT_EQ(PadIDTo9(west->ToMap), sample_game::HollowMapId);
  LocalPlayer->PlaceAtSpawn(static_cast<float>(west->X), static_cast<float>(west->Y));
  for (int i = 0; i < 60; ++i) main->FrameLoop().Step();
  if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
  QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
  QApplication::sendEvent(main.get(), &up);
  for (int i = 0; i < 400 && (CurrentMapID != sample_game::HollowMapId || ReloadMap); ++i) main->FrameLoop().Step();
  QKeyEvent upReleased(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier);
  QApplication::sendEvent(main.get(), &upReleased);
  ASSERT_EQ(CurrentMapID, sample_game::HollowMapId);
  ASSERT_FALSE(ReloadMap);
  ASSERT_TRUE(messages.errors.empty()) << messages.errors.front();

  ASSERT_TRUE(Render().Device().MakeCurrent());
  const QImage throughPortal = miniMap();
  const std::int32_t portalWidth = MiniMapWindow->Width();
  EXPECT_NE(throughPortal, field);

  // The hollow loaded from the map list shows the same mini map.
  main->ChooseMap(sample_game::HollowMapId);
  main->LoadCurrentMap();
  ASSERT_TRUE(Render().Device().MakeCurrent());
  EXPECT_EQ(miniMap(), throughPortal);
  EXPECT_EQ(MiniMapWindow->Width(), portalWidth);
  EXPECT_NE(portalWidth, fieldWidth);
}

// ---------------------------------------------------------------------------------------------------
// Full screen covers the screen, also without a window manager; Esc brings the window back.

TEST_F(GameScreenModesTest, FullScreenCoversTheScreenAndEscRestoresTheWindow) {
  ASSERT_NO_FATAL_FAILURE(LoadSampleMap(sample_game::FieldMapId));
  ChooseSize("1280X720");
  QApplication::processEvents();
  const QSize windowed = main->size();
  ASSERT_EQ(windowed, QSize(1280 + 232, 720 + 143));
  const QRect screen = QGuiApplication::primaryScreen()->geometry();

  Click(*main->ToolButton(QStringLiteral("Full Screen")));
  QApplication::processEvents();
  EXPECT_EQ(main->RenderMode(), 2);
  EXPECT_EQ(main->geometry(), screen);
  EXPECT_EQ(Render().size(), screen.size());
  EXPECT_EQ(Render().mapTo(main.get(), QPoint(0, 0)), QPoint(0, 0));
  // The frame fills the screen: the scene stretched over all of it, no background left at the edges.
  main->RunFrame();
  const QImage frame = main->GrabRenderFrame();
  ASSERT_EQ(frame.size(), screen.size());
  const QRgb background = Render().palette().color(QPalette::Window).rgb();
  for (QPoint p : {QPoint(2, 2), QPoint(screen.width() - 3, screen.height() - 3), QPoint(screen.width() / 2, 3)})
    EXPECT_NE(frame.pixel(p) | 0xFF000000u, background | 0xFF000000u) << p.x() << "," << p.y();

  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : main.get();
  Key(*target, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_EQ(main->RenderMode(), 0);
  EXPECT_EQ(main->size(), windowed);
  EXPECT_EQ(Render().size(), QSize(1280, 720));
  EXPECT_EQ(Render().pos(), QPoint(217, 78));
  const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
  EXPECT_NEAR(main->geometry().center().x(), centre.x(), 1);
  EXPECT_NEAR(main->geometry().center().y(), centre.y(), 1);
  // The in-game windows are laid out for the display as before.
  EXPECT_EQ(Window(kMenuBarPath)->Left(), 1280 / 2 + 1105);
}

// ---------------------------------------------------------------------------------------------------
// The search boxes find their rows whatever the letter case.

TEST_F(GameScreenModesTest, SearchBoxesMatchWithoutRegardToLetterCase) {
  CopySampleGame(game.Path());
  ASSERT_NO_FATAL_FAILURE(ShowMainForm());
  ASSERT_TRUE(main->SelectFolderForm()->OpenFolder(game.Path().string()));
  QLineEdit& search = *main->SearchMapEdit();
  struct Case {
    const char* Typed;
    std::vector<std::string> Rows;
  };
  const std::string field = std::string(sample_game::FieldMapId) + "  Meadow Field";
  const std::string borrowed = std::string(sample_game::LinkedMapId) + "  Meadow Field (borrowed)";
  const std::string town = std::string(sample_game::TownMapId) + "  Brackenmoor Town";
  const std::string hollow = std::string(sample_game::HollowMapId) + "  Lantern Hollow";
  const Case cases[] = {
      {"meadow", {field, borrowed}},
      {"LANTERN hollow", {hollow}},
      {" field (B", {borrowed}},
      {"BRACKENMOOR", {town}},
      {"swamp", {}},
  };
  for (const Case& c : cases) {
    Click(search);
    search.selectAll();
    Key(search, Qt::Key_Delete);
    Type(search, QString::fromLatin1(c.Typed));
    EXPECT_EQ(main->ShownMapRows(), c.Rows) << c.Typed;
  }

  // A picker's search box: the mob picker over the loaded field.
  search.clear();
  main->ChooseMap(sample_game::FieldMapId);
  main->LoadCurrentMap();
  ASSERT_TRUE(messages.errors.empty()) << messages.errors.front();
  auto* mobs = dynamic_cast<TAddMobForm*>(main->findChild<QWidget*>(QStringLiteral("AddMobForm")));
  ASSERT_NE(mobs, nullptr);
  Click(*main->ToolButton(QStringLiteral("Mob")));
  mobs->FormActivate();
  const struct {
    const char* Typed;
    QStringList Ids;
  } pickerCases[] = {
      {"bracken", {"0100190"}},
      {"SNAIL", {"0100100"}},
      {"bOG bUBBLE", {"0310190"}},
      {"b", {"0100190", "0310190"}},
  };
  for (const auto& c : pickerCases) {
    QLineEdit& box = *mobs->Edit2();
    box.clear();
    Type(box, QString::fromLatin1(c.Typed));
    EXPECT_EQ(Column(*mobs->MobGrid(), 1), c.Ids) << c.Typed;
  }
}

}  // namespace

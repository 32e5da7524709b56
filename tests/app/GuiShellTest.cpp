// The in-game GUI in the program: the engine on the render window, mouse positions scaled from the
// window to the display, keys, wheel and clipboard, and the cursor switched by the render window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QLineEdit>
#include <QPushButton>
#include <QMouseEvent>

#include "app/RenderWindow.h"
#include "app/ShowOptionUnit.h"
#include "platform/gfx/Texture.h"
#include "core/Global.h"
#include "gui/MiniMap.h"
#include "gui/StatusBar3Chat.h"
#include "gui/StatusBar3MainBar.h"
#include "gui/UIWindow2Item.h"
#include "gui/UI_Utils.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/WindowInput.h"
#include "tools/sample-game/SampleGame.h"
#include "world/NameTag.h"
#include "world/TolloMap.h"

namespace {

class GuiShellTest : public ShellTest {
protected:
  void TearDown() override {
    DisplaySize = TPoint{1024, 768};
    ShellTest::TearDown();
  }
  TRenderForm& Render() { return *main->RenderForm(); }
  // Input through the main window, as the window system gives it: the mouse over the render window,
  // keys with the render window focused.
  void Mouse(QEvent::Type Type, QPoint At, Qt::MouseButton Button, Qt::MouseButtons Held) {
    window_input::Mouse(Render(), Type, At, Button, Held);
  }
  void Key(Qt::Key QtKey, const QString& Text, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
    Render().setFocus();
    window_input::KeyClick(Render(), QtKey, Text, Modifiers);
  }
};

TEST_F(GuiShellTest, TheEngineTakesTheRenderWindowsInputInDisplayCoordinates) {
  ShowMainForm();
  ASSERT_TRUE(UIEngine);
  EXPECT_EQ(UIEngine->Parent(), static_cast<TEngineHost*>(&Render()));
  ASSERT_EQ(Render().width(), 800);
  // The display is composed at 1024 x 768 and shown in the 800 x 600 window.
  DisplaySize = TPoint{1024, 768};
  auto* form = NewControl<TAForm>(UIEngine->Root());
  form->SetBounds(1000, 1000, 1024, 768);
  auto* button = NewControl<TAButton>(form);
  button->SetBounds(507, 379, 10, 10);
  TPointI got{-1, -1};
  int clicks = 0;
  button->OnMouseDown = [&](TAControl*, TMouseButton, TShiftState, int X, int Y) { got = {X, Y}; };
  button->OnClick = [&](TAControl*) { ++clicks; };
  Mouse(QEvent::MouseButtonPress, {400, 300}, Qt::LeftButton, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, {400, 300}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(got, (TPointI{512, 384}));
  EXPECT_EQ(clicks, 1);

  // Keys and the clipboard reach the focused edit box; Tab moves between boxes.
  auto* first = NewControl<TAEditBox>(form);
  auto* second = NewControl<TAEditBox>(form);
  form->Show();
  ASSERT_EQ(UIEngine->ActiveControl(), first);
  Key(Qt::Key_A, "a");
  Key(Qt::Key_B, "B", Qt::ShiftModifier);
  QGuiApplication::clipboard()->setText("xy");
  Key(Qt::Key_V, "\x16", Qt::ControlModifier);
  EXPECT_EQ(first->Text(), "aBxy");
  Key(Qt::Key_Left, "");
  EXPECT_EQ(first->Selection().EndPos, 3);
  Key(Qt::Key_Tab, "\t");
  EXPECT_EQ(UIEngine->ActiveControl(), second);

  // One wheel notch over a control reaches it twice: through its wheel handling and the host's wheel-down.
  int downs = 0;
  button->OnMouseWheelDown = [&](TAControl*, TShiftState, TPointI, bool&) { ++downs; };
  Mouse(QEvent::MouseMove, {400, 301}, Qt::NoButton, Qt::NoButton);
  window_input::Wheel(Render(), {400, 301}, -120);
  EXPECT_EQ(downs, 2);
}

TEST_F(GuiShellTest, TheCursorIsHeldWhileAButtonIsDown) {
  ShowMainForm();
  ASSERT_TRUE(GameCursor);
  Mouse(QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(GameCursor->CursorNumber, "0");  // no UI skins yet
  UIEntryDict["UI.xq/Basic.img/Cursor/0/0"] = nullptr;
  Mouse(QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(GameCursor->CursorNumber, "12");
  Mouse(QEvent::MouseButtonRelease, {10, 10}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(GameCursor->CursorNumber, "0");
  UIEntryDict.clear();
}

}  // namespace

namespace {

class GameScreenShellTest : public ShellTest {
protected:
  void TearDown() override {
    DisplaySize = TPoint{1024, 768};
    ShellTest::TearDown();
  }
  // Keys typed into the active main window with no widget focused.
  void MainKeys(const QString& Text) {
    ASSERT_TRUE(window_input::Activate(*main));
    if (QWidget* focus = main->focusWidget()) focus->clearFocus();
    window_input::TypeText(*main, Text);
  }
};

TEST_F(GameScreenShellTest, TheFirstLoadBuildsTheScreenAndTheMainWindowsKeysReachTheChat) {
  ASSERT_NO_FATAL_FAILURE(LoadSampleMap(sample_game::FieldMapId));
  ASSERT_EQ(UIStyle, 3);
  ASSERT_NE(MainBarWindow, nullptr);
  ASSERT_NE(MiniMapWindow, nullptr);
  ASSERT_NE(ChatInput, nullptr);
  EXPECT_TRUE(MiniMapWindow->HasMiniMap);
  // The load ends with the layout for the 800 x 600 display: no chat window.
  ASSERT_TRUE(UIFormDict.contains(kMenuBarPath));
  EXPECT_EQ(UIFormDict[kMenuBarPath]->Left(), 1505);
  EXPECT_FALSE(UIFormDict[kChatWindowName]->Visible());
  // A new display size lays the windows out again through the render window's resize.
  main->ApplyDisplaySize("1024X768");
  QApplication::processEvents();
  EXPECT_EQ(UIFormDict[kMenuBarPath]->Left(), 1617);
  EXPECT_TRUE(UIFormDict[kChatWindowName]->Visible());

  // The strip the layout shows rests until Enter starts a line; then the keys reach the box.
  ChatInput->SetText("");
  ASSERT_NO_FATAL_FAILURE(MainKeys(QStringLiteral("hi")));
  EXPECT_EQ(ChatInput->Text(), "");
  window_input::KeyClick(*main, Qt::Key_Return);
  ASSERT_NO_FATAL_FAILURE(MainKeys(QStringLiteral("hi all")));
  EXPECT_EQ(ChatInput->Text(), "hi all");
  window_input::KeyClick(*main, Qt::Key_Return);
  ASSERT_FALSE(ChatLines.empty());
  EXPECT_EQ(ChatLines.back(), "hi all");
  EXPECT_EQ(ChatInput->Text(), "  ");
  // The Display dialog's OK writes the new name on the panel.
  const auto namePlate = [] { return gfx::ReadTexture(MainBarWindow->TargetTexture).copy(85, 0, 120, 22); };
  const QImage before = namePlate();
  const std::string savedName = NameTagText;
  TShowOptionForm options;
  options.Edit1()->setText(QStringLiteral("Wren Ashdown"));
  options.Button1()->click();
  EXPECT_NE(namePlate(), before);
  NameTagText = savedName;
  // A second load builds nothing again.
  TStatusBar3MainBar* bar = MainBarWindow;
  main->LoadCurrentMap();
  EXPECT_EQ(MainBarWindow, bar);
}

TEST_F(GameScreenShellTest, TheCarriedItemIsDrawnWhereTheMouseIsOverTheRenderWindow) {
  ASSERT_NO_FATAL_FAILURE(LoadSampleMap(sample_game::FieldMapId));
  TRenderForm& render = *main->RenderForm();
  ASSERT_EQ(render.width(), DisplaySize.X);
  CreateItemForm();
  SelectInventoryTab(1);
  // A press on the first slot, as the render window receives it, picks up the apple.
  const QPointF slot(417 + 10 + 16, 200 + 50 + 16);
  QMouseEvent press(QEvent::MouseButtonPress, slot, render.mapToGlobal(slot), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(&render, &press);
  ASSERT_NE(DraggedItemEntry, nullptr);

  const QPoint mouse(600, 60);
  QCursor::setPos(render.mapToGlobal(mouse));
  QApplication::processEvents();
  if (render.mapFromGlobal(QCursor::pos()) != mouse) GTEST_SKIP() << "the display server does not move the mouse";
  const auto apple = [](QRgb c) { return qRed(c) > 150 && qGreen(c) < 90 && qBlue(c) < 90; };
  main->RunFrame();
  EXPECT_PRED1(apple, main->GrabRenderFrame().pixel(mouse + QPoint(20, 22)));
  // Closed with the item in hand: the icon goes with the window.
  CloseItemForm();
  main->RunFrame();
  EXPECT_FALSE(apple(main->GrabRenderFrame().pixel(mouse + QPoint(20, 22))));
}

}  // namespace

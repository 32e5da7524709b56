// Mouse and keys in the running game screen, sent to the real main window and render window: drags
// in the scene stay in the scene, a press is one mouse-down, a release ends the drag its press
// started, and typed keys land in the chat box or in the desktop box that has them, not both.
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

#include "app/RenderWindow.h"
#include "app/ShowOptionUnit.h"
#include "core/Global.h"
#include "gui/AForm.h"
#include "gui/MiniMap.h"
#include "gui/StatusBar3Chat.h"
#include "gui/StatusBar3MainBar.h"
#include "gui/UIWindow4Stat.h"
#include "gui/UI_Utils.h"
#include "platform/input/Keyboard.h"
#include "tests/app/AppTestSupport.h"
#include "tools/sample-game/SampleGame.h"

namespace {

constexpr int kScanA = 30;
const std::string kCharacterButton = std::string(kMenuBarPath) + "/button:Character";
const std::string kEventButton = std::string(kMenuBarPath) + "/button:Event";
const std::string kMenuButton = std::string(kMenuBarPath) + "/button:Menu";
const std::string kStatWindow = std::string(kStatMainPath) + "backgrnd";
const std::string kChatTopEdge = "UI.xq/StatusBar3.img/chat/ingame/view/min/top";

class InputRoutingTest : public ShellTest {
protected:
  void TearDown() override {
    DisplaySize = TPoint{1024, 768};
    ShellTest::TearDown();
  }

  // The sample field loaded, shown at DisplayText with the render window at the display size, the
  // main window active.
  void LoadField(const char* DisplayText) {
    ASSERT_NO_FATAL_FAILURE(LoadSampleMap(sample_game::FieldMapId));
    main->ApplyDisplaySize(DisplayText);
    QApplication::processEvents();
    ASSERT_EQ(Render().width(), DisplaySize.X);
    ASSERT_EQ(Render().height(), DisplaySize.Y);
    QApplication::setActiveWindow(main.get());
  }

  TRenderForm& Render() { return *main->RenderForm(); }

  void Mouse(QEvent::Type Type, QPoint At, Qt::MouseButton Button, Qt::MouseButtons Held,
             Qt::KeyboardModifiers Modifiers = Qt::NoModifier, QWidget* To = nullptr) {
    QWidget* target = To ? To : &Render();
    QMouseEvent event(Type, QPointF(At), target->mapToGlobal(QPointF(At)), Button, Held, Modifiers);
    QApplication::sendEvent(target, &event);
  }
  void Press(QPoint At) { Mouse(QEvent::MouseButtonPress, At, Qt::LeftButton, Qt::LeftButton); }
  void Release(QPoint At) { Mouse(QEvent::MouseButtonRelease, At, Qt::LeftButton, Qt::NoButton); }
  // A left drag in eight steps, as a hand makes it: the pointer moves on the screen, so a widget
  // that moves under it sees the positions change.
  void Drag(QPoint From, QPoint To, QWidget* On = nullptr) {
    QWidget* target = On ? On : &Render();
    const QPoint start = target->mapToGlobal(From);
    Mouse(QEvent::MouseButtonPress, From, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, On);
    for (int i = 1; i <= 8; ++i)
      Mouse(QEvent::MouseMove, target->mapFromGlobal(start + (To - From) * i / 8), Qt::NoButton, Qt::LeftButton,
            Qt::NoModifier, On);
    Mouse(QEvent::MouseButtonRelease, target->mapFromGlobal(start + To - From), Qt::LeftButton, Qt::NoButton,
          Qt::NoModifier, On);
  }
  // One key typed on the widget that has the focus (or the main window), press and release.
  void Type(int QtKey, const QString& Text, Qt::KeyboardModifiers Modifiers = Qt::NoModifier, bool Repeat = false) {
    QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : main.get();
    QKeyEvent press(QEvent::KeyPress, QtKey, Modifiers, Text, Repeat);
    QApplication::sendEvent(to, &press);
    if (Repeat) return;
    QKeyEvent release(QEvent::KeyRelease, QtKey, Modifiers, Text);
    QApplication::sendEvent(to, &release);
  }
  void TypeText(const QString& Text) {
    for (QChar c : Text) Type(c == ' ' ? Qt::Key_Space : Qt::Key_A + (c.toLower().unicode() - 'a'), QString(c));
  }
  void Enter() { Type(Qt::Key_Return, QStringLiteral("\r")); }

  static TAForm* Window(const std::string& Key) {
    const auto it = UIFormDict.find(Key);
    return it == UIFormDict.end() ? nullptr : it->second;
  }
  static TAControl* Under(QPoint At) { return UIEngine->Root()->ControlAtPos({At.x(), At.y()}, true, true, true); }
  // A point of the display where Wanted is the control under the mouse (searched inside its box).
  static QPoint PointOn(const TAControl* Wanted) {
    for (int y = 1; y < Wanted->Height() - 1; ++y)
      for (int x = 1; x < Wanted->Width() - 1; ++x) {
        const QPoint p(Wanted->ClientLeft() + x, Wanted->ClientTop() + y);
        if (Under(p) == Wanted) return p;
      }
    ADD_FAILURE() << "no point of " << Wanted->Name() << " takes the mouse";
    return {};
  }
  // The middle of a button, where a user presses it.
  static QPoint ButtonPoint(const std::string& Key) {
    const auto it = UIButtonDict.find(Key);
    if (it == UIButtonDict.end()) {
      ADD_FAILURE() << "no button " << Key;
      return {};
    }
    const TAControl* button = it->second;
    return {button->ClientLeft() + button->Width() / 2, button->ClientTop() + button->Height() / 2};
  }
  static bool SubmenuShows(const char* Name) {
    TAForm* form = Window(std::string(kSubmenuPath) + "title/" + Name);
    return form && form->Visible();
  }
};

TEST_F(InputRoutingTest, DragsInTheSceneLeaveTheMainWindowWhereItIs) {
  ASSERT_NO_FATAL_FAILURE(LoadField("800X600"));
  CreateStatForm();
  TAForm* stat = Window(kStatWindow);
  ASSERT_NE(stat, nullptr);
  const QPoint title = PointOn(stat);
  const QPoint home = main->pos();

  // The Stat window's own surface: the in-game window moves, the main window stays.
  const std::int32_t left = stat->Left();
  Drag(title, title - QPoint(200, 0));
  EXPECT_EQ(stat->Left(), left - 200);
  EXPECT_FALSE(stat->IsMoving());
  EXPECT_EQ(main->pos(), home);

  // Empty sky, a label of the main window: nothing moves the main window.
  QPoint sky;
  for (int y = 5; y < 300 && sky.isNull(); y += 5)
    for (int x = 5; x < 790 && sky.isNull(); x += 5)
      if (!Under({x, y})) sky = {x, y};
  ASSERT_FALSE(sky.isNull());
  Drag(sky, sky + QPoint(-150, 40));
  EXPECT_EQ(main->pos(), home);
  auto* label = main->findChild<QLabel*>();
  ASSERT_NE(label, nullptr);
  Drag({3, 3}, {-100, 3}, label);
  EXPECT_EQ(main->pos(), home);

  // The main window's own surface still drags it.
  QWidget* central = main->centralWidget();
  QPoint bare;
  for (int y = 2; y < central->height() && bare.isNull(); y += 3)
    for (int x = 2; x < central->width() && bare.isNull(); x += 3)
      if (main->childAt(central->mapTo(main.get(), QPoint(x, y))) == central) bare = {x, y};
  ASSERT_FALSE(bare.isNull());
  Drag(bare, bare + QPoint(-40, 0), central);
  EXPECT_EQ(main->pos(), home - QPoint(40, 0));
}

TEST_F(InputRoutingTest, APressIsOneMouseDownAlsoInADoubleClick) {
  ASSERT_NO_FATAL_FAILURE(LoadField("1024X768"));
  auto* character = UIButtonDict.at(kCharacterButton);
  int downs = 0;
  character->OnMouseDown = [&downs, own = character->OnMouseDown](TAControl* S, TMouseButton B, TShiftState Sh, int X,
                                                                    int Y) {
    ++downs;
    if (own) own(S, B, Sh, X, Y);
  };
  const QPoint at = ButtonPoint(kCharacterButton);
  // A double click: press, release, the second press (as a double click), release.
  Press(at);
  Release(at);
  Mouse(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
  Release(at);
  EXPECT_EQ(downs, 2);
  // Opened by the first press, closed by the second.
  EXPECT_FALSE(SubmenuShows("character"));
  // A right-button double click is two presses too.
  Mouse(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
  Mouse(QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
  Mouse(QEvent::MouseButtonDblClick, at, Qt::RightButton, Qt::RightButton);
  Mouse(QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
  EXPECT_EQ(downs, 4);
}

TEST_F(InputRoutingTest, TheReleaseEndsTheDragItsPressStarted) {
  ASSERT_NO_FATAL_FAILURE(LoadField("1024X768"));
  CreateStatForm();
  TAForm* stat = Window(kStatWindow);
  ASSERT_NE(stat, nullptr);
  TAImage* edge = UIImageDict.at(kChatTopEdge);
  struct Case {
    const char* Name;
    std::function<QPoint()> Grip;
    std::function<int()> Place;  // what the drag moves
    bool SecondButton;           // otherwise Shift is held over the other control
  };
  const Case cases[] = {
      {"stat title, Shift", [&] { return PointOn(stat); }, [&] { return stat->Left() * 10000 + stat->Top(); }, false},
      {"stat title, right button", [&] { return PointOn(stat); },
       [&] { return stat->Left() * 10000 + stat->Top(); }, true},
      {"chat top edge, Shift", [&] { return PointOn(edge); }, [&] { return edge->Top(); }, false},
      {"chat top edge, right button", [&] { return PointOn(edge); }, [&] { return edge->Top(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const QPoint grip = c.Grip();
    // Another control to pass over: the menu bar's Character button.
    const QPoint other = ButtonPoint(kCharacterButton);
    Press(grip);
    Mouse(QEvent::MouseMove, grip + QPoint(0, -20), Qt::NoButton, Qt::LeftButton);
    if (c.SecondButton) {
      Mouse(QEvent::MouseMove, other, Qt::NoButton, Qt::LeftButton | Qt::RightButton);
      Mouse(QEvent::MouseButtonPress, other, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
      Mouse(QEvent::MouseButtonRelease, other, Qt::RightButton, Qt::LeftButton);
      Mouse(QEvent::MouseButtonRelease, other, Qt::LeftButton, Qt::NoButton);
    } else {
      Mouse(QEvent::MouseMove, other, Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
      Mouse(QEvent::MouseButtonRelease, other, Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
    }
    EXPECT_FALSE(stat->IsMoving());
    // No button held: the pointer moves alone.
    const int place = c.Place();
    Mouse(QEvent::MouseMove, other + QPoint(-120, -60), Qt::NoButton, Qt::NoButton);
    Mouse(QEvent::MouseMove, {300, 300}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(c.Place(), place);
    // Leave the submenus as they were.
    HideMainBarSubmenus({"character", "menu", "event", "setting", "community"});
  }
}

TEST_F(InputRoutingTest, MenuButtonsOpenTheirSubmenusAfterAChatLine) {
  ASSERT_NO_FATAL_FAILURE(LoadField("1024X768"));
  ASSERT_NE(ChatInput, nullptr);
  main->setFocus();
  main->RunFrame();
  TypeText("hello");
  Enter();
  main->RunFrame();
  ASSERT_FALSE(ChatLines.empty());
  EXPECT_NE(ChatLines.back().find("hello"), std::string::npos);
  for (const auto& [button, name] : {std::pair{kCharacterButton, "character"}, std::pair{kEventButton, "event"},
                                     std::pair{kMenuButton, "menu"}}) {
    SCOPED_TRACE(name);
    const QPoint at = ButtonPoint(button);
    // Nothing of the chat strip beside the menu bar covers the button.
    EXPECT_EQ(Under(at), UIButtonDict.at(button));
    Press(at);
    Release(at);
    main->RunFrame();
    EXPECT_TRUE(SubmenuShows(name));
    Press(at);
    Release(at);
    main->RunFrame();
    EXPECT_FALSE(SubmenuShows(name));
  }
}

TEST_F(InputRoutingTest, TypedTextReachesTheChatBoxWhenTheSceneHasTheKeys) {
  ASSERT_NO_FATAL_FAILURE(LoadField("1024X768"));
  ASSERT_NE(ChatInput, nullptr);
  ASSERT_NE(MiniMapWindow, nullptr);
  ChatInput->SetText("  ");
  // A click on the mini map gives the render window the keyboard and the mini map the in-game focus.
  Render().setFocus();
  const QPoint map = PointOn(MiniMapWindow);
  Press(map);
  Release(map);
  ASSERT_EQ(QApplication::focusWidget(), &Render());
  ASSERT_NE(UIEngine->ActiveControl(), ChatInput);
  TypeText("cd");
  EXPECT_EQ(ChatInput->Text(), "cd  ");
  Enter();
  ASSERT_FALSE(ChatLines.empty());
  EXPECT_EQ(ChatLines.back(), "cd  ");

  // With the chat box focused in the scene, each character arrives once.
  ChatInput->SetFocus();
  ASSERT_EQ(UIEngine->KeyTarget(), ChatInput);
  TypeText("ef");
  EXPECT_EQ(ChatInput->Text(), "ef  ");
}

TEST_F(InputRoutingTest, KeysTypedIntoADesktopBoxStayThere) {
  ASSERT_NO_FATAL_FAILURE(LoadField("1024X768"));
  ASSERT_NE(ChatInput, nullptr);
  ChatInput->SetText("  ");
  input::KeyboardState& keys = main->Keyboard();

  // Ctrl+A in the Display dialog's name box selects the name; the game does not see A go down.
  auto* display = main->findChild<TShowOptionForm*>();
  ASSERT_NE(display, nullptr);
  display->show();
  QApplication::setActiveWindow(display);
  display->Edit1()->setText(QStringLiteral("Wren"));
  display->Edit1()->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), display->Edit1());
  QKeyEvent ctrlA(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
  QApplication::sendEvent(display->Edit1(), &ctrlA);
  EXPECT_EQ(display->Edit1()->selectedText(), QStringLiteral("Wren"));
  EXPECT_FALSE(keys.IsDownNow(kScanA));
  QKeyEvent ctrlAUp(QEvent::KeyRelease, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
  QApplication::sendEvent(display->Edit1(), &ctrlAUp);
  // A key on the dialog's other controls still reaches the game (background keyboard).
  display->Button1()->setFocus();
  QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  QApplication::sendEvent(display->Button1(), &a);
  EXPECT_TRUE(keys.IsDownNow(kScanA));
  keys.ReleaseAll();
  display->hide();

  // The map search box of the main window keeps its text out of the chat box.
  QApplication::setActiveWindow(main.get());
  main->SearchMapEdit()->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), main->SearchMapEdit());
  TypeText("field");
  EXPECT_EQ(main->SearchMapEdit()->text(), QStringLiteral("field"));
  EXPECT_EQ(ChatInput->Text(), "  ");
  EXPECT_FALSE(keys.IsDownNow(kScanA));
}

}  // namespace

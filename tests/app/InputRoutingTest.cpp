// Mouse and keys in the running game screen, delivered as the window system delivers them (to the
// top-level window, which hands them on): drags in the scene stay in the scene, a press is one
// mouse-down, a release ends the drag its press started, a click belongs to the control pressed,
// and typed keys land in the chat box and the game keyboard or in the desktop box that has them,
// never in both.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>

#include "app/RenderWindow.h"
#include "app/ScaleForms.h"
#include "app/SkillFormUnit.h"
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
#include "tests/support/WindowInput.h"
#include "tests/support/WorldFixture.h"
#include "tools/sample-game/SampleGame.h"
#include "world/ChatBalloon.h"
#include "world/Skill.h"
#include "world/TolloCharacter.h"

namespace {

constexpr int kScanA = 30;
const std::string kCharacterButton = std::string(kMenuBarPath) + "/button:Character";
const std::string kEventButton = std::string(kMenuBarPath) + "/button:Event";
const std::string kMenuButton = std::string(kMenuBarPath) + "/button:Menu";
const std::string kStatWindow = std::string(kStatMainPath) + "backgrnd";
const std::string kChatTopEdge = "UI.xq/StatusBar3.img/chat/ingame/view/min/top";

// Counts the mouse and wheel events that reach the watched widgets themselves: those a child left
// to its parents.
class TMouseWatch : public QObject {
public:
  explicit TMouseWatch(std::initializer_list<QWidget*> Widgets) {
    for (QWidget* widget : Widgets) widget->installEventFilter(this);
  }
  int Count = 0;
  bool eventFilter(QObject*, QEvent* Event) override {
    switch (Event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel: ++Count; break;
      default: break;
    }
    return false;
  }
};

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

  // A mouse event at At, a point of To (the render window unless given), through To's window.
  void Mouse(QEvent::Type Type, QPoint At, Qt::MouseButton Button, Qt::MouseButtons Held,
             Qt::KeyboardModifiers Modifiers = Qt::NoModifier, QWidget* To = nullptr) {
    window_input::Mouse(To ? *To : Render(), Type, At, Button, Held, Modifiers);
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
  // Keys go to the active window (its focus widget takes them).
  QWidget& KeyWindow() {
    QWidget* active = QApplication::activeWindow();
    return active ? *active : *main;
  }
  void TypeText(const QString& Text) { window_input::TypeText(KeyWindow(), Text); }
  void Enter() { window_input::KeyClick(KeyWindow(), Qt::Key_Return); }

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
  // The scene keeps its mouse events: none goes on to the windows around it.
  TMouseWatch around{main.get(), main->centralWidget()};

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
  window_input::DoubleClick(Render(), sky, Qt::LeftButton);
  window_input::DoubleClick(Render(), sky, Qt::RightButton);
  window_input::Wheel(Render(), sky, -120);
  EXPECT_EQ(around.Count, 0);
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
  // A double click: press, release, the second press (made a double click), release.
  window_input::DoubleClick(Render(), at, Qt::LeftButton);
  EXPECT_EQ(downs, 2);
  // Opened by the first press, closed by the second.
  EXPECT_FALSE(SubmenuShows("character"));
  // A right-button double click is two presses too.
  window_input::DoubleClick(Render(), at, Qt::RightButton);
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
      {"stat title, right button", [&] { return PointOn(stat); }, [&] { return stat->Left() * 10000 + stat->Top(); },
       true},
      {"chat top edge, Shift", [&] { return PointOn(edge); }, [&] { return edge->Top(); }, false},
      {"chat top edge, right button", [&] { return PointOn(edge); }, [&] { return edge->Top(); }, true},
  };
  // The click of the left press belongs to the control pressed: the one released over takes none.
  auto* character = UIButtonDict.at(kCharacterButton);
  int clicks = 0;
  character->OnClick = [&clicks, own = character->OnClick](TAControl* S) {
    ++clicks;
    if (own) own(S);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const QPoint grip = c.Grip();
    // Another control to pass over: the menu bar's Character button.
    const QPoint other = ButtonPoint(kCharacterButton);
    ASSERT_EQ(Under(other), character);
    clicks = 0;
    Press(grip);
    Mouse(QEvent::MouseMove, grip + QPoint(0, -20), Qt::NoButton, Qt::LeftButton);
    if (c.SecondButton) {
      Mouse(QEvent::MouseButtonPress, grip + QPoint(0, -20), Qt::RightButton, Qt::LeftButton | Qt::RightButton);
      Mouse(QEvent::MouseMove, other, Qt::NoButton, Qt::LeftButton | Qt::RightButton);
      Mouse(QEvent::MouseButtonRelease, other, Qt::RightButton, Qt::LeftButton);
      Mouse(QEvent::MouseButtonRelease, other, Qt::LeftButton, Qt::NoButton);
    } else {
      Mouse(QEvent::MouseMove, other, Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
      Mouse(QEvent::MouseButtonRelease, other, Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
    }
    EXPECT_FALSE(stat->IsMoving());
    EXPECT_EQ(clicks, 0);
    // No button held: the pointer moves alone.
    const int place = c.Place();
    Mouse(QEvent::MouseMove, other + QPoint(-120, -60), Qt::NoButton, Qt::NoButton);
    Mouse(QEvent::MouseMove, {300, 300}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(c.Place(), place);
    // Leave the submenus as they were.
    HideMainBarSubmenus({"character", "menu", "event", "setting", "community"});
  }
  // A press and release on the button itself is its click.
  const QPoint at = ButtonPoint(kCharacterButton);
  clicks = 0;
  Press(at);
  Release(at);
  EXPECT_EQ(clicks, 1);
  HideMainBarSubmenus({"character"});
}

TEST_F(InputRoutingTest, MenuButtonsOpenTheirSubmenusAfterAChatLine) {
  ASSERT_NO_FATAL_FAILURE(LoadField("1024X768"));
  ASSERT_NE(ChatInput, nullptr);
  main->setFocus();
  main->RunFrame();
  Enter();
  TypeText("hello");
  Enter();
  main->RunFrame();
  ASSERT_FALSE(ChatLines.empty());
  EXPECT_NE(ChatLines.back().find("hello"), std::string::npos);
  for (const auto& [button, name] :
       {std::pair{kCharacterButton, "character"}, std::pair{kEventButton, "event"}, std::pair{kMenuButton, "menu"}}) {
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

// The desktop's text boxes: what a user types into one is the box's.
bool IsDesktopTextBox(const QWidget* Widget) {
  return qobject_cast<const QLineEdit*>(Widget) || qobject_cast<const QTextEdit*>(Widget) ||
         qobject_cast<const QPlainTextEdit*>(Widget) || qobject_cast<const QAbstractSpinBox*>(Widget);
}

// A chat line typed in the scene, with a skill bound to A: while the input strip is open the keys
// are the chat box's alone; once Enter on an empty line has closed it they are the game's again.
class ChatLineTest : public InputRoutingTest {
protected:
  void TearDown() override {
    SkillKeyMap.clear();
    LoadedSkillIDs.clear();
    InputRoutingTest::TearDown();
  }
  input::KeyboardState& Keys() { return main->Keyboard(); }
  // Steps of the scene as the frame loop runs them: the keyboard read, every sprite moved.
  void Steps(int Count) {
    for (int i = 0; i < Count; ++i) {
      Keys().Update();
      Frames(1);
    }
  }
  // Holds Key for a second of steps, in the main window unless In is given.
  void Hold(Qt::Key Key, QWidget* In = nullptr) {
    window_input::KeyPress(In ? *In : *main, Key);
    Steps(60);
    window_input::KeyRelease(In ? *In : *main, Key);
    Steps(1);
  }
  static bool StripShows() { return Window(kChatInputWindowName) && Window(kChatInputWindowName)->Visible(); }
  // The single-hit skill bound to A in the Skill picker, the main window active again.
  void BindSkillToA() {
    auto* skills = Open<TSkillForm>("Skill", "SkillForm");
    ASSERT_NE(skills, nullptr);
    skills->SelectGridClickCell(RowOf(*skills->SelectGrid(), sample_game::SingleHitSkillId));
    skills->ComBobox1CloseUp(skills->ComBobox1()->findText(QStringLiteral("A")));
    ASSERT_EQ(SkillKeyMap, (std::map<std::int32_t, std::string>{{kScanA, sample_game::SingleHitSkillId}}));
    skills->hide();
    ASSERT_TRUE(window_input::Activate(*main));
  }
  // Holds Key and says whether the avatar moved; a skill it casts ends before this returns.
  bool Walks(Qt::Key Key, QWidget* In = nullptr) {
    const float x = LocalPlayer->X();
    Hold(Key, In);
    Steps(60);
    return LocalPlayer->X() != x;
  }
  // Holds A and says whether it cast the skill bound to it.
  bool Casts() {
    CurrentSkillID.clear();
    Hold(Qt::Key_A);
    const bool cast = CurrentSkillID == sample_game::SingleHitSkillId;
    Steps(60);
    return cast;
  }
  // A point of the scene where no in-game window lies.
  static QPoint ScenePoint() {
    const QPoint p(DisplaySize.X / 2, 40);
    EXPECT_EQ(Under(p), nullptr) << "a window covers the scene point";
    return p;
  }
  void Escape() { window_input::KeyClick(KeyWindow(), Qt::Key_Escape); }
  void Click(QPoint At) { window_input::Click(Render(), At); }
  // The box has the in-game focus, so its caret shows.
  static bool CaretShows() { return UIEngine->ActiveControl() == ChatInput; }
  // The Display dialog's UI box set to Shown through its window; the main window active again.
  void ShowInGameWindows(bool Shown) {
    auto* display = main->findChild<TShowOptionForm*>();
    ASSERT_NE(display, nullptr);
    display->show();
    QCheckBox* ui = display->CheckBoxOfTag(14);
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(ui->isChecked(), Shown);
    window_input::Click(*ui, QPoint(8, ui->height() / 2));
    ASSERT_EQ(ShowUI, Shown);
    display->hide();
    ASSERT_TRUE(window_input::Activate(*main));
    Render().setFocus();
  }
};

TEST_F(ChatLineTest, KeysTypedIntoTheChatCastNoSkillAndMoveNothing) {
  ASSERT_NO_FATAL_FAILURE(LoadField("800X600"));
  ASSERT_NE(ChatInput, nullptr);
  ASSERT_FALSE(StripShows()) << "the layout hides the strip at width 800";
  ASSERT_NO_FATAL_FAILURE(BindSkillToA());
  Render().setFocus();
  Steps(120);  // the avatar lands on the ground
  ASSERT_TRUE(SkillReady);
  ASSERT_EQ(CurrentSkillID, "");

  // Enter opens the strip; a line is typed and posted; the strip stays open.
  Enter();
  ASSERT_TRUE(StripShows());
  TypeText("hello a");
  Enter();
  ASSERT_FALSE(ChatLines.empty());
  EXPECT_EQ(ChatLines.back(), "hello a  ");
  ASSERT_TRUE(StripShows());

  // A and Left held while the strip is open: the box takes them, the game sees neither.
  const float x = LocalPlayer->X();
  window_input::KeyPress(*main, Qt::Key_A);
  EXPECT_FALSE(Keys().IsDownNow(kScanA));
  Steps(60);
  window_input::KeyRelease(*main, Qt::Key_A);
  Hold(Qt::Key_Left);
  EXPECT_EQ(CurrentSkillID, "") << "no skill was cast";
  EXPECT_FLOAT_EQ(LocalPlayer->X(), x) << "the avatar took no step";
  EXPECT_EQ(ChatInput->Text(), "a  ");

  // A key already down when the strip opens is let go at the next step: the avatar stops.
  ChatInput->SetText("  ");
  Enter();
  ASSERT_FALSE(StripShows());
  window_input::KeyPress(*main, Qt::Key_Left);
  Steps(2);
  EXPECT_TRUE(Keys().GetKey(203));
  Enter();
  ASSERT_TRUE(StripShows());
  Steps(1);
  EXPECT_FALSE(Keys().GetKey(203));
  Steps(30);
  const float stopped = LocalPlayer->X();
  Steps(30);
  EXPECT_FLOAT_EQ(LocalPlayer->X(), stopped);
  window_input::KeyRelease(*main, Qt::Key_Left);

  // Enter on the reset (empty) line closes the strip: A casts the skill again.
  ChatInput->SetText("  ");
  Enter();
  ASSERT_FALSE(StripShows());
  Hold(Qt::Key_A);
  EXPECT_EQ(CurrentSkillID, sample_game::SingleHitSkillId) << "the skill bound to A was cast";
}

// A display size, chosen before LOAD MAP or after it from 800X600: the layout shows the chat strip.
struct TChatLayoutCase {
  const char* Name;
  const char* Size;
  bool SizeFirst;
};

class ChatAtRestTest : public ChatLineTest, public ::testing::WithParamInterface<TChatLayoutCase> {
protected:
  void SetUp() override {
    ChatLineTest::SetUp();
    const TChatLayoutCase& c = GetParam();
    if (c.SizeFirst) {
      ASSERT_NO_FATAL_FAILURE(ShowMainForm());
      main->ApplyDisplaySize(c.Size);
      ASSERT_NO_FATAL_FAILURE(LoadSampleMap(sample_game::FieldMapId));
    } else {
      ASSERT_NO_FATAL_FAILURE(LoadSampleMap(sample_game::FieldMapId));
      main->ApplyDisplaySize(c.Size);
    }
    QApplication::processEvents();
    ASSERT_EQ(Render().width(), DisplaySize.X);
    ASSERT_NE(ChatInput, nullptr);
    ASSERT_NO_FATAL_FAILURE(BindSkillToA());
    Render().setFocus();
    Steps(120);  // the avatar lands on the ground
  }
};

TEST_P(ChatAtRestTest, TheKeysAreTheGamesUntilTheUserStartsALine) {
  // The strip the layout shows rests: the arrows walk, A casts, the box gathers nothing.
  ASSERT_TRUE(StripShows());
  const std::string untouched = ChatInput->Text();
  EXPECT_FALSE(CaretShows());
  EXPECT_TRUE(Walks(Qt::Key_Right)) << "Right held walks the avatar";
  EXPECT_TRUE(Casts()) << "A casts the skill bound to it";
  EXPECT_EQ(ChatInput->Text(), untouched);
  EXPECT_FALSE(CaretShows());

  // Enter starts a line: it is posted with the next Enter, and the keys stay the chat's.
  Enter();
  EXPECT_TRUE(StripShows());
  EXPECT_TRUE(CaretShows());
  EXPECT_TRUE(ChatLines.empty()) << "the Enter that starts typing posts nothing";
  TypeText("hi a");
  Enter();
  ASSERT_FALSE(ChatLines.empty());
  EXPECT_EQ(ChatLines.back().find("hi a"), 0u);
  EXPECT_EQ(worldtest::SpritesOf<TChatRingBalloon>().size(), 1u);
  EXPECT_FALSE(Casts()) << "A typed into the line casts nothing";
  EXPECT_FALSE(Walks(Qt::Key_Left)) << "Left typed into the line moves nothing";
  EXPECT_EQ(ChatInput->Text(), "a  ");

  // Enter posts the a, Enter on the blank line closes the strip: the keys are the game's.
  Enter();
  Enter();
  EXPECT_FALSE(StripShows());
  EXPECT_FALSE(CaretShows());
  EXPECT_TRUE(Walks(Qt::Key_Left));
  EXPECT_TRUE(Casts());

  // A click on the scene rests the chat with its strip and text; a click into the box types on.
  Enter();
  TypeText("half");
  Click(ScenePoint());
  EXPECT_TRUE(StripShows());
  EXPECT_FALSE(CaretShows());
  EXPECT_TRUE(Walks(Qt::Key_Right));
  EXPECT_EQ(ChatInput->Text(), "half  ");
  main->RunFrame();  // the strip is drawn where the chat window puts it
  Click(PointOn(ChatInput));
  EXPECT_TRUE(CaretShows());
  EXPECT_EQ(QApplication::focusWidget(), &Render());
  TypeText("ef");
  EXPECT_EQ(ChatInput->Text().find("ef"), ChatInput->Text().rfind("ef")) << "each character arrives once";
  EXPECT_FALSE(Walks(Qt::Key_Right));

  // Esc drops the line and closes the strip; the layout that shows it again shows an empty box.
  const std::size_t posted = ChatLines.size();
  Escape();
  EXPECT_FALSE(StripShows());
  EXPECT_FALSE(CaretShows());
  EXPECT_EQ(ChatLines.size(), posted);
  main->ApplyDisplaySize(GetParam().Size);
  QApplication::processEvents();
  ASSERT_TRUE(StripShows());
  EXPECT_FALSE(CaretShows());
  EXPECT_EQ(ChatInput->Text(), "  ") << "the dropped line is gone";
  Escape();
  Enter();
  EXPECT_EQ(ChatInput->Text(), "  ");
  Enter();
  EXPECT_FALSE(StripShows());
  EXPECT_TRUE(Walks(Qt::Key_Left));
}

TEST_P(ChatAtRestTest, LayoutsStartNoLineAndKeepOneGoing) {
  // A size change, Full Screen and the Esc that leaves it never start typing.
  main->ApplyDisplaySize("1280X720");
  QApplication::processEvents();
  ASSERT_TRUE(StripShows());
  EXPECT_FALSE(CaretShows());
  EXPECT_TRUE(Walks(Qt::Key_Left));
  QPushButton& fullScreen = *main->ToolButton(QStringLiteral("Full Screen"));
  window_input::Click(fullScreen, QPoint(fullScreen.width() / 2, fullScreen.height() / 2));
  ASSERT_EQ(main->RenderMode(), 2);
  EXPECT_FALSE(CaretShows());
  EXPECT_TRUE(Walks(Qt::Key_Right));
  Escape();
  ASSERT_EQ(main->RenderMode(), 0);
  EXPECT_TRUE(StripShows());
  EXPECT_FALSE(CaretShows());
  EXPECT_TRUE(Walks(Qt::Key_Left));

  // A line being typed goes on through a size that keeps the strip, and ends at 800 wide, where
  // the strip hides; back at a wider size the strip rests.
  Enter();
  ASSERT_TRUE(CaretShows());
  main->ApplyDisplaySize(GetParam().Size);
  QApplication::processEvents();
  EXPECT_TRUE(CaretShows());
  EXPECT_FALSE(Walks(Qt::Key_Right));
  main->ApplyDisplaySize("800X600");
  QApplication::processEvents();
  EXPECT_FALSE(StripShows());
  EXPECT_FALSE(CaretShows());
  EXPECT_TRUE(Walks(Qt::Key_Right));
  main->ApplyDisplaySize(GetParam().Size);
  QApplication::processEvents();
  EXPECT_TRUE(StripShows());
  EXPECT_FALSE(CaretShows());
  EXPECT_TRUE(Walks(Qt::Key_Left));
}

INSTANTIATE_TEST_SUITE_P(Sizes, ChatAtRestTest,
                         ::testing::Values(TChatLayoutCase{"Size1024ThenLoad", "1024X768", true},
                                           TChatLayoutCase{"Size1366ThenLoad", "1366X768", true},
                                           TChatLayoutCase{"LoadAt800Then1024", "1024X768", false}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(ChatLineTest, WithTheInGameWindowsHiddenTheChatTakesNoKey) {
  ASSERT_NO_FATAL_FAILURE(LoadField("1024X768"));
  Render().setFocus();
  Steps(120);
  // A line started, then the Display dialog's UI box cleared through its window.
  Enter();
  ASSERT_TRUE(CaretShows());
  ASSERT_FALSE(Walks(Qt::Key_Left));
  ASSERT_NO_FATAL_FAILURE(ShowInGameWindows(false));
  const std::string text = ChatInput->Text();
  Enter();
  TypeText("b");
  EXPECT_TRUE(Walks(Qt::Key_Left)) << "Enter, then Left held, walks the avatar";
  EXPECT_EQ(ChatInput->Text(), text);
  EXPECT_TRUE(Walks(Qt::Key_Right));

  // With the strip hidden as well, Enter opens nothing: the windows shown again show a resting chat
  // without its strip.
  ASSERT_NO_FATAL_FAILURE(ShowInGameWindows(true));
  Enter();
  ChatInput->SetText("  ");
  Enter();
  ASSERT_FALSE(StripShows());
  ASSERT_NO_FATAL_FAILURE(ShowInGameWindows(false));
  Enter();
  ASSERT_NO_FATAL_FAILURE(ShowInGameWindows(true));
  EXPECT_FALSE(StripShows());
  EXPECT_FALSE(CaretShows());
  EXPECT_TRUE(Walks(Qt::Key_Left));
}

// A line typed at 1024X768, the avatar on the ground, the chat strip drawn where its window puts it.
class ChatTypingTest : public ChatLineTest {
protected:
  void SetUp() override {
    ChatLineTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadField("1024X768"));
    ASSERT_NE(ChatInput, nullptr);
    ASSERT_TRUE(window_input::Activate(*main));
    Render().setFocus();
    Steps(120);
    main->RunFrame();
    ASSERT_TRUE(StripShows());
    ASSERT_FALSE(CaretShows());
  }
  // Whether Frame shows a caret in the box: a column of at least 14 white pixels.
  static bool CaretDrawn(const QImage& Frame) {
    const int left = ChatInput->ClientLeft() - 2, top = ChatInput->ClientTop();
    for (int x = std::max(left, 0); x < std::min(left + ChatInput->Width() + 2, Frame.width()); ++x) {
      int run = 0;
      for (int y = std::max(top, 0); y < std::min(top + ChatInput->Height(), Frame.height()); ++y) {
        const QRgb c = Frame.pixel(x, y);
        run = qRed(c) > 0xF0 && qGreen(c) > 0xF0 && qBlue(c) > 0xF0 ? run + 1 : 0;
        if (run >= 14) return true;
      }
    }
    return false;
  }
};

TEST_F(ChatTypingTest, TheCaretIsDrawnWhileTypingAndNotAtRest) {
  // The clock stands still: the blinking caret stays in the phase it starts in when the box takes
  // the focus, the one that shows it.
  struct StillClock {
    StillClock() {
      SetTickCountSource([] { return std::uint32_t{100000}; });
    }
    ~StillClock() { SetTickCountSource(nullptr); }
  } still;
  Enter();
  TypeText("hi");
  Click(ScenePoint());
  ASSERT_FALSE(CaretShows());
  EXPECT_FALSE(CaretDrawn(main->GrabRenderFrame())) << "a caret in the resting strip";
  Click(PointOn(ChatInput));
  ASSERT_TRUE(CaretShows());
  EXPECT_TRUE(CaretDrawn(main->GrabRenderFrame())) << "no caret while typing";
}

TEST_F(ChatTypingTest, APressActsAtItsOwnPointOfTheDisplay) {
  // A point of the box whose mirror point (its y, its x) lies on the open scene, far from the strip.
  QPoint box;
  for (int y = ChatInput->ClientTop() + 1; y < ChatInput->ClientTop() + ChatInput->Height() - 1 && box.isNull(); ++y)
    for (int x = ChatInput->ClientLeft() + 1; x < ChatInput->ClientLeft() + ChatInput->Width() - 1; ++x)
      if (Under({x, y}) == ChatInput && y < DisplaySize.X && x < DisplaySize.Y && !Under({y, x})) {
        box = {x, y};
        break;
      }
  ASSERT_FALSE(box.isNull());
  const QPoint scene(box.y(), box.x());
  Enter();
  ASSERT_TRUE(CaretShows());
  Click(scene);
  EXPECT_FALSE(CaretShows()) << "a press on the scene rests the chat";
  Click(box);
  EXPECT_TRUE(CaretShows()) << "a press on the box starts typing";
}

TEST_F(ChatTypingTest, APressOnAButtonOfTheStripKeepsTheLineGoing) {
  const TAForm* strip = Window(kChatInputWindowName);
  std::map<std::string, TAButton*> buttons;
  for (const auto& [key, button] : UIButtonDict)
    if (button->IsInside(strip) && button->Visible()) buttons.emplace(key, button);
  ASSERT_GE(buttons.size(), 4u);
  Enter();
  TypeText("go");
  for (const auto& [key, button] : buttons) {
    SCOPED_TRACE(key);
    Click(PointOn(button));
    EXPECT_TRUE(CaretShows());
  }
  TypeText("on");
  EXPECT_EQ(ChatInput->Text(), "goon");
}

TEST_F(ChatTypingTest, AScaleChoiceKeepsTheLineWhileTheStripShows) {
  struct Case {
    int Preset;  // the Scale dialog's button
    const char* Caption;
    bool StripShown;  // by the game size's layout
  };
  const Case cases[] = {{2, "800X600 ->1600X900", false}, {12, "1366X768 ->1600X900", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Caption);
    main->ApplyDisplaySize("1024X768");
    ASSERT_TRUE(window_input::Activate(*main));
    Render().setFocus();
    Enter();
    TypeText("scq");
    ASSERT_TRUE(CaretShows());

    // The Scale button, then a preset in the dialog that the click made the keys' window.
    QPushButton& scale = *main->ToolButton(QStringLiteral("Scale"));
    window_input::Click(scale, QPoint(scale.width() / 2, scale.height() / 2));
    ASSERT_TRUE(main->ScaleForm()->isVisible());
    ASSERT_TRUE(window_input::Activate(*main->ScaleForm()));
    auto* preset = main->ScaleForm()->findChild<QPushButton*>(QStringLiteral("ScalePreset%1").arg(c.Preset));
    ASSERT_NE(preset, nullptr);
    ASSERT_EQ(preset->text(), QString::fromLatin1(c.Caption));
    window_input::Click(*preset, QPoint(preset->width() / 2, preset->height() / 2));
    ASSERT_EQ(main->RenderMode(), 1);
    ASSERT_EQ(StripShows(), c.StripShown);
    EXPECT_EQ(CaretShows(), c.StripShown);
    EXPECT_EQ(Walks(Qt::Key_Right, main->ScaleForm()), !c.StripShown) << "Right held in the dialog";

    // The user comes back with a click on the scene, far from the strip, which the window system
    // follows by making the main window the keys' window again: the line goes on, or the keys are
    // the game's.
    const QPoint scene = ScenePoint();
    Click({scene.x() * Render().width() / DisplaySize.X, scene.y() * Render().height() / DisplaySize.Y});
    ASSERT_TRUE(window_input::Activate(*main));
    EXPECT_EQ(CaretShows(), c.StripShown);
    TypeText("z");
    EXPECT_EQ(ChatInput->Text().find("scqz") != std::string::npos, c.StripShown) << ChatInput->Text();
    EXPECT_EQ(Walks(Qt::Key_Left), !c.StripShown);
  }
}

// Keys in the running game screen: the game keyboard, the chat box and the desktop's own boxes.
class KeyRoutingTest : public InputRoutingTest {
protected:
  void SetUp() override {
    InputRoutingTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadField("1024X768"));
    ASSERT_NE(ChatInput, nullptr);
    // The chat strip the layout shows rests: keys typed in the scene are the game's.
    ChatInput->SetText("  ");
    ASSERT_TRUE(ChatInputShows());
    ASSERT_FALSE(ChatTyping());
    Keys().Update();
  }
  void TearDown() override {
    Keys().Reset();
    InputRoutingTest::TearDown();
  }
  input::KeyboardState& Keys() { return main->Keyboard(); }
  // The scan codes the game keyboard saw go down since the last look.
  std::vector<int> Pressed() {
    Keys().Update();
    std::vector<int> codes;
    for (int code = 1; code < input::kKeyCount; ++code)
      if (Keys().GetKeyPressed(code)) codes.push_back(code);
    return codes;
  }
  static bool ChatInputShows() { return Window(kChatInputWindowName) && Window(kChatInputWindowName)->Visible(); }
  // Box shown and focused in its active window, the tab pages that hold it made current.
  static bool FocusBox(QWidget& Box) {
    for (QWidget* w = &Box; w && !w->isWindow(); w = w->parentWidget()) {
      auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
      if (!stack) continue;
      if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) {
        tabs->setCurrentWidget(w);
      } else {
        stack->setCurrentWidget(w);
      }
    }
    if (!window_input::Activate(Box)) return false;
    Box.setFocus(Qt::MouseFocusReason);
    return QApplication::focusWidget() == &Box;
  }
};

constexpr int kScanCtrl = 29;
constexpr int kScanUp = 200;
constexpr int kScanEnter = 28;

TEST_F(KeyRoutingTest, KeysTypedIntoADesktopBoxStayThere) {
  // The map search of the main window: the text filters the list; no key reaches the game, the
  // chat box or the chat line (Enter, which the box leaves to its window, included).
  QLineEdit* search = main->SearchMapEdit();
  const bool chatInputShown = ChatInputShows();
  ASSERT_TRUE(FocusBox(*search));
  window_input::TypeText(*search, "meadow");
  window_input::KeyClick(*search, Qt::Key_Return);
  EXPECT_EQ(search->text(), QStringLiteral("meadow"));
  EXPECT_EQ(Pressed(), std::vector<int>{});
  EXPECT_EQ(ChatInput->Text(), "  ");
  EXPECT_EQ(ChatInputShows(), chatInputShown);
  // A key held down in the box is not down in the game (a bound skill would be cast while held).
  window_input::KeyPress(*search, Qt::Key_A);
  EXPECT_FALSE(Keys().IsDownNow(kScanA));
  window_input::KeyRelease(*search, Qt::Key_A);
  search->clear();

  // A picker's search box.
  auto* cash = main->findChild<QWidget*>(QStringLiteral("CashForm2"));
  ASSERT_NE(cash, nullptr);
  auto* cashSearch = cash->findChild<QLineEdit*>(QStringLiteral("Edit1"));
  ASSERT_NE(cashSearch, nullptr);
  ASSERT_TRUE(FocusBox(*cashSearch));
  window_input::TypeText(*cashSearch, "party");
  EXPECT_EQ(cashSearch->text(), QStringLiteral("party"));
  EXPECT_EQ(Pressed(), std::vector<int>{});
  cash->hide();

  // The Display dialog's name box: "aa", then Ctrl+A selects the name.
  auto* display = main->findChild<TShowOptionForm*>();
  ASSERT_NE(display, nullptr);
  display->Edit1()->clear();
  ASSERT_TRUE(FocusBox(*display->Edit1()));
  window_input::TypeText(*display, "aa");
  window_input::KeyClick(*display, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(display->Edit1()->text(), QStringLiteral("aa"));
  EXPECT_EQ(display->Edit1()->selectedText(), QStringLiteral("aa"));
  EXPECT_EQ(Pressed(), std::vector<int>{});
  EXPECT_EQ(ChatInput->Text(), "  ");
  display->hide();
}

TEST_F(KeyRoutingTest, NoDesktopBoxOfAnyFormLetsAKeyThrough) {
  std::vector<QWidget*> boxes;
  for (QWidget* widget : main->findChildren<QWidget*>())
    if (IsDesktopTextBox(widget) && !IsDesktopTextBox(widget->parentWidget())) boxes.push_back(widget);
  ASSERT_GE(boxes.size(), 10u);
  QWidget* shown = nullptr;  // the form of the boxes before
  for (QWidget* box : boxes) {
    QWidget* form = box->window();
    SCOPED_TRACE((form->windowTitle() + " / " + box->objectName()).toStdString());
    if (shown && shown != form && shown != main.get()) shown->hide();
    shown = form;
    ASSERT_TRUE(FocusBox(*box));
    // A letter, Ctrl+A, and Up, which a line box leaves to its parents.
    window_input::KeyClick(*box, Qt::Key_A);
    window_input::KeyClick(*box, Qt::Key_A, Qt::ControlModifier);
    window_input::KeyClick(*box, Qt::Key_Up);
    EXPECT_EQ(Pressed(), std::vector<int>{});
    EXPECT_EQ(ChatInput->Text(), "  ");
  }
  if (shown && shown != main.get()) shown->hide();
}

TEST_F(KeyRoutingTest, KeysElsewhereReachTheGameAndReleasesAlwaysDo) {
  // The main window with no widget focused: the game keyboard alone, the resting chat gathers nothing.
  ASSERT_TRUE(window_input::Activate(*main));
  if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
  window_input::TypeText(*main, "a");
  EXPECT_EQ(Pressed(), std::vector<int>{kScanA});
  EXPECT_EQ(ChatInput->Text(), "  ");
  window_input::KeyClick(*main, Qt::Key_Return);
  EXPECT_EQ(Pressed(), std::vector<int>{kScanEnter});
  // That Enter started a line: the keys are the chat's until Enter on its empty line.
  ASSERT_TRUE(ChatTyping());
  window_input::TypeText(*main, "a");
  EXPECT_EQ(Pressed(), std::vector<int>{});
  EXPECT_EQ(ChatInput->Text(), "a  ");
  window_input::KeyClick(*main, Qt::Key_Backspace);
  window_input::KeyClick(*main, Qt::Key_Return);
  EXPECT_EQ(Pressed(), std::vector<int>{});
  ASSERT_FALSE(ChatInputShows());
  ASSERT_FALSE(ChatTyping());

  // A button of the Display dialog: the game keyboard hears the keys of every window.
  auto* display = main->findChild<TShowOptionForm*>();
  ASSERT_NE(display, nullptr);
  ASSERT_TRUE(window_input::Activate(*display));
  display->Button1()->setFocus();
  window_input::KeyClick(*display, Qt::Key_A, Qt::ControlModifier);
  window_input::KeyClick(*display, Qt::Key_Up);
  EXPECT_EQ(Pressed(), (std::vector<int>{kScanCtrl, kScanA, kScanUp}));
  display->hide();

  // A key that went down in the scene comes up when released in a text box.
  ASSERT_TRUE(window_input::Activate(*main));
  Render().setFocus();
  window_input::KeyPress(*main, Qt::Key_A);
  EXPECT_TRUE(Keys().IsDownNow(kScanA));
  main->SearchMapEdit()->setFocus();
  window_input::KeyRelease(*main, Qt::Key_A);
  EXPECT_FALSE(Keys().IsDownNow(kScanA));
}

}  // namespace

// The "Actions" form: its list of body actions fills once, "Play" makes every part of the avatar run
// the chosen action once (ending in "alert"), whatever action the avatar would choose itself
// meanwhile, and closing the form lets actions repeat again.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

#include "app/MainForm.h"
#include "app/PlayActionFormUnit.h"
#include "app/RenderWindow.h"
#include "app/SelectFolderForm.h"
#include "tests/app/AppTestSupport.h"
#include "tools/sample-game/SampleGame.h"
#include "world/TolloCharacter.h"

namespace {

class PlayActionFormTest : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    // Every test opens a new copy of the game; the avatar's items are read again from it (the list
    // of read items outlives the archives that an earlier test opened).
    LoadedEquipIDs.clear();
    ASSERT_NO_FATAL_FAILURE(ShowMainForm());
    QPushButton* button = main->ToolButton(QStringLiteral("Actions"));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled());
    ASSERT_NO_FATAL_FAILURE(LoadSampleMap(sample_game::FieldMapId));
    ASSERT_NE(LocalPlayer, nullptr);
    ASSERT_FALSE(LocalPlayer->SpriteList.empty());
    ASSERT_TRUE(button->isEnabled());
    form = dynamic_cast<TPlayActionForm*>(main->findChild<QWidget*>(QStringLiteral("PlayActionForm")));
    ASSERT_NE(form, nullptr);
    button->click();
    EXPECT_TRUE(form->isVisible());
    form->FormActivate();
  }
  void TearDown() override {
    if (form) form->hide();
    ShellTest::TearDown();
    // A request the parts took but no draw lowered yet is dropped with its count.
    ActionPlayer::DoPlay = ActionPlayer::Playing = false;
    ActionPlayer::SelectedAction.clear();
    PlayApplyCount = 0;
  }

  // The action every part shows; "" while the parts disagree.
  static std::string PartsState() {
    const std::string state = LocalPlayer->SpriteList.front()->State;
    for (const TAvatarParts* part : LocalPlayer->SpriteList)
      if (part->State != state) return "";
    return state;
  }
  // The body's part (the face part holds frame 0 of actions its item lacks, so the body sets the pace).
  static const TAvatarParts& Body() {
    for (const TAvatarParts* part : LocalPlayer->SpriteList)
      if (part->ID == "00002000") return *part;
    throw std::runtime_error("the avatar has no body");
  }
  static int BodyFrame() { return Body().Frame; }

  // Steps until the avatar has landed and finished the action reset that follows its dressing.
  void Settle() {
    for (int i = 0; i < 600 && (LocalPlayer->ResetAction || PartsState() != "stand1"); ++i) main->FrameLoop().Step();
    ASSERT_FALSE(LocalPlayer->ResetAction);
    ASSERT_EQ(PartsState(), "stand1");
  }

  // Steps until the parts show State, at most Limit steps; false when they never do.
  bool StepUntil(const std::string& State, int Limit) {
    for (int i = 0; i < Limit; ++i) {
      if (PartsState() == State) return true;
      main->FrameLoop().Step();
    }
    return PartsState() == State;
  }

  void Choose(const QString& Name) {
    const QList<QListWidgetItem*> found = form->ListBox1()->findItems(Name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    form->ListBox1()->setCurrentItem(found.front());
    form->ListBox1Click();
  }

  TPlayActionForm* form = nullptr;
};

TEST_F(PlayActionFormTest, ListsEveryBodyActionOnceAndPlayNeedsAChoice) {
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Actions"));
  EXPECT_EQ(form->width(), TPlayActionForm::ClientWidth);
  EXPECT_EQ(form->Button1()->text(), QStringLiteral("Play"));
  EXPECT_TRUE(form->HasLoad());
  const QStringList all{"stand1",    "stand2",  "walk1",   "walk2",   "jump",    "alert",   "prone",
                        "proneStab", "ladder",  "rope",    "sit",     "fly",     "heal",    "swingO1",
                        "swingO2",   "swingO3", "swingOF", "swingT1", "swingT2", "swingT3", "swingTF",
                        "swingP1",   "swingP2", "swingPF", "stabO1",  "stabO2",  "stabOF",  "stabT1",
                        "stabT2",    "stabTF",  "shoot1",  "shoot2",  "shootF"};
  EXPECT_EQ(form->ActionNames(), all);

  // Nothing chosen: "Play" is ignored.
  form->Button1()->click();
  EXPECT_FALSE(ActionPlayer::DoPlay);
  EXPECT_FALSE(ActionPlayer::Playing);

  // Later activations keep the list as it is (a map is loaded, so no other folder opens).
  std::unique_ptr<QListWidgetItem>(form->ListBox1()->takeItem(0));
  EXPECT_FALSE(main->SelectFolderForm()->OpenFolder(gameFolder.string()));
  form->FormActivate();
  EXPECT_EQ(form->ActionNames(), all.mid(1));
  EXPECT_TRUE(messages.errors.empty()) << messages.errors.front();
}

TEST_F(PlayActionFormTest, ChosenActionPlaysOnceOnEveryPartThenAlert) {
  ASSERT_NO_FATAL_FAILURE(Settle());

  Choose(QStringLiteral("walk1"));
  EXPECT_EQ(ActionPlayer::SelectedAction, "walk1");
  EXPECT_FALSE(ActionPlayer::DoPlay);  // choosing alone plays nothing
  main->FrameLoop().Step();
  EXPECT_EQ(PartsState(), "stand1");

  form->Button1()->click();
  EXPECT_TRUE(ActionPlayer::DoPlay);
  EXPECT_TRUE(ActionPlayer::Playing);
  EXPECT_FALSE(form->Button1()->hasFocus());
  ASSERT_TRUE(StepUntil("walk1", 3));
  EXPECT_EQ(BodyFrame(), 0);
  // The parts take the request and lower it after a few steps.
  for (int i = 0; i < 5; ++i) main->FrameLoop().Step();
  EXPECT_FALSE(ActionPlayer::DoPlay);
  EXPECT_TRUE(ActionPlayer::Playing);

  // Every frame of the walk shows once, then the body falls back to "alert" instead of repeating.
  int highest = 0;
  int steps = 0;
  while (Body().State == "walk1" && steps < 400) {
    highest = std::max(highest, BodyFrame());
    main->FrameLoop().Step();
    ++steps;
  }
  EXPECT_EQ(highest, 3);
  EXPECT_EQ(Body().State, "alert");

  // A further "Play" restarts the chosen action from its first frame.
  form->Button1()->click();
  ASSERT_TRUE(StepUntil("walk1", 3));
  EXPECT_EQ(BodyFrame(), 0);
  EXPECT_TRUE(messages.errors.empty()) << messages.errors.front();
}

TEST_F(PlayActionFormTest, EveryListedActionPlaysOnceInPlaceOfTheAvatarsOwnChoice) {
  // Chosen with the mouse in the list and played with the button; the body's frames (delay 100).
  struct Case {
    const char* Action;
    int Frames;
  };
  const Case cases[] = {{"prone", 1}, {"sit", 1}, {"ladder", 2}, {"rope", 2}, {"swingO1", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Action);
    ASSERT_NO_FATAL_FAILURE(Settle());
    const QList<QListWidgetItem*> found = form->ListBox1()->findItems(c.Action, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    ASSERT_TRUE(ClickCell(*form->ListBox1(), form->ListBox1()->row(found.front()), 0));
    EXPECT_EQ(ActionPlayer::SelectedAction, c.Action);
    form->Button1()->click();
    ASSERT_TRUE(StepUntil(c.Action, 3));
    // Every part shows every frame once, each for its delay, then "alert".
    int steps = 0;
    int highest = 0;
    while (Body().State == c.Action && steps < 400) {
      EXPECT_EQ(PartsState(), c.Action) << "step " << steps;
      highest = std::max(highest, BodyFrame());
      main->FrameLoop().Step();
      ++steps;
    }
    EXPECT_EQ(highest, c.Frames - 1);
    EXPECT_GE(steps, c.Frames * 100 / 17);
    EXPECT_EQ(Body().State, "alert");
    EXPECT_EQ(PartsState(), "alert");
  }
  EXPECT_TRUE(messages.errors.empty()) << messages.errors.front();
}

TEST_F(PlayActionFormTest, OnceThePlayedActionEndsTheAvatarChoosesItsOwnAgain) {
  ASSERT_NO_FATAL_FAILURE(Settle());
  const QList<QListWidgetItem*> found = form->ListBox1()->findItems(QStringLiteral("swingO1"), Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1);
  ASSERT_TRUE(ClickCell(*form->ListBox1(), form->ListBox1()->row(found.front()), 0));
  form->Button1()->click();
  ASSERT_TRUE(StepUntil("swingO1", 3));
  ASSERT_TRUE(StepUntil("alert", 200));
  ASSERT_TRUE(ActionPlayer::Playing);  // the form stays open

  // Holding Down on the ground lies prone, and stays so while it is held.
  TRenderForm& render = *main->RenderForm();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  QApplication::sendEvent(&render, &press);
  ASSERT_TRUE(StepUntil("prone", 3));
  for (int i = 0; i < 60; ++i) {
    main->FrameLoop().Step();
    ASSERT_EQ(PartsState(), "prone") << "step " << i;
  }
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
  QApplication::sendEvent(&render, &release);
  EXPECT_TRUE(StepUntil("stand1", 3));
  EXPECT_TRUE(messages.errors.empty()) << messages.errors.front();
}

TEST_F(PlayActionFormTest, ClosingTheFormLetsTheActionRepeatAsUsual) {
  ASSERT_NO_FATAL_FAILURE(Settle());
  Choose(QStringLiteral("walk1"));
  form->Button1()->click();
  ASSERT_TRUE(StepUntil("walk1", 3));
  form->close();
  EXPECT_FALSE(ActionPlayer::Playing);

  // Without the player the walk wraps round to its first frame and never ends in "alert".
  bool wrapped = false;
  int previous = BodyFrame();
  for (int i = 0; i < 200; ++i) {
    main->FrameLoop().Step();
    ASSERT_EQ(PartsState(), "walk1") << "step " << i;
    wrapped = wrapped || (previous == 3 && BodyFrame() == 0);
    previous = BodyFrame();
  }
  EXPECT_TRUE(wrapped);
  EXPECT_FALSE(ActionPlayer::DoPlay);
}

}  // namespace

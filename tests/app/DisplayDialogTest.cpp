// The "Display" dialog: its 20 boxes toggle the display flags by tag, the name goes to the name box
// only on "OK", and the banner text follows every edit.
#include <gtest/gtest.h>

#include <array>
#include <set>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "app/MainForm.h"
#include "app/SelectFolderForm.h"
#include "app/ShowOptionUnit.h"
#include "core/Global.h"
#include "platform/timing/FrameTimer.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/ArchiveKeyScope.h"
#include "tests/support/TempDir.h"
#include "tools/sample-game/SampleGame.h"
#include "world/NameTag.h"
#include "world/TolloMap.h"

namespace {

// Keeps the process-wide flags, name and banner as they were before the test.
class DisplayDialogTest : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    for (int tag = 0; tag < TShowOptionForm::FlagCount; ++tag) saved[tag] = *TShowOptionForm::FlagOfTag(tag);
    savedBanner = BannerText;
    savedName = NameTagText;
    savedChanged = NameTagChanged;
  }
  void TearDown() override {
    ShellTest::TearDown();
    for (int tag = 0; tag < TShowOptionForm::FlagCount; ++tag) *TShowOptionForm::FlagOfTag(tag) = saved[tag];
    BannerText = savedBanner;
    NameTagText = savedName;
    NameTagChanged = savedChanged;
  }

  std::array<bool, TShowOptionForm::FlagCount> saved{};
  std::string savedBanner;
  std::string savedName;
  bool savedChanged = false;
};

TEST_F(DisplayDialogTest, BoxesCarryTheirCaptionsTagsAndFlags) {
  // The table's start states are the flags' defaults.
  for (const TDisplayFlagBox& box : TShowOptionForm::Boxes) *TShowOptionForm::FlagOfTag(box.Tag) = box.CheckedAtStart;
  TShowOptionForm form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Display"));
  EXPECT_EQ(form.size(), QSize(671, 167));

  std::set<int> tags;
  std::set<bool*> flags;
  for (const TDisplayFlagBox& info : TShowOptionForm::Boxes) {
    SCOPED_TRACE(info.Caption);
    QCheckBox* box = form.CheckBoxOfTag(info.Tag);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->objectName(), QString::fromLatin1(info.Name));
    EXPECT_EQ(box->text(), QString::fromLatin1(info.Caption));
    EXPECT_EQ(box->property("Tag").toInt(), info.Tag);
    EXPECT_EQ(box->isChecked(), info.CheckedAtStart);
    // Only the frame-rate box is hidden.
    EXPECT_EQ(box->isHidden(), info.Tag == 10);
    tags.insert(info.Tag);
    flags.insert(TShowOptionForm::FlagOfTag(info.Tag));
  }
  EXPECT_EQ(tags.size(), 20u);
  EXPECT_EQ(flags.size(), 20u);
  EXPECT_EQ(TShowOptionForm::FlagOfTag(12), &ShowFoothold);
  EXPECT_EQ(TShowOptionForm::FlagOfTag(17), &ShowFront);
  EXPECT_EQ(TShowOptionForm::FlagOfTag(20), nullptr);
  EXPECT_EQ(form.CheckBoxOfTag(-1), nullptr);

  EXPECT_EQ(form.Edit1()->text(), QStringLiteral("SuperGM"));
  EXPECT_EQ(form.Edit1()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  EXPECT_EQ(form.Button1()->text(), QStringLiteral("OK"));
}

TEST_F(DisplayDialogTest, EveryBoxTogglesItsFlagAndBackAgain) {
  TShowOptionForm form;
  for (int tag = 0; tag < TShowOptionForm::FlagCount; ++tag) {
    SCOPED_TRACE(tag);
    bool& flag = *TShowOptionForm::FlagOfTag(tag);
    QCheckBox* box = form.CheckBoxOfTag(tag);
    const bool before = flag;
    ASSERT_EQ(box->isChecked(), before);
    box->click();
    EXPECT_EQ(flag, !before);
    EXPECT_EQ(box->isChecked(), flag);
    box->click();
    EXPECT_EQ(flag, before);
    EXPECT_EQ(box->isChecked(), flag);
  }
  // Other flags are left alone by a box.
  const bool tile = ShowTile;
  form.CheckBoxOfTag(12)->click();
  EXPECT_EQ(ShowTile, tile);
  form.CheckBoxOfTag(12)->click();
}

TEST_F(DisplayDialogTest, NameAppliesOnOkAndBannerFollowsEveryEdit) {
  TShowOptionForm form;
  NameTagText = "SuperGM";
  NameTagChanged = false;

  form.Edit1()->setText(QStringLiteral("Heather"));
  EXPECT_EQ(NameTagText, "SuperGM");
  EXPECT_FALSE(NameTagChanged);
  form.Button1()->click();
  EXPECT_EQ(NameTagText, "Heather");
  EXPECT_TRUE(NameTagChanged);
  EXPECT_EQ(form.CharacterName(), "Heather");

  // 25 characters are the longest name the field takes.
  form.Edit1()->setText(QString(30, QChar(u'n')));
  EXPECT_EQ(form.Edit1()->text().size(), 25);
  form.Button1()->click();
  EXPECT_EQ(NameTagText, std::string(25, 'n'));

  form.Edit2()->setText(QStringLiteral("Moor fair"));
  EXPECT_EQ(BannerText, "Moor fair");
  form.Edit2()->setText(QString());
  EXPECT_EQ(BannerText, "");
}

// Through the main window: the tool-strip button opens the dialog after the first load, and the
// name box re-renders for the new name at the next step.
TEST_F(DisplayDialogTest, MainWindowOpensTheDialogAndTheNameBoxReRenders) {
  ASSERT_NO_FATAL_FAILURE(ShowMainForm());
  QPushButton* display = main->ToolButton(QStringLiteral("Display"));
  ASSERT_NE(display, nullptr);
  EXPECT_FALSE(display->isEnabled());
  ASSERT_NO_FATAL_FAILURE(LoadSampleMap(sample_game::FieldMapId));
  ASSERT_TRUE(display->isEnabled());

  auto* dialog = dynamic_cast<TShowOptionForm*>(main->findChild<QDialog*>(QStringLiteral("ShowOptionForm")));
  ASSERT_NE(dialog, nullptr);
  display->click();
  EXPECT_TRUE(dialog->isVisible());

  ASSERT_TRUE(MapLoaded);
  main->FrameLoop().Step();
  const int before = NameTagWidth;
  ASSERT_GT(before, 0);
  dialog->Edit1()->setText(QStringLiteral("Wandering Moorland Keeper"));
  dialog->Button1()->click();
  EXPECT_EQ(NameTagText, "Wandering Moorland Keeper");
  // A frame that draws without a step comes first: the name must still reach the box at the step.
  main->SceneHooks().Present([this] { main->FrameLoop().RenderScene(); });
  EXPECT_EQ(NameTagWidth, before);
  main->FrameLoop().Step();
  EXPECT_GT(NameTagWidth, before);
  EXPECT_TRUE(messages.errors.empty()) << messages.errors.front();
  dialog->hide();
}

}  // namespace

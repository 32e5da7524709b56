// The "Reactor" picker: its list and preview over a Reactor archive made here, and spawning,
// removal and the next map load in the sample game's field map through the main window.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include <QLabel>
#include <QPushButton>

#include "app/MainForm.h"
#include "app/ReactorFormUnit.h"
#include "core/Global.h"
#include "core/XQIMGFile.h"
#include "platform/timing/FrameTimer.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/WorldFixture.h"
#include "tools/sample-game/SampleGame.h"
#include "tools/xqwrite/ArchiveWriter.h"
#include "world/Footholds.h"
#include "world/Reactor.h"
#include "world/TolloCharacter.h"

namespace {

// ------------------------------------------------------------------------ an archive made here

class ReactorFormArchiveTest : public ::testing::Test {
protected:
  void SetUp() override {
    TestApp();
    xqwrite::ArchiveWriter writer;
    const auto Add = [&writer](const std::string& File, const xqwrite::ImgNode& Root) {
      writer.Root().AddFile(File, xqwrite::BuildImg(Root));
    };
    // Directory order is not id order.
    xqwrite::ImgNode named;  // "info/info" wins over "info/viewName"
    named.Property("info").String("info", "Box").String("viewName", "Crate");
    worldtest::SolidCanvas(named.Property("0"), "0", 0xFF3264C8u, 30, 20);
    Add("0300000.img", named);
    xqwrite::ImgNode placeholder;  // a 4-pixel picture that is no link
    placeholder.Property("info").String("info", "Nothing");
    worldtest::SolidCanvas(placeholder.Property("0"), "0", 0xFF000000u, 4, 40);
    Add("0200000.img", placeholder);
    xqwrite::ImgNode linked;  // a 1 x 1 link to a picture of state "1"
    linked.Property("info").String("viewName", "Lever");
    worldtest::SolidCanvas(linked.Property("1"), "0", 0xFF00FF00u, 16, 12);
    worldtest::SolidCanvas(linked.Property("0"), "0", 0xFF000000u, 1, 1).String("_inlink", "1/0");
    Add("0100000.img", linked);
    xqwrite::ImgNode frameless;  // state "0" without frames
    frameless.Property("0");
    Add("0050000.img", frameless);
    xqwrite::ImgNode unnamed;  // 5 pixels wide, no names
    worldtest::SolidCanvas(unnamed.Property("0"), "0", 0xFF0000FFu, 5, 5);
    Add("0400000.img", unnamed);
    SetArchive(TArchiveKind::Reactor, std::make_unique<TXQArchive>("Reactor.xq", writer.Build()));
  }

  void TearDown() override { SetArchive(TArchiveKind::Reactor, nullptr); }
};

TEST_F(ReactorFormArchiveTest, ListFillsOnceWithRealPicturesAndTheChoicePreviewsIt) {
  TReactorForm form;
  EXPECT_EQ(form.ReactorGrid()->Model().AllRowCount(), 0);
  form.FormActivate();
  EXPECT_TRUE(form.HasLoad());
  EXPECT_FALSE(form.ReactorGrid()->LoadingShown());
  EXPECT_EQ(Column(*form.ReactorGrid(), 1), (QStringList{"0100000", "0300000", "0400000"}));
  EXPECT_EQ(Column(*form.ReactorGrid(), 2), (QStringList{"Lever", "Box", ""}));

  // Filled once.
  form.ReactorGrid()->Model().AddRow();
  form.FormActivate();
  EXPECT_EQ(form.ReactorGrid()->Model().AllRowCount(), 4);

  // A linked first picture previews the picture it leads to.
  form.ReactorGridClickCell(RowOf(*form.ReactorGrid(), "0100000"));
  EXPECT_EQ(form.ReactorID(), "0100000");
  QPixmap preview = form.Image1()->pixmap();
  ASSERT_FALSE(preview.isNull());
  EXPECT_EQ(preview.size(), QSize(16, 12));
  EXPECT_EQ(QColor(preview.toImage().pixel(3, 3)), QColor(0, 255, 0));

  form.ReactorGridClickCell(RowOf(*form.ReactorGrid(), "0300000"));
  EXPECT_EQ(form.ReactorID(), "0300000");
  preview = form.Image1()->pixmap();
  EXPECT_EQ(preview.size(), QSize(30, 20));
  EXPECT_EQ(QColor(preview.toImage().pixel(3, 3)), QColor(0x32, 0x64, 0xC8));

  // The row added above has no id: chosen, it leaves the preview as it was; a row outside the list
  // changes nothing.
  form.ReactorGridClickCell(3);
  EXPECT_EQ(form.ReactorID(), "");
  EXPECT_EQ(form.Image1()->pixmap().size(), QSize(30, 20));
  form.ReactorGridClickCell(99);
  EXPECT_EQ(form.ReactorID(), "");
}

TEST(ReactorFormNoArchiveTest, WithoutAReactorArchiveTheListStaysEmpty) {
  TestApp();
  SetArchive(TArchiveKind::Reactor, nullptr);
  TReactorForm form;
  form.FormActivate();
  EXPECT_TRUE(form.HasLoad());
  EXPECT_EQ(form.ReactorGrid()->Model().AllRowCount(), 0);
  // Spawn and Remove with nothing chosen and no scene.
  form.Button1()->click();
  form.Button2()->click();
}

// ------------------------------------------------------------------------ the sample game

class ReactorFormSceneTest : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadSampleMap(sample_game::FieldMapId));
    ASSERT_NE(LocalPlayer, nullptr);
    form = dynamic_cast<TReactorForm*>(main->findChild<QWidget*>("ReactorForm"));
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(main->ToolButton("Reactor")->isEnabled());
    main->ToolButton("Reactor")->click();
    form->FormActivate();
  }

  static void Frame() {
    SpriteEngine->Dead();
    SpriteEngine->Move(1.0f);
  }

  TReactorForm* form = nullptr;
};

TEST_F(ReactorFormSceneTest, SampleReactorSpawnsOnTheGroundBelowTheAvatarAndIsRemoved) {
  EXPECT_EQ(Column(*form->ReactorGrid(), 1), QStringList{"9900201"});
  EXPECT_EQ(Column(*form->ReactorGrid(), 2), QStringList{"Shaking shrub"});

  // Nothing is chosen yet.
  form->Button1()->click();
  EXPECT_TRUE(worldtest::SpritesOf<TReactor>().empty());

  form->ReactorGridClickCell(RowOf(*form->ReactorGrid(), "9900201"));
  EXPECT_EQ(form->ReactorID(), "9900201");
  EXPECT_FALSE(form->Image1()->pixmap().isNull());

  TFoothold* ground = nullptr;
  ASSERT_NE(FootholdTree, nullptr);
  const TPoint below = FootholdTree->FindBelow(
      {static_cast<int>(std::nearbyint(LocalPlayer->X())), static_cast<int>(std::nearbyint(LocalPlayer->Y() - 50))},
      ground);
  ASSERT_NE(ground, nullptr);
  ASSERT_NE(below.Y, NoFootholdBelow);

  form->Button1()->click();
  form->Button1()->click();
  std::vector<TReactor*> reactors = worldtest::SpritesOf<TReactor>();
  ASSERT_EQ(reactors.size(), 2u);
  for (TReactor* reactor : reactors) {
    EXPECT_EQ(reactor->X(), below.X);
    EXPECT_EQ(reactor->Y(), below.Y);
    EXPECT_EQ(reactor->BelowFH, ground);
    EXPECT_EQ(reactor->Z(), ground->Z() * 100000 + 6000);
    EXPECT_EQ(reactor->Tag, 0);
  }
  TReactor* reactor = reactors.front();
  ASSERT_NE(reactor->ImageEntry, nullptr);
  EXPECT_GT(reactor->Height, 4);
  // The one-frame first state loops: it stands on its bottom edge.
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(reactor->Frame, 0);
  EXPECT_EQ(reactor->ImageEntry, ImageEntries.at("Reactor.xq/9900201.img/0/0"));
  EXPECT_EQ(reactor->Offset.Y, -reactor->Height);
  EXPECT_EQ(reactor->Delay, 100);

  form->Button2()->click();
  EXPECT_TRUE(worldtest::SpritesOf<TReactor>().empty());
  EXPECT_FALSE(LocalPlayer->IsDead());
  EXPECT_TRUE(messages.errors.empty()) << messages.errors.front();
}

TEST_F(ReactorFormSceneTest, TheNextMapLoadRemovesTheReactors) {
  form->ReactorGridClickCell(RowOf(*form->ReactorGrid(), "9900201"));
  form->Button1()->click();
  ASSERT_EQ(worldtest::SpritesOf<TReactor>().size(), 1u);
  Frame();

  main->ChooseMap(sample_game::TownMapId);
  main->LoadCurrentMap();
  main->FrameTimer().SetEnabled(false);
  Frame();
  EXPECT_TRUE(worldtest::SpritesOf<TReactor>().empty());

  // The pictures stayed cached: a spawn on the new map has its picture at once.
  form->Button1()->click();
  const std::vector<TReactor*> again = worldtest::SpritesOf<TReactor>();
  ASSERT_EQ(again.size(), 1u);
  EXPECT_NE(again.front()->ImageEntry, nullptr);
  EXPECT_TRUE(messages.errors.empty()) << messages.errors.front();
}

}  // namespace

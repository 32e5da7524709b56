// The "Mob" picker: its list, search, preview and Info page over archives made here, and drops,
// removal and dye in the sample game's field map through the main window.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "app/MainForm.h"
#include "app/RenderWindow.h"
#include "app/MobFormUnit.h"
#include "app/SelectFolderForm.h"
#include "core/Global.h"
#include "core/XQIMGFile.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Texture.h"
#include "platform/timing/FrameTimer.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/ArchiveKeyScope.h"
#include "tests/support/TempDir.h"
#include "tests/support/WorldFixture.h"
#include "tools/sample-game/SampleGame.h"
#include "world/Mob2.h"
#include "world/TolloCharacter.h"
#include "world/TolloMap.h"

namespace {

QStringList ShownIds(const TPickerGrid& Grid) {
  QStringList ids;
  const TPickerGridModel& model = Grid.Model();
  for (int shown = 0; shown < model.ShownRowCount(); ++shown) ids << model.Text(model.RowOfShown(shown), 1);
  return ids;
}

// ------------------------------------------------------------------------ archives made here

// String names four mobs; Mob holds 0100100 (standing picture, values of every kind) and 0100190
// (linked to 0200200), Mob001 holds 0200200 (a flying picture only).
class MobFormArchiveTest : public ::testing::Test {
protected:
  void SetUp() override {
    TestApp();
    xqwrite::ImgNode names;
    names.Property("100100").String("name", "Snail");
    names.Property("100190").String("name", "Bracken Crawler");
    names.Property("9999").String("name", "Ghost");
    names.Property("88000000");
    SetArchive(TArchiveKind::String, Archive("String", "Mob.img", names));

    xqwrite::ImgNode snail;
    snail.Property("info").Int("level", 2).Float("ratio", 1.5f).String("elem", "F2").Vector("lt", -3, 4);
    worldtest::SolidCanvas(snail.Property("stand"), "0", 0xFF3264C8u, 30, 20, {15, 20}).Vector("head", 1, -18);
    xqwrite::ImgNode lazy;
    lazy.Property("info").String("link", "0200200");
    xqwrite::ArchiveWriter mob;
    mob.Root().AddFile("0100100.img", xqwrite::BuildImg(snail));
    mob.Root().AddFile("0100190.img", xqwrite::BuildImg(lazy));
    SetArchive(TArchiveKind::Mob, std::make_unique<TXQArchive>("Mob.xq", mob.Build()));

    xqwrite::ImgNode bat;
    bat.Property("info").Int("level", 9);
    worldtest::SolidCanvas(bat.Property("fly"), "0", 0xFF202020u, 12, 8);
    SetArchive(TArchiveKind::Mob001, Archive("Mob001", "0200200.img", bat));
  }

  void TearDown() override {
    MapImageEntries.clear();
    MapTextures.clear();
    for (TArchiveKind kind : {TArchiveKind::String, TArchiveKind::Mob, TArchiveKind::Mob001}) SetArchive(kind, nullptr);
  }

  static std::unique_ptr<TXQArchive> Archive(const std::string& Name, const std::string& File,
                                             const xqwrite::ImgNode& Root) {
    xqwrite::ArchiveWriter writer;
    writer.Root().AddFile(File, xqwrite::BuildImg(Root));
    return std::make_unique<TXQArchive>(Name + ".xq", writer.Build());
  }
};

TEST_F(MobFormArchiveTest, ListFillsAtFirstActivationAndTheSearchNarrowsIt) {
  TAddMobForm form;
  EXPECT_EQ(form.MobGrid()->Model().AllRowCount(), 0);
  form.FormActivate();
  // Ids padded to seven characters (other lengths give no id), sorted as text; names or empty.
  EXPECT_EQ(ShownIds(*form.MobGrid()), (QStringList{"", "0009999", "0100100", "0100190"}));
  EXPECT_EQ(form.MobGrid()->Model().Text(RowOf(*form.MobGrid(), "0100190"), 2), "Bracken Crawler");
  EXPECT_TRUE(form.MobGrid()->Model().Text(RowOf(*form.MobGrid(), ""), 2).isEmpty());

  form.Edit2()->setText("  Crawler ");
  EXPECT_EQ(ShownIds(*form.MobGrid()), (QStringList{"0100190"}));
  form.Edit2()->setText("a");
  EXPECT_EQ(ShownIds(*form.MobGrid()), (QStringList{"0100100", "0100190"}));
  form.Edit2()->setText("9999");
  EXPECT_EQ(ShownIds(*form.MobGrid()), QStringList{"0009999"});

  // A later activation empties the search box and keeps the list (no second fill).
  form.MobGrid()->Model().AddRow();
  form.FormActivate();
  EXPECT_TRUE(form.Edit2()->text().isEmpty());
  EXPECT_EQ(form.MobGrid()->Model().ShownRowCount(), 5);
}

TEST_F(MobFormArchiveTest, ChoicePreviewsThePictureAndTheInfoPageListsTheImagesValues) {
  TAddMobForm form;
  form.FormActivate();
  form.MobGridClickCell(RowOf(*form.MobGrid(), "0100100"));
  EXPECT_EQ(form.MobID(), "0100100");
  EXPECT_EQ(form.SpriteID(), "0100100");
  EXPECT_EQ(form.Path(), "Mob/");
  const QPixmap preview = form.Image1()->pixmap();
  ASSERT_FALSE(preview.isNull());
  EXPECT_EQ(preview.size(), QSize(30, 20));
  EXPECT_EQ(QColor(preview.toImage().pixel(5, 5)), QColor(0x32, 0x64, 0xC8));
  // The dye page shows the picture's variants.
  EXPECT_EQ(form.DyeGrid()->rowHeight(1), 25);
  EXPECT_FALSE(form.DyeGrid()->Model().Picture(5, 0).isNull());

  form.PageControl1()->setCurrentWidget(form.Memo1());
  const std::vector<std::string> expected = {
      "ID=0100100",        "Name=Snail", "info.level=2", "info.ratio=1.5", "info.elem=F2",
      "info.lt=x:-3  y:4",  // vectors as x and y, two spaces apart; a picture's children are not listed
  };
  EXPECT_EQ(form.RowList(), expected);
  EXPECT_EQ(form.Memo1()->toPlainText().split('\n').size(), 6);

  // A linked mob previews the linked image, found in the next mob archive, from its flying picture.
  form.MobGridClickCell(RowOf(*form.MobGrid(), "0100190"));
  EXPECT_EQ(form.MobID(), "0100190");
  EXPECT_EQ(form.SpriteID(), "0200200");
  EXPECT_EQ(form.Path(), "Mob001/");
  EXPECT_EQ(form.Image1()->pixmap().size(), QSize(12, 8));
  form.PageControl1()->setCurrentIndex(0);
  form.PageControl1()->setCurrentWidget(form.Memo1());
  EXPECT_EQ(form.RowList(), (std::vector<std::string>{"ID=0200200", "Name=Bracken Crawler", "info.level=9"}));

  // An id no archive holds shows nothing.
  form.MobGridClickCell(RowOf(*form.MobGrid(), "0009999"));
  EXPECT_TRUE(form.Image1()->pixmap().isNull());
}

TEST(MobFormDropCountTest, CountTextGivesABoundedNumberOfDrops) {
  struct Case {
    const char* Text;
    int Count;
  };
  const Case cases[] = {
      {"5", 5},
      {" 7 ", 7},
      {"", 0},
      {"abc", 0},
      {"-3", 0},
      {"0", 0},
      {"2.7", 2},
      {"1e1", 10},
      {"100", 100},
      {"101", 100},
      {"99999999999999999999", 100},
  };
  for (const Case& c : cases) EXPECT_EQ(TAddMobForm::DropCount(c.Text), c.Count) << c.Text;
}

// ------------------------------------------------------------------------ the sample game

class MobFormSceneTest : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadSampleMap(sample_game::FieldMapId));
    ASSERT_NE(LocalPlayer, nullptr);
    form = dynamic_cast<TAddMobForm*>(main->findChild<QWidget*>("AddMobForm"));
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(main->ToolButton("Mob")->isEnabled());
    main->ToolButton("Mob")->click();
    form->FormActivate();
  }

  void Choose(const char* ID) {
    const int row = RowOf(*form->MobGrid(), ID);
    ASSERT_GE(row, 0);
    form->MobGridClickCell(row);
  }

  static std::vector<TMob*> Mobs(const std::string& ID, bool Dead = false) {
    std::vector<TMob*> mobs;
    for (std::int32_t i = 0; i < SpriteEngine->Count(); ++i) {
      auto* mob = dynamic_cast<TMob*>(SpriteEngine->Items(i));
      if (mob && mob->InfoID == ID && mob->IsDead() == Dead) mobs.push_back(mob);
    }
    return mobs;
  }

  TAddMobForm* form = nullptr;
};

TEST_F(MobFormSceneTest, SampleMobsAreListedAndDropAroundTheAvatar) {
  EXPECT_EQ(ShownIds(*form->MobGrid()), (QStringList{"0100100", "0100190", "0310190"}));
  EXPECT_EQ(form->MobGrid()->Model().Text(RowOf(*form->MobGrid(), "0310190"), 2), "Bog Bubble");

  // Before any choice "Drop" does nothing.
  form->Button1()->click();
  EXPECT_TRUE(DroppedMobIDs.empty());

  Choose("0310190");
  EXPECT_FALSE(form->Image1()->pixmap().isNull());
  const std::size_t before = Mobs("0310190").size();
  form->Edit1()->setText("5");
  form->Button1()->click();
  EXPECT_EQ(DroppedMobIDs, std::vector<std::string>(5, "0310190"));
  const std::vector<TMob*> after = Mobs("0310190");
  EXPECT_GT(after.size(), before);
  EXPECT_LE(after.size(), before + 5);
  const float avatarX = LocalPlayer->X();
  int near = 0;
  for (TMob* mob : after) near += std::abs(mob->X() - avatarX) <= 101;
  EXPECT_GE(near, static_cast<int>(after.size() - before));
  // The drops are spread, not all at one place.
  std::vector<float> xs;
  for (TMob* mob : after) xs.push_back(mob->X());
  std::sort(xs.begin(), xs.end());
  EXPECT_GT(std::unique(xs.begin(), xs.end()) - xs.begin(), 2);

  // Counts that are no number drop nothing; a huge count is bounded.
  for (const char* text : {"", "many"}) {
    form->Edit1()->setText(text);
    form->Button1()->click();
  }
  EXPECT_EQ(DroppedMobIDs.size(), 5u);
  form->Edit1()->setText("1000000000");
  form->Button1()->click();
  EXPECT_EQ(DroppedMobIDs.size(), 5u + TAddMobForm::MaxDropCount);
  EXPECT_TRUE(messages.errors.empty()) << messages.errors.front();
}

TEST_F(MobFormSceneTest, NearTheLeftBoundOnlyThePlacesInsideTheMapGetAMob) {
  Choose("0100100");
  LocalPlayer->SetX(static_cast<float>(BoundLeft + 60));
  form->Edit1()->setText("100");
  form->Button1()->click();
  // About a fifth of the places lie at or left of the bound.
  EXPECT_LT(DroppedMobIDs.size(), 100u);
  EXPECT_GT(DroppedMobIDs.size(), 50u);
}

TEST_F(MobFormSceneTest, RemoveTakesEveryMobOfADroppedIdAndDyeRecoloursTheKind) {
  gfx::Device& device = main->RenderForm()->Device();
  ASSERT_TRUE(device.MakeCurrent());
  const std::size_t mapSnails = Mobs("0100100").size();
  ASSERT_GT(mapSnails, 0u);
  const std::size_t mapBubbles = Mobs("0310190").size();

  Choose("0100100");
  TXQIMGEntry* frame = GetImgEntry("Mob/0100100.img/stand/0", false);
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(MapTextures.contains(frame));
  const QImage plain = gfx::ReadTexture(MapTextures[frame]);
  ASSERT_FALSE(plain.isNull());

  // Dye row 3: the kind's pictures get new textures, so the map's own snails show it too.
  form->DyeGridClickCell(3);
  EXPECT_EQ(form->SelectRow(), 3);
  const QImage dyed = gfx::ReadTexture(MapTextures[frame]);
  EXPECT_EQ(dyed.size(), plain.size());
  EXPECT_NE(dyed, plain);

  form->Edit1()->setText("3");
  form->Button1()->click();
  EXPECT_GT(Mobs("0100100").size(), mapSnails);
  // The drop re-applies the chosen row.
  EXPECT_EQ(gfx::ReadTexture(MapTextures[frame]), dyed);

  const std::size_t imageIDs = std::count(MobImageIDs.begin(), MobImageIDs.end(), "0100100");
  form->Button2()->click();
  EXPECT_TRUE(Mobs("0100100").empty());  // the map's own snails went too
  EXPECT_EQ(Mobs("0310190").size(), mapBubbles);
  EXPECT_EQ(DroppedMobIDs.size(), 3u);  // kept until the next map load
  EXPECT_LT(static_cast<std::size_t>(std::count(MobImageIDs.begin(), MobImageIDs.end(), "0100100")), imageIDs);

  // Row 0 restores the plain pictures; a new choice starts again from row 0.
  form->DyeGridClickCell(0);
  EXPECT_EQ(gfx::ReadTexture(MapTextures[frame]), plain);
  form->DyeGridClickCell(5);
  Choose("0310190");
  EXPECT_EQ(form->SelectRow(), 0);
  EXPECT_TRUE(messages.errors.empty()) << messages.errors.front();
}

}  // namespace

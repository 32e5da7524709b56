// The "Skill" and "Damage Skin" pickers: key names, the skill list over archives made here and over
// the sample game, binding and rebinding keys, the centred captions and key names of the bindings,
// the skill list keeping its place when the key list opens and when a key is chosen, and choosing a
// damage skin.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <memory>
#include <string>

#include "app/DamageSkinFormUnit.h"
#include "app/MainForm.h"
#include "app/SkillFormUnit.h"
#include "core/Global.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/WindowInput.h"
#include "tests/support/WorldFixture.h"
#include "tools/sample-game/SampleGame.h"
#include "tools/xqwrite/ArchiveWriter.h"
#include "world/DamageNumber.h"
#include "world/Skill.h"

namespace {

QStringList AllRowsColumn(const TPickerGrid& Grid, int Col) {
  QStringList texts;
  const TPickerGridModel& model = Grid.Model();
  for (int row = 0; row < model.AllRowCount(); ++row) texts << model.Text(row, Col);
  return texts;
}

int KeyIndex(const QComboBox& Box, const QString& Name) { return Box.findText(Name); }

TEST(HotkeyNames, NamesGiveTheirScanCodes) {
  const std::pair<const char*, int> cases[] = {
      {"A", 30},     {"Q", 16},       {"Z", 44},    {"M", 50}, {"insert", 210}, {"home", 199}, {"PgUp", 201},
      {"PgDn", 209}, {"delete", 211}, {"end", 207}, {"", 0},   {"a", 0},        {"F1", 0},     {"x", 0}};
  for (const auto& [name, code] : cases) EXPECT_EQ(HotkeyNameToDIK(name), code) << name;
}

// ------------------------------------------------------------------------ archives made here

class SkillFormArchiveTest : public ::testing::Test {
protected:
  void SetUp() override {
    TestApp();
    InitializeSkill();
    auto skillImg = [](const std::string& ID) {
      xqwrite::ImgNode book;
      worldtest::SolidCanvas(book.Property("skill").Property(ID), "icon", 0xFF00FF00u, 32, 32);
      return xqwrite::BuildImg(book);
    };
    xqwrite::ArchiveWriter skill, skill001;
    skill.Root().AddFile("100.img", skillImg("1001005"));
    skill001.Root().AddFile("100.img", skillImg("1001005"));
    skill001.Root().AddFile("212.img", skillImg("2121007"));
    skill.Root().AddFile("999.img", skillImg("9990000"));  // not in the list
    SetArchive(TArchiveKind::Skill, std::make_unique<TXQArchive>("Skill.xq", skill.Build()));
    SetArchive(TArchiveKind::Skill001, std::make_unique<TXQArchive>("Skill001.xq", skill001.Build()));
  }
  void TearDown() override {
    SetArchive(TArchiveKind::Skill, nullptr);
    SetArchive(TArchiveKind::Skill001, nullptr);
    FinalizeSkill();
  }
};

TEST_F(SkillFormArchiveTest, ListedSkillsComeFromBothArchivesWhenTheSecondExists) {
  HasSkill001 = true;
  TSkillForm form;
  form.FormActivate();
  // The first skill of the list keeps the grid's fixed first row; the others are sorted by id.
  EXPECT_EQ(AllRowsColumn(*form.SelectGrid(), 1), (QStringList{"2121007", "1001005", "1001005"}));
  EXPECT_FALSE(form.SelectGrid()->Model().Picture(0, 2).isNull());
  EXPECT_EQ(AllRowsColumn(*form.SkillGrid(), 4), (QStringList{"Hotkey"})) << "the header row only";

  TSkillForm without;
  HasSkill001 = false;
  without.FormActivate();
  EXPECT_EQ(AllRowsColumn(*without.SelectGrid(), 1), (QStringList{"1001005"}));
}

// ------------------------------------------------------------------------ the sample game

class SkillFormSceneTest : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadSampleMap(sample_game::FieldMapId));
    skills = dynamic_cast<TSkillForm*>(main->findChild<QWidget*>("SkillForm"));
    skins = dynamic_cast<TDamageSkinForm*>(main->findChild<QWidget*>("DamageSkinForm"));
    ASSERT_TRUE(skills && skins);
    EXPECT_TRUE(main->ToolButton("Skill")->isEnabled());
    EXPECT_TRUE(main->ToolButton("Damage Skin")->isEnabled());
  }
  void TearDown() override {
    SkillKeyMap.clear();
    LoadedSkillIDs.clear();
    UseDamageSkin = false;
    ShellTest::TearDown();
  }

  void Bind(const char* ID, const char* Key) {
    skills->SelectGridClickCell(RowOf(*skills->SelectGrid(), ID));
    ASSERT_TRUE(skills->ComBobox1()->isEnabled());
    EXPECT_EQ(skills->ComBobox1()->currentIndex(), 32) << "the empty item is chosen first";
    skills->ComBobox1CloseUp(KeyIndex(*skills->ComBobox1(), Key));
  }

  TSkillForm* skills = nullptr;
  TDamageSkinForm* skins = nullptr;
};

TEST_F(SkillFormSceneTest, KeysBindOneSkillEachAndEachSkillToOneKey) {
  skills->FormActivate();
  // The first listed skill stays in the fixed first row, out of the sort by id.
  EXPECT_EQ(AllRowsColumn(*skills->SelectGrid(), 1),
            (QStringList{sample_game::TileSkillId, sample_game::SingleHitSkillId, sample_game::BallSkillId,
                         sample_game::PlainSkillId}));
  EXPECT_EQ(skills->SelectGrid()->Model().Text(1, 3), "Sweeping Cut");

  Bind(sample_game::SingleHitSkillId, "Q");
  EXPECT_EQ(SkillKeyMap, (std::map<std::int32_t, std::string>{{16, sample_game::SingleHitSkillId}}));
  EXPECT_TRUE(AvatarData.contains(std::string(sample_game::SingleHitSkillId) + "/action")) << "the skill is loaded";

  Bind(sample_game::TileSkillId, "Q");  // the same key: only the later skill
  EXPECT_EQ(SkillKeyMap, (std::map<std::int32_t, std::string>{{16, sample_game::TileSkillId}}));
  Bind(sample_game::TileSkillId, "B");  // the same skill: only the later key
  EXPECT_EQ(SkillKeyMap, (std::map<std::int32_t, std::string>{{48, sample_game::TileSkillId}}));
  Bind(sample_game::BallSkillId, "PgUp");
  EXPECT_EQ(AllRowsColumn(*skills->SkillGrid(), 1),
            (QStringList{"ID", sample_game::TileSkillId, sample_game::BallSkillId}));
  EXPECT_EQ(AllRowsColumn(*skills->SkillGrid(), 4), (QStringList{"Hotkey", "B", "PgUp"}));

  // The empty item binds nothing.
  skills->SelectGridClickCell(RowOf(*skills->SelectGrid(), sample_game::PlainSkillId));
  skills->ComBobox1CloseUp(32);
  EXPECT_EQ(SkillKeyMap.size(), 2u);
  EXPECT_EQ(std::count(LoadedSkillIDs.begin(), LoadedSkillIDs.end(), sample_game::TileSkillId), 1);
}

// Where the dark pixels of a cell's text lie across the cell: their midpoint less the cell's centre
// (the cell may reach past the shot's edge).
int InkOffCentre(const QImage& Shot, const QRect& Cell) {
  const QRect shown = Cell & Shot.rect();
  int left = shown.right() + 1, right = shown.left() - 1;
  for (int y = shown.top(); y <= shown.bottom(); ++y)
    for (int x = shown.left(); x <= shown.right(); ++x)
      if (qGray(Shot.pixel(x, y)) < 128) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  if (left > right) return Cell.width();  // no text at all
  return (left + right) / 2 - Cell.center().x();
}

TEST_F(SkillFormSceneTest, HotkeyHeaderAndKeyNamesAreDrawnCentred) {
  skills->FormActivate();
  skills->show();
  Bind(sample_game::SingleHitSkillId, "B");
  Bind(sample_game::BallSkillId, "PgUp");
  TPickerGrid& grid = *skills->SkillGrid();
  ASSERT_EQ(grid.Model().AllRowCount(), 3);
  const QImage shot = grid.viewport()->grab().toImage();
  struct Case {
    int Row, Column;
    const char* Text;
  };
  const Case cases[] = {{0, 1, "ID"}, {0, 2, "Icon"}, {0, 3, "Name"}, {0, 4, "Hotkey"}, {1, 4, "B"}, {2, 4, "PgUp"}};
  for (const Case& c : cases) {
    ASSERT_EQ(grid.Model().Text(c.Row, c.Column), c.Text);
    const QRect cell = grid.visualRect(grid.model()->index(c.Row, c.Column));
    EXPECT_LE(std::abs(InkOffCentre(shot, cell)), 2) << c.Text;
  }
  // The skill's id and name stay where they were.
  EXPECT_LT(InkOffCentre(shot, grid.visualRect(grid.model()->index(1, 1))), -10);
}

TEST_F(SkillFormSceneTest, ChoosingAKeyLeavesTheUseListWhereItWas) {
  skills->show();
  ASSERT_TRUE(window_input::Activate(*skills));
  TPickerGrid& grid = *skills->SelectGrid();
  ASSERT_GT(grid.horizontalScrollBar()->maximum(), 0) << "the list is wider than its view";
  const int across = grid.horizontalScrollBar()->value();
  const int down = grid.verticalScrollBar()->value();

  // A click on a skill's name, then on the key list that shows over the row, then on "Q" in it.
  const int row = grid.Model().ShownRowOf(RowOf(grid, sample_game::SingleHitSkillId));
  const QRect name = grid.visualRect(grid.model()->index(row, 3));
  ASSERT_TRUE(grid.viewport()->rect().contains(name.center()));
  window_input::Click(*grid.viewport(), name.center());
  QComboBox& keys = *skills->ComBobox1();
  ASSERT_TRUE(keys.isVisible());
  window_input::Click(keys, keys.rect().center());
  QAbstractItemView& popup = *keys.view();
  ASSERT_TRUE(QTest::qWaitFor([&popup] { return popup.isVisible(); }, 2000)) << "the key list opens";
  const QRect q = popup.visualRect(popup.model()->index(KeyIndex(keys, "Q"), 0));
  ASSERT_TRUE(popup.viewport()->rect().contains(q.center()));
  window_input::Click(*popup.viewport(), q.center());

  EXPECT_EQ(SkillKeyMap, (std::map<std::int32_t, std::string>{{16, sample_game::SingleHitSkillId}}));
  EXPECT_FALSE(keys.isVisible());
  EXPECT_EQ(grid.horizontalScrollBar()->value(), across);
  EXPECT_EQ(grid.verticalScrollBar()->value(), down);
  EXPECT_TRUE(grid.viewport()->rect().contains(grid.visualRect(grid.model()->index(row, 1)))) << "the id shows";
}

// The last column, where the key list opens, reaches past the list's right edge: a click on the part
// that shows opens the key list over the row and leaves the list where it was, row after row. A list
// view brings a clicked cell into view a moment after the click (once a double click can no longer
// follow): the test waits that moment out.
TEST_F(SkillFormSceneTest, AClickOnAHotkeyCellLeavesTheUseListWhereItWas) {
  skills->show();
  ASSERT_TRUE(window_input::Activate(*skills));
  TPickerGrid& grid = *skills->SelectGrid();
  QComboBox& keys = *skills->ComBobox1();
  const int across = grid.horizontalScrollBar()->value();
  const int down = grid.verticalScrollBar()->value();

  for (const char* id : {sample_game::SingleHitSkillId, sample_game::BallSkillId}) {
    SCOPED_TRACE(id);
    const int row = grid.Model().ShownRowOf(RowOf(grid, id));
    const QRect hotkey = grid.visualRect(grid.model()->index(row, 4));
    ASSERT_GT(hotkey.right(), grid.viewport()->rect().right()) << "the cell reaches past the edge";
    const QRect shown = hotkey & grid.viewport()->rect();
    ASSERT_FALSE(shown.isEmpty());
    window_input::Click(*grid.viewport(), shown.center());
    const auto moved = [&] {
      return grid.horizontalScrollBar()->value() != across || grid.verticalScrollBar()->value() != down;
    };
    EXPECT_FALSE(QTest::qWaitFor(moved, QApplication::doubleClickInterval() + 500)) << "the list moved";

    EXPECT_EQ(skills->SelectRow(), RowOf(grid, id));
    EXPECT_TRUE(keys.isVisible());
    EXPECT_EQ(grid.horizontalScrollBar()->value(), across);
    EXPECT_EQ(grid.verticalScrollBar()->value(), down);
    EXPECT_TRUE(grid.viewport()->rect().contains(grid.visualRect(grid.model()->index(row, 1)))) << "the id shows";
    const QRect cell = grid.visualRect(grid.model()->index(row, 4));
    const QRect box(grid.viewport()->mapFrom(&grid, keys.pos()), keys.size());
    EXPECT_TRUE(cell.contains(QPoint(cell.center().x(), box.center().y()))) << "the key list sits on the row";
  }
}

TEST_F(SkillFormSceneTest, AChosenDamageSkinDrawsTheDamageNumbers) {
  skins->FormActivate();
  EXPECT_EQ(AllRowsColumn(*skins->DamageGrid(), 1), (QStringList{"1/NoRed1", "1/NoCri1"}));
  EXPECT_FALSE(skins->DamageGrid()->Model().Picture(0, 2).isNull());
  skins->DamageGridClickCell(1);
  EXPECT_TRUE(UseDamageSkin);
  EXPECT_EQ(DamageSkinName, "1/NoCri1");
  EXPECT_EQ(skins->Label1()->text(), "1/NoCri1");
  EXPECT_FALSE(skins->Image1()->pixmap().isNull());
  EXPECT_TRUE(ImageEntries.contains(TDamageNumber::DigitPath('0')));
  EXPECT_TRUE(messages.infos.empty());
}

TEST(DamageSkinFormNoSkins, DataWithoutSkinsSaysSoOnce) {
  TestApp();
  SetArchive(TArchiveKind::Effect, nullptr);
  RecordingMessages messages;
  TDamageSkinForm form;
  form.SetMessages(&messages);
  form.FormActivate();
  form.FormActivate();
  EXPECT_EQ(messages.infos, (std::vector<std::string>{"Older versions of .xq are not supported"}));
  EXPECT_EQ(form.DamageGrid()->Model().AllRowCount(), 0);
}

}  // namespace

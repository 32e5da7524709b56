// The picker forms' shared parts: the list model (sort, search, fixed rows, row heights), the grid's
// click reports, the dye grid, the form's key handling and focus, and dyeing a node's pictures into
// either layer's caches.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>

#include "app/AndroidFormUnit.h"
#include "app/DamageSkinFormUnit.h"
#include "app/FamiliarFormUnit.h"
#include "app/MorphFormUnit.h"
#include "app/PetFormUnit.h"
#include "app/PickerForm.h"
#include "app/SkillFormUnit.h"
#include "app/TagPickerForms.h"
#include "app/widgets/PickerGrid.h"
#include "core/Global.h"
#include "core/XQIMGFile.h"
#include "platform/input/Keyboard.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/WorldFixture.h"

namespace {

QStringList ShownColumn(const TPickerGridModel& Model, int Column) {
  QStringList texts;
  for (int shown = 0; shown < Model.ShownRowCount(); ++shown) texts << Model.Text(Model.RowOfShown(shown), Column);
  return texts;
}

// A list of ids and names as the mob and NPC pickers fill it: column 1 id, column 2 name.
void AddRows(TPickerGridModel& Model, const std::vector<std::pair<const char*, const char*>>& Rows) {
  for (const auto& [id, name] : Rows) {
    const int row = Model.AddRow();
    Model.SetText(row, 1, QString::fromLatin1(id));
    Model.SetText(row, 2, QString::fromLatin1(name));
  }
}

TEST(PickerGridModelTest, SortsByPlainTextAndNarrowsToRowsContainingTheText) {
  TestApp();
  TPickerGridModel model(3);
  AddRows(model,
          {{"0310190", "Bog Bubble"}, {"0100190", "Bracken Crawler"}, {"100100", "Snail"}, {"0100100", "Snail"}});
  model.SortByText(1);
  // Character order, not numeric: "100100" after every id with a leading zero.
  EXPECT_EQ(ShownColumn(model, 1), (QStringList{"0100100", "0100190", "0310190", "100100"}));

  struct Case {
    const char* Text;
    QStringList Ids;
  };
  const std::vector<Case> cases = {
      {"Snail", {"0100100", "100100"}},  // a part of a name
      {"B", {"0100190", "0310190"}},     // in every row that holds it
      {"0310", {"0310190"}},             // a part of an id
      {"sNAIL", {"0100100", "100100"}},  // letter case does not count
      {"", {"0100100", "0100190", "0310190", "100100"}},
  };
  for (const Case& c : cases) {
    model.NarrowDown(QString::fromLatin1(c.Text));
    EXPECT_EQ(ShownColumn(model, 1), c.Ids) << c.Text;
  }
  // Rows added while a search is on are searched too.
  model.NarrowDown("Bat");
  AddRows(model, {{"0300300", "Bat"}});
  EXPECT_EQ(ShownColumn(model, 1), QStringList{"0300300"});
  EXPECT_EQ(model.ShownRowOf(model.RowOfShown(0)), 0);
  EXPECT_EQ(model.RowOfShown(1), -1);
}

TEST(PickerGridModelTest, FixedRowsStayOutOfSortAndSearchAndHeightsTravelWithTheirRows) {
  TestApp();
  TPickerGridModel model(3);
  AddRows(model, {{"0900", "first"}, {"0300", "c"}, {"0100", "a"}});
  model.SetFixedRows(1);
  model.SetRowHeight(1, 77);  // "0300"
  model.SortByText(1);
  EXPECT_EQ(ShownColumn(model, 1), (QStringList{"0900", "0100", "0300"}));
  EXPECT_EQ(model.RowHeight(2), 77);
  EXPECT_EQ(model.RowHeight(1), std::nullopt);
  model.NarrowDown("0100");
  EXPECT_EQ(ShownColumn(model, 1), (QStringList{"0900", "0100"}));
}

TEST(PickerGridModelTest, LockedUpdatesReachTheViewOnce) {
  TestApp();
  TPickerGridModel model(3);
  int resets = 0;
  QObject::connect(&model, &QAbstractItemModel::modelReset, [&resets] { ++resets; });
  model.BeginUpdate();
  AddRows(model, {{"2", "b"}, {"1", "a"}});
  model.SortByText(1);
  EXPECT_EQ(model.rowCount(), 0);  // the view has seen nothing yet
  model.EndUpdate();
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(ShownColumn(model, 1), (QStringList{"1", "2"}));
}

TEST(PickerGridTest, ClicksReportTheRowAmongAllRowsAndTheGridAppliesRowHeights) {
  TestApp();
  TPickerGrid grid(3);
  grid.SetDefaultRowHeight(18);
  TPickerGridModel& model = grid.Model();
  AddRows(model, {{"0100100", "Snail"}, {"0310190", "Bog Bubble"}});
  model.SetRowHeight(1, 40);
  EXPECT_EQ(grid.rowHeight(0), 18);
  EXPECT_EQ(grid.rowHeight(1), 40);

  std::vector<int> clicked;
  grid.OnClickCell = [&clicked](int Row, int) { clicked.push_back(Row); };
  model.NarrowDown("Bog Bubble");
  EXPECT_EQ(grid.rowHeight(0), 40);
  emit grid.clicked(model.index(0, 1));
  EXPECT_EQ(clicked, std::vector<int>{1});

  grid.ShowLoading(QPoint(60, 0), 18);
  EXPECT_TRUE(grid.LoadingShown());
  grid.HideLoading();
  EXPECT_FALSE(grid.LoadingShown());
}

TEST(PickerGridTest, DyeGridShowsEighteenVariantsBelowAZeroHighRow) {
  TestApp();
  TDyeGrid grid;
  ASSERT_EQ(grid.Model().AllRowCount(), DyeRowCount);
  QImage picture(30, 20, QImage::Format_ARGB32);
  picture.fill(QColor(200, 40, 40));
  TColorFunc::SetGridColor(picture, grid);
  EXPECT_EQ(grid.rowHeight(0), 0);
  for (int row = 1; row < DyeRowCount; ++row) EXPECT_EQ(grid.rowHeight(row), 25) << row;
  // Each row holds its own variant: the hue rows differ from each other.
  EXPECT_NE(grid.Model().Picture(1, 0), grid.Model().Picture(4, 0));
  EXPECT_EQ(grid.Model().Picture(4, 0).size(), picture.size());
  std::vector<int> clicked;
  grid.OnClickCell = [&clicked](int Row, int) { clicked.push_back(Row); };
  emit grid.clicked(grid.Model().index(3, 0));
  EXPECT_EQ(clicked, std::vector<int>{3});
}

// A picker with a search box and a list, as the family forms build it.
class ProbeForm : public TPickerForm {
public:
  explicit ProbeForm(TPickerForm::TKeySwallow Swallow = TKeySwallow::Alt) : TPickerForm("Probe", nullptr) {
    Edit = new QLineEdit(this);
    Grid = new TPickerGrid(3, this);
    Grid->setGeometry(0, 30, 200, 200);
    PreviewKeys(Swallow);
  }
  int Fills = 0;
  QLineEdit* Edit;
  TPickerGrid* Grid;

protected:
  void Fill() override {
    ++Fills;
    FillPickerList(*Grid, QPoint(60, 0), true, 1, [](TPickerGridModel& Model) {
      AddRows(Model, {{"2", "b"}, {"1", "a"}});
    });
  }
};

// Records the keys that reach it.
class KeyProbe : public QWidget {
public:
  using QWidget::QWidget;
  std::vector<int> Keys;

protected:
  void keyPressEvent(QKeyEvent* Event) override { Keys.push_back(Event->key()); }
};

bool SendKey(QWidget* Target, Qt::Key Key, quint32 NativeScanCode) {
  QKeyEvent press(QEvent::KeyPress, Key, Qt::NoModifier, NativeScanCode, 0, 0);
  return QApplication::sendEvent(Target, &press);
}

TEST(PickerFormTest, PickersArePlacedAndKeptOnTopByTheirKind) {
  TestApp();
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  const int centre = screen->availableGeometry().center().x();
  struct Case {
    const char* name;
    std::function<TPickerForm*()> make;
    int offsetX;  // right of the screen's centre
    bool onTop;
  };
  const Case cases[] = {
      {"pet", [] { return new TPetForm; }, 400, true},
      {"familiar", [] { return new TFamiliarForm; }, 400, true},
      {"medal", [] { return new TMedalTagForm; }, 400, true},
      {"chat ring", [] { return new TChatRingForm; }, 400, false},
      {"android", [] { return new TAndroidForm; }, 0, false},
      {"morph", [] { return new TMorphForm; }, 0, true},
  };
  for (const Case& c : cases) {
    std::unique_ptr<TPickerForm> form(c.make());
    const int formCentre = form->x() + form->width() / 2;
    EXPECT_LE(std::abs(formCentre - (centre + c.offsetX)), 1) << c.name;
    EXPECT_EQ(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint), c.onTop) << c.name;
  }
  // The skill picker's "Use List" and the damage-skin list keep their first entry in a fixed row.
  TSkillForm skills;
  EXPECT_EQ(skills.SelectGrid()->Model().FixedRows(), 1);
  TDamageSkinForm skins;
  EXPECT_EQ(skins.DamageGrid()->Model().FixedRows(), 1);
}

TEST(PickerFormTest, FillsOnceAndSwallowsAltWhileTheGameKeyboardStillSeesIt) {
  TestApp();
  input::KeyboardState keyboard;
  input::KeyboardFilter filter(keyboard);
  qApp->installEventFilter(&filter);
  {
    ProbeForm form;
    EXPECT_EQ(form.Grid->Model().AllRowCount(), 0);
    form.FormActivate();
    form.FormActivate();
    EXPECT_EQ(form.Fills, 1);
    EXPECT_TRUE(form.HasLoad());
    EXPECT_EQ(ShownColumn(form.Grid->Model(), 1), (QStringList{"1", "2"}));
    EXPECT_FALSE(form.Grid->LoadingShown());

    // A control added after the form was built previews its keys through the form too.
    auto* probe = new KeyProbe(form.Grid);
    SendKey(probe, Qt::Key_Alt, 64);  // X11 keycode of left Alt: scan code 56
    SendKey(probe, Qt::Key_A, 38);
    EXPECT_EQ(probe->Keys, std::vector<int>{Qt::Key_A});
    keyboard.Update();
    EXPECT_TRUE(keyboard.GetKey(56));

    // Focus back: no control of the form keeps the focus after a click.
    form.show();
    form.Edit->setFocus();
    ASSERT_EQ(form.focusWidget(), form.Edit);
    form.FocusBack();
    EXPECT_NE(form.focusWidget(), form.Edit);
  }
  {
    ProbeForm form(TPickerForm::TKeySwallow::All);
    auto* probe = new KeyProbe(&form);
    SendKey(probe, Qt::Key_A, 38);
    EXPECT_TRUE(probe->Keys.empty());
  }
  qApp->removeEventFilter(&filter);
}

TEST(PickerFormTest, RandomPlaceLiesWithinAHundredOfTheAvatar) {
  RandomSeed(7);
  int low = 1000, high = -1000;
  for (int i = 0; i < 2000; ++i) {
    const int x = RandomXNear(10.5);  // Round(-89.5) = -90, Round(110.5) = 110
    low = std::min(low, x);
    high = std::max(high, x);
  }
  EXPECT_EQ(low, -90);
  EXPECT_EQ(high, 109);
}

// Dyeing a node's pictures: every canvas below it gets a cache entry in the chosen layer only.
TEST(DyeEntryTest, DyesIntoTheChosenLayerAndIgnoresRowsAboveEighteen) {
  TestApp();
  xqwrite::ImgNode root;
  xqwrite::ImgNode& stand = root.Property("stand");
  worldtest::SolidCanvas(stand, "0", 0xFFC83232u, 4, 4);
  worldtest::SolidCanvas(stand, "1", 0xFFC83232u, 4, 4);
  xqwrite::ArchiveWriter writer;
  writer.Root().AddFile("0100100.img", xqwrite::BuildImg(root));
  SetArchive(TArchiveKind::Mob, std::make_unique<TXQArchive>("Mob.xq", writer.Build()));
  TXQIMGEntry* node = GetImgEntry("Mob/0100100.img/", false);
  ASSERT_NE(node, nullptr);
  const TXQIMGEntry* frame = node->Get("stand/0");

  DyeEntry(node, 19, false);
  EXPECT_FALSE(MapTextures.contains(frame));
  DyeEntry(node, 3, false);
  EXPECT_TRUE(MapTextures.contains(frame));
  EXPECT_TRUE(MapTextures.contains(node->Get("stand/1")));
  EXPECT_FALSE(ImageTextures.contains(frame));
  DyeEntry(node, 3, true);
  EXPECT_TRUE(ImageTextures.contains(frame));
  DyeEntry(nullptr, 3, true);  // a missing node dyes nothing

  MapImageEntries.clear();
  MapTextures.clear();
  ImageEntries.clear();
  ImageTextures.clear();
  SetArchive(TArchiveKind::Mob, nullptr);
}

}  // namespace

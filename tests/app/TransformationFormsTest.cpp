// The morph and android pickers on the sample game's town through the main window: the morph list
// in archive order with its morph files and pictures, a morph chosen, refused while seated and
// removed, potions whose morph has no file or no pictures, clicked as a user clicks; the android
// list, an android dressed by its definition with its name tag, one whose definition and pictures
// are missing, removal; saved characters read back from the "Images" folder with foreign and
// unreadable files left out.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include "app/AndroidFormUnit.h"
#include "app/MorphFormUnit.h"
#include "core/Global.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/TempDir.h"
#include "tests/support/WindowInput.h"
#include "tests/support/WorldFixture.h"
#include "tools/sample-game/SampleGame.h"
#include "world/Android.h"
#include "world/Morph.h"
#include "world/TolloCharacter.h"

namespace {

using worldtest::SpritesOf;

// The ids of the items the android wears.
std::set<std::string> AndroidItems() {
  std::set<std::string> ids;
  if (CurrentAndroid)
    for (const TAvatarParts* part : CurrentAndroid->SpriteList) ids.insert(part->ID);
  return ids;
}

// Clicks the cell in column 1 of the grid row whose id is ID, through the grid's window as the
// window system delivers a click; false when the row is not shown.
bool ClickAsUser(TPickerGrid& Grid, const QString& ID) {
  const int shown = Grid.Model().ShownRowOf(RowOf(Grid, ID));
  if (shown < 0 || !Grid.isVisible()) return false;
  const QModelIndex index = Grid.model()->index(shown, 1);
  Grid.scrollTo(index);
  window_input::Click(*Grid.viewport(), Grid.visualRect(index).center());
  return true;
}

class TransformationFormsTest : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadSampleMap(sample_game::TownMapId));
    ASSERT_NE(LocalPlayer, nullptr);
  }

  void TearDown() override {
    TMorph::Delete();
    TAndroidNameTag::Delete();
    TAndroidPlayer::Delete();
    FinalizeAndroid();
    Morphed = false;
    IsSitting = false;
    ShellTest::TearDown();
  }
};

TEST(AndroidNames, PaddingAndSavedCharacterNames) {
  struct Pad {
    std::string (*pad)(const std::string&);
    const char* in;
    const char* out;
  };
  const Pad pads[] = {{PadAndroidNumber, "7", "0007"},
                      {PadAndroidNumber, "990", "0990"},
                      {PadAndroidNumber, "1234", "1234"},
                      {PadAndroidNumber, "12345", "12345"},
                      {PadItemID8, "2000", "00002000"},
                      {PadItemID8, "20000", "00020000"},
                      {PadItemID8, "1040005", "01040005"},
                      {PadItemID8, "123456", "123456"},
                      {PadTwoDigits, "5", "05"},
                      {PadTwoDigits, "11", "11"},
                      {PadMorphID, "7", "0007"},
                      {PadMorphID, "1000", "1000"},
                      {PadMorphID, "", ""},
                      {PadMorphID, "10000", ""}};
  for (const Pad& p : pads) EXPECT_EQ(p.pad(p.in), p.out) << p.in;

  struct Name {
    const char* file;
    std::optional<std::string> ids;
  };
  const Name names[] = {{"00002000-00012000-.png", "00002000-00012000-"},
                        {"00002000-.PNG", "00002000-"},
                        {"00002000-00012000.png", std::nullopt},  // no "-" after the last id
                        {"00002000-abc-.png", std::nullopt},
                        {"00002000--.png", std::nullopt},
                        {"-.png", std::nullopt},
                        {"..-.png", std::nullopt},
                        {"00002000-00012000-.jpg", std::nullopt},
                        {"12345678901-.png", std::nullopt},
                        {".png", std::nullopt}};
  for (const Name& n : names) EXPECT_EQ(SavedCharacterIDs(n.file), n.ids) << n.file;
}

TEST_F(TransformationFormsTest, MorphPickerListsPotionsChoosesAndRemovesAMorph) {
  auto* form = Open<TMorphForm>("Morph", "MorphForm");
  ASSERT_NE(form, nullptr);
  const TPickerGridModel& model = form->MorphGrid()->Model();
  // Archive order; the first row is the grid's fixed row.
  EXPECT_EQ(Column(*form->MorphGrid(), 1), (QStringList{"02210990", "02210991", "02210992"}));
  EXPECT_EQ(Column(*form->MorphGrid(), 3),
            (QStringList{"Moorland Mask Potion", "Faded Mask Potion", "Cracked Mask Potion"}));
  EXPECT_EQ(model.FixedRows(), 1);
  // Every potion whose morph has a file names that file; only a walking picture gives a picture.
  EXPECT_EQ(Column(*form->MorphGrid(), 4), (QStringList{"1000.img", "", "1001.img"}));
  const QImage walk = model.Picture(0, 5);
  ASSERT_FALSE(walk.isNull());
  EXPECT_LE(walk.height(), 100);
  EXPECT_EQ(model.RowHeight(0), walk.height());
  EXPECT_TRUE(model.Picture(1, 5).isNull());
  EXPECT_TRUE(model.Picture(2, 5).isNull());
  EXPECT_FALSE(model.Picture(1, 2).isNull());

  // A row without a morph file does nothing.
  form->MorphGridClickCell(1);
  EXPECT_FALSE(Morphed);
  // Not while seated.
  IsSitting = true;
  form->MorphGridClickCell(0);
  EXPECT_FALSE(Morphed);
  IsSitting = false;

  form->MorphGridClickCell(0);
  EXPECT_TRUE(Morphed);
  Frames(2);
  ASSERT_EQ(SpritesOf<TMorph>().size(), 1u);
  EXPECT_EQ(SpritesOf<TMorph>()[0]->MorphNum, "1000");
  // Choosing again replaces it.
  form->MorphGridClickCell(0);
  Frames(1);
  EXPECT_EQ(SpritesOf<TMorph>().size(), 1u);

  form->RemoveButton()->click();
  Frames(1);
  EXPECT_FALSE(Morphed);
  EXPECT_TRUE(SpritesOf<TMorph>().empty());
  EXPECT_TRUE(messages.errors.empty()) << messages.errors.front();
}

TEST_F(TransformationFormsTest, AClickOnARowWithAMorphFileMorphsWhateverItsPictures) {
  auto* form = Open<TMorphForm>("Morph", "MorphForm");
  ASSERT_NE(form, nullptr);
  TPickerGrid& grid = *form->MorphGrid();
  // The potion whose morph file holds no pictures names its file like the one that has them.
  const int cracked = RowOf(grid, "02210992");
  ASSERT_GE(cracked, 0);
  EXPECT_EQ(grid.Model().Text(cracked, 4), "1001.img");
  EXPECT_TRUE(grid.Model().Picture(cracked, 5).isNull());

  struct Case {
    const char* potion;
    bool morphs;
    std::size_t sprites;  // morph sprites shown
  };
  const Case cases[] = {{"02210992", true, 0}, {"02210991", false, 0}, {"02210990", true, 1}, {"02210992", true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.potion);
    Morphed = false;
    ASSERT_TRUE(ClickAsUser(grid, c.potion));
    EXPECT_EQ(Morphed, c.morphs);
    // The scene runs on with the morph, or with nothing in the avatar's place.
    for (int i = 0; i < 30; ++i) main->RunFrame();
    EXPECT_EQ(SpritesOf<TMorph>().size(), c.sprites);
  }
  form->RemoveButton()->click();
  Frames(1);
  EXPECT_FALSE(Morphed);
  EXPECT_TRUE(SpritesOf<TMorph>().empty());
  EXPECT_TRUE(messages.errors.empty()) << messages.errors.front();
}

TEST_F(TransformationFormsTest, AndroidPickerDressesByDefinitionWithATagAndRemoves) {
  auto* form = Open<TAndroidForm>("Android", "AndroidForm");
  ASSERT_NE(form, nullptr);
  // The "0167" entry is not listed; the android without pictures is, without an icon.
  EXPECT_EQ(Column(*form->AndroidGrid(), 1), (QStringList{"01662990", "01662991"}));
  EXPECT_EQ(Column(*form->AndroidGrid(), 3), (QStringList{"Brass Sentinel", "Hollow Shell"}));
  EXPECT_FALSE(form->AndroidGrid()->Model().Picture(RowOf(*form->AndroidGrid(), "01662990"), 2).isNull());
  EXPECT_TRUE(form->AndroidGrid()->Model().Picture(RowOf(*form->AndroidGrid(), "01662991"), 2).isNull());

  form->AndroidGridClickCell(RowOf(*form->AndroidGrid(), "01662990"));
  ASSERT_NE(CurrentAndroid, nullptr);
  TAndroidPlayer* android = CurrentAndroid;
  // The basic items, the first option of every costume and the skin's head; not the coat's second
  // option, and not the avatar's outfit.
  EXPECT_EQ(AndroidItems(), (std::set<std::string>{"00002001", "00012001", "00020001", "00030030", "01040990",
                                                   "01062055", "01072054", "01102990"}));
  ASSERT_NE(CurrentAndroidNameTag, nullptr);
  EXPECT_EQ(CurrentAndroidNameTag->MedalName, "Android");
  Frames(120);
  EXPECT_EQ(android->JumpState(), jsNone);

  // The same android is dressed anew; a definition that is missing leaves it showing nothing, and
  // without a tag skin there is no tag.
  form->AndroidGridClickCell(RowOf(*form->AndroidGrid(), "01662991"));
  EXPECT_EQ(CurrentAndroid, android);
  EXPECT_TRUE(AndroidItems().empty());
  EXPECT_EQ(CurrentAndroidNameTag, nullptr);
  Frames(2);
  EXPECT_TRUE(SpritesOf<TAvatarPartEx>().empty());

  form->RemoveButton()->click();
  Frames(1);
  EXPECT_EQ(CurrentAndroid, nullptr);
  EXPECT_TRUE(SpritesOf<TAndroidPlayer>().empty());
  // "Remove" with no android takes only the tag.
  form->RemoveButton()->click();
  EXPECT_TRUE(messages.errors.empty()) << messages.errors.front();
}

TEST_F(TransformationFormsTest, AndroidPickerDressesFromASavedCharacterAndIgnoresForeignFiles) {
  TempDir images;
  QImage portrait(100, 100, QImage::Format_ARGB32);
  portrait.fill(Qt::green);
  ASSERT_TRUE(portrait.save(QString::fromStdString(images.File("00002000-00012000-01040005-.png"))));
  for (const char* foreign : {"notes-.png", "00002000-abc-.png", "00002000-00012000.png"})
    ASSERT_TRUE(portrait.save(QString::fromStdString(images.File(foreign)), "PNG"));
  std::ofstream(images.File("00002000-01062055-.png")) << "not a picture";
  std::ofstream(images.File("00002000-01072054-.txt")) << "00002000";
  std::filesystem::create_directory(images.File("01040005-.png"));

  auto* form = Open<TAndroidForm>("Android", "AndroidForm");
  ASSERT_NE(form, nullptr);
  form->SetImagesFolder(images.Path());
  ASSERT_NE(form->AvatarView(), nullptr);
  form->PageControl1()->setCurrentIndex(1);
  ASSERT_EQ(form->AvatarView()->count(), 1);

  form->AvatarViewImageSelect(0);
  ASSERT_NE(CurrentAndroid, nullptr);
  EXPECT_EQ(AndroidItems(), (std::set<std::string>{"00002000", "00012000", "01040005"}));
  // No tag comes with a saved character.
  EXPECT_EQ(CurrentAndroidNameTag, nullptr);

  // Back and forth, the list is read again.
  std::filesystem::remove(images.File("00002000-00012000-01040005-.png"));
  form->PageControl1()->setCurrentIndex(0);
  form->PageControl1()->setCurrentIndex(1);
  EXPECT_EQ(form->AvatarView()->count(), 0);
  EXPECT_TRUE(messages.errors.empty()) << messages.errors.front();
}

}  // namespace

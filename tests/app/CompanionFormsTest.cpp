// The companion pickers on the sample game's town through the main window: the lists' row height,
// the pet list, a pet chosen with its tag and its equipment list, equipment put on, dyeing, removal,
// and a pet whose pictures are missing.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTabWidget>

#include <functional>

#include "app/AndroidFormUnit.h"
#include "app/ChairformUnit.h"
#include "app/FamiliarFormUnit.h"
#include "app/MainForm.h"
#include "app/PetFormUnit.h"
#include "app/TamingMobFormUnit.h"
#include "app/widgets/PickerGrid.h"
#include "core/Global.h"
#include "core/XqUtils.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/WorldFixture.h"
#include "tools/sample-game/SampleGame.h"
#include "world/MonsterFamiliar.h"
#include "world/Pet.h"
#include "world/TamingMob.h"
#include "world/TolloChair.h"
#include "world/TolloCharacter.h"

namespace {

using worldtest::SpritesOf;

// Each test starts on the sample town with a local player, and TearDown clears the pet, familiar,
// chair and mount state the tests create.
class CompanionFormsTest : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    // ASSERT_NO_FATAL_FAILURE stops SetUp when the map load fails fatally inside the helper, so no
    // test body runs without a map.
    ASSERT_NO_FATAL_FAILURE(LoadSampleMap(sample_game::TownMapId));
    ASSERT_NE(LocalPlayer, nullptr);
  }

  void TearDown() override {
    // Name tags and equipment are deleted before the pet, and then the pet is finalized; the
    // familiar, chair and mount follow the same delete-then-finalize order.
    TPetNameTag::Delete();
    TPetEquip::Delete();
    TPet::Delete();
    FinalizePet();
    TFamiliarNameTag::Delete();
    TMonsterFamiliar::Delete();
    FinalizeMonsterFamiliar();
    TTolloChair::Delete();
    FinalizeTolloChair();
    TTamingMob::Delete();
    FinalizeTamingMob();
    // These flags are restored here and not only at the end of a test, because a failed ASSERT in
    // a test that set CanSit false or Morphed true returns before the test's own reset.
    CanSit = true;
    Morphed = false;
    ShellTest::TearDown();
  }
};

// Checks every shown row of six picker grids, two of them on the pet form, for a height of 35
// pixels.
TEST_F(CompanionFormsTest, CompanionAndSeatListsHaveRowsThirtyFivePixelsHigh) {
  struct Case {
    const char* Caption;
    const char* Form;
    const char* Grid;
  };
  const Case cases[] = {
      {"Pet", "PetForm", "PetGrid"},
      {"Pet", "PetForm", "PetEquipGrid"},
      {"Familiar", "FamiliarForm", "FamiliarGrid"},
      {"Mount", "TamingMobForm", "TamingMobGrid"},
      {"Chair", "ChairForm", "ChairGrid"},
      {"Android", "AndroidForm", "AndroidGrid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Grid);
    auto* form = Open<TPickerForm>(c.Caption, c.Form);
    ASSERT_NE(form, nullptr);
    // The grid is found by object name and must be a TPickerGrid; a missing child or one of
    // another type gives null and stops this case.
    auto* grid = dynamic_cast<TPickerGrid*>(form->findChild<QTableView*>(QString::fromLatin1(c.Grid)));
    ASSERT_NE(grid, nullptr);
    // The equipment list holds the equipment of the pet chosen last.
    if (auto* pets = dynamic_cast<TPetForm*>(form); pets && grid == pets->PetEquipGrid())
      pets->PetGridClickCell(RowOf(*pets->PetGrid(), "5000990"));
    // Without rows the height loop below would pass without checking anything.
    ASSERT_GT(grid->Model().ShownRowCount(), 0);
    for (int row = 0; row < grid->Model().ShownRowCount(); ++row) EXPECT_EQ(grid->rowHeight(row), 35) << row;
  }
}

TEST_F(CompanionFormsTest, PetPickerChoosesDressesDyesAndRemovesThePet) {
  auto* form = Open<TPetForm>("Pet", "PetForm");
  ASSERT_NE(form, nullptr);
  // Column 1 holds the IDs, column 3 the names and column 2 the picture, in list order.
  EXPECT_EQ(Column(*form->PetGrid(), 1), (QStringList{"5000990", "5000991"}));
  EXPECT_EQ(Column(*form->PetGrid(), 3), (QStringList{"Moss Pup", "Hollow Wisp"}));
  EXPECT_FALSE(form->PetGrid()->Model().Picture(0, 2).isNull());
  // No pet is chosen yet, so the equipment list has no rows at all, shown or hidden.
  EXPECT_EQ(form->PetEquipGrid()->Model().AllRowCount(), 0);

  // RowOf finds the row by its ID, so the test does not depend on where the pet sits in the list.
  form->PetGridClickCell(RowOf(*form->PetGrid(), "5000990"));
  ASSERT_NE(CurrentPet, nullptr);
  ASSERT_NE(CurrentPetNameTag, nullptr);
  EXPECT_EQ(form->PetID(), "5000990");
  EXPECT_EQ(CurrentPetNameTag->MedalName, "Moss Pup");
  EXPECT_EQ(Column(*form->PetEquipGrid(), 1), (QStringList{"01802990"}));
  EXPECT_EQ(Column(*form->PetEquipGrid(), 3), (QStringList{"Autumn Leaf Hat"}));

  // Row 0 is the only equipment row, the Autumn Leaf Hat.
  form->PetEquipGridClickCell(0);
  ASSERT_NE(CurrentPetEquip, nullptr);
  // Two frames let the new sprites join the scene before they are counted.
  Frames(2);
  EXPECT_EQ(SpritesOf<TPet>().size(), 2u);  // the pet and its equipment

  // Dye row 3 gives the pet's pictures new textures; row 0 the plain ones again.
  const TXQIMGEntry* shown = CurrentPet->ImageEntry;
  ASSERT_NE(shown, nullptr);
  // The current texture is copied so that the dyed one can be compared against it.
  const TTexture plain = ImageTextures.at(shown);
  form->DyeGridClickCell(3);
  // SelectRow reports the dye row that was clicked last.
  EXPECT_EQ(form->SelectRow(), 3);
  EXPECT_NE(ImageTextures.at(shown), plain);

  // Another choice replaces pet, tag and equipment; a pet without pictures shows nothing.
  form->PetGridClickCell(RowOf(*form->PetGrid(), "5000991"));
  Frames(1);
  // Choosing the pet without pictures leaves no current pet or equipment, and its equipment list
  // stays empty.
  EXPECT_EQ(CurrentPet, nullptr);
  EXPECT_EQ(CurrentPetEquip, nullptr);
  EXPECT_TRUE(SpritesOf<TPet>().empty());
  EXPECT_EQ(form->PetEquipGrid()->Model().AllRowCount(), 0);

  // 5000990 is chosen again so that Remove has a pet and a tag to take away.
  form->PetGridClickCell(RowOf(*form->PetGrid(), "5000990"));
  ASSERT_NE(CurrentPet, nullptr);
  form->RemoveButton()->click();
  Frames(1);
  EXPECT_EQ(CurrentPet, nullptr);
  EXPECT_EQ(CurrentPetNameTag, nullptr);
  EXPECT_TRUE(SpritesOf<TPet>().empty());
  EXPECT_TRUE(SpritesOf<TPetNameTag>().empty());
  // The text after << is built only when the expectation fails, which is when errors is not empty,
  // so front() is never called on an empty list.
  EXPECT_TRUE(messages.errors.empty()) << messages.errors.front();
}

TEST_F(CompanionFormsTest, MountPickerSeatsDyesAndUnseatsTheAvatar) {
  auto* form = Open<TTamingMobForm>("Mount", "TamingMobForm");
  ASSERT_NE(form, nullptr);
  // Saddle files are not listed.
  EXPECT_EQ(Column(*form->TamingMobGrid(), 1), (QStringList{"01902990", "01902991"}));
  EXPECT_EQ(Column(*form->TamingMobGrid(), 3), (QStringList{"Moor Ram", "Paper Ram"}));

  // Choosing a mount seats the avatar at once, but its sprites need two frames to appear.
  form->TamingMobGridClickCell(RowOf(*form->TamingMobGrid(), "01902990"));
  EXPECT_TRUE(IsRiding);
  EXPECT_EQ(form->TamingMobID(), "01902990");
  Frames(2);
  ASSERT_EQ(SpritesOf<TTamingMob>().size(), 2u);

  // A dye row makes the mount again with dyed pictures.
  const TXQIMGEntry* picture = SpritesOf<TTamingMob>()[1]->ImageEntry;
  const TTexture plain = ImageTextures.at(picture);
  form->DyeGridClickCell(4);
  Frames(1);
  ASSERT_EQ(SpritesOf<TTamingMob>().size(), 2u);
  EXPECT_TRUE(IsRiding);
  // The dye makes the mount again, so the picture is first checked to still have a texture before
  // that texture is read.
  ASSERT_TRUE(ImageTextures.contains(picture));
  EXPECT_NE(ImageTextures.at(picture), plain);

  // While morphed the choice and the dye do nothing.
  Morphed = true;
  form->TamingMobGridClickCell(RowOf(*form->TamingMobGrid(), "01902991"));
  // The ID staying at 01902990 shows that the choice made while morphed was ignored.
  EXPECT_EQ(form->TamingMobID(), "01902990");
  Morphed = false;

  form->RemoveButton()->click();
  Frames(1);
  EXPECT_FALSE(IsRiding);
  EXPECT_TRUE(SpritesOf<TTamingMob>().empty());
  // Leaving the mount asks the avatar to reset its action to standing.
  EXPECT_TRUE(LocalPlayer->ResetAction);
  EXPECT_EQ(LocalPlayer->NewAction, LocalPlayer->StandType);
  EXPECT_TRUE(messages.errors.empty()) << messages.errors.front();
}

// Shows the page of Form's page control that holds Widget.
void ShowPageOf(QWidget& Form, QWidget* Widget) {
  // Callers wrap this in ASSERT_NO_FATAL_FAILURE, because its ASSERTs return only from this
  // function.
  auto* pages = Form.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
  ASSERT_NE(pages, nullptr);
  for (int i = 0; i < pages->count(); ++i)
    if (pages->widget(i) == Widget || pages->widget(i)->isAncestorOf(Widget)) pages->setCurrentIndex(i);
  // Confirms the switch, so that a later click reaches a grid that is shown.
  ASSERT_TRUE(Widget->isVisible());
}

// The avatar rides mount 01902990 before any sitting, so all three actions act on a chosen mount;
// only Remove is expected to end the ride as well as the sitting.
TEST_F(CompanionFormsTest, EveryMountPickerActionTakesTheAvatarOffItsChair) {
  auto* chairs = Open<TChairForm>("Chair", "ChairForm");
  ASSERT_NE(chairs, nullptr);
  auto* mounts = Open<TTamingMobForm>("Mount", "TamingMobForm");
  ASSERT_NE(mounts, nullptr);
  ASSERT_TRUE(ClickGridRow(*mounts->TamingMobGrid(), "01902990"));
  ASSERT_EQ(mounts->TamingMobID(), "01902990");
  ASSERT_TRUE(ClickGridRow(*chairs->ChairGrid(), "03010991"));  // the cushion, with its chair mount
  ASSERT_TRUE(IsSitting);

  struct Case {
    const char* Label;
    std::function<void()> Act;
    bool Rides;
  };
  const Case cases[] = {
      {"choice", [&] { ASSERT_TRUE(ClickGridRow(*mounts->TamingMobGrid(), "01902990")); }, true},
      {"dye",
       [&] {
         // The dye grid lies on another page of the form, so that page is shown before its cell is
         // clicked.
         ASSERT_NO_FATAL_FAILURE(ShowPageOf(*mounts, mounts->DyeGrid()));
         ASSERT_TRUE(ClickCell(*mounts->DyeGrid(), 3, 0));
       },
       true},
      {"Remove", [&] { mounts->RemoveButton()->click(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    // Every case sits down on the bench first, so it starts seated whatever the case before left
    // behind.
    ASSERT_TRUE(ClickGridRow(*chairs->ChairGrid(), "03010990"));
    ASSERT_TRUE(IsSitting);
    // One frame puts the chair's sprites in the scene before the action.
    Frames(1);
    ASSERT_FALSE(SpritesOf<TTolloChair>().empty());
    c.Act();
    Frames(2);  // a new mount's sprites join the scene at the next step
    EXPECT_FALSE(IsSitting);
    EXPECT_FALSE(ChairMount);
    EXPECT_TRUE(SpritesOf<TTolloChair>().empty());
    // After leaving the chair, the body's relative move is back to zero on both axes.
    EXPECT_EQ(BodyRelMove.X, 0);
    EXPECT_EQ(BodyRelMove.Y, 0);
    // Choice and dye leave the avatar riding with mount sprites present; Remove leaves neither.
    EXPECT_EQ(IsRiding, c.Rides);
    EXPECT_EQ(SpritesOf<TTamingMob>().empty(), !c.Rides);
  }
  EXPECT_TRUE(messages.errors.empty()) << messages.errors.front();
}

TEST_F(CompanionFormsTest, ChairPickerSeatsAStandingAvatarAndDyesTheChair) {
  auto* form = Open<TChairForm>("Chair", "ChairForm");
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Column(*form->ChairGrid(), 1), (QStringList{"03010990", "03010991"}));
  EXPECT_EQ(Column(*form->ChairGrid(), 3), (QStringList{"Fern Bench", "Violet Cushion"}));

  // Not on a ladder or rope, not morphed: only then.
  CanSit = false;
  form->ChairGridClickCell(RowOf(*form->ChairGrid(), "03010990"));
  EXPECT_FALSE(IsSitting);
  CanSit = true;
  Morphed = true;
  form->ChairGridClickCell(RowOf(*form->ChairGrid(), "03010990"));
  EXPECT_FALSE(IsSitting);
  Morphed = false;

  // With both conditions met, the same click seats the avatar and records the chair ID.
  form->ChairGridClickCell(RowOf(*form->ChairGrid(), "03010990"));
  EXPECT_TRUE(IsSitting);
  EXPECT_EQ(form->ChairID(), "03010990");
  Frames(1);
  ASSERT_EQ(SpritesOf<TTolloChair>().size(), 2u);
  // The bench has two chair sprites, and the first one's picture is watched for the dye.
  const TXQIMGEntry* picture = SpritesOf<TTolloChair>()[0]->ImageEntry;
  const TTexture plain = ImageTextures.at(picture);
  // Dye row 5 replaces that picture's texture and keeps both sprites.
  form->DyeGridClickCell(5);
  Frames(1);
  ASSERT_EQ(SpritesOf<TTolloChair>().size(), 2u);
  EXPECT_NE(ImageTextures.at(picture), plain);

  // The cushion replaces the bench with its chair mount.
  form->ChairGridClickCell(RowOf(*form->ChairGrid(), "03010991"));
  Frames(1);
  EXPECT_TRUE(SpritesOf<TTolloChair>().empty());
  // The cushion brings one mount sprite and no chair sprites.
  EXPECT_EQ(SpritesOf<TTamingMob>().size(), 1u);
  EXPECT_TRUE(messages.errors.empty()) << messages.errors.front();
}

TEST_F(CompanionFormsTest, FamiliarPickerListsTheNewerDataAndPlacesTheFamiliarWithItsTag) {
  auto* form = Open<TFamiliarForm>("Familiar", "FamiliarForm");
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->IsZRA());
  // The familiar file without a FamiliarInfo entry is not listed.
  EXPECT_EQ(Column(*form->FamiliarGrid(), 1), (QStringList{"9960990"}));
  EXPECT_EQ(Column(*form->FamiliarGrid(), 3), (QStringList{"Moss Creeper Card"}));

  // Row 0 lists card 9960990, yet the form then holds ID 0100100 and the tag reads Snail, so the
  // choice ends on an ID other than the listed one.
  form->FamiliarGridClickCell(0);
  EXPECT_EQ(form->FamiliarID(), "0100100");
  ASSERT_NE(CurrentFamiliar, nullptr);
  ASSERT_NE(CurrentFamiliarNameTag, nullptr);
  EXPECT_EQ(CurrentFamiliarNameTag->MedalName, "Snail");
  // Two frames pass before the picture is read, as with the pet.
  Frames(2);

  const TXQIMGEntry* picture = CurrentFamiliar->ImageEntry;
  ASSERT_NE(picture, nullptr);
  const TTexture plain = ImageTextures.at(picture);
  // Dye row 6 gives the familiar's picture a new texture.
  form->DyeGridClickCell(6);
  EXPECT_NE(ImageTextures.at(picture), plain);

  // Remove clears the familiar, its tag and every familiar sprite.
  form->RemoveButton()->click();
  Frames(1);
  EXPECT_EQ(CurrentFamiliar, nullptr);
  EXPECT_EQ(CurrentFamiliarNameTag, nullptr);
  EXPECT_TRUE(SpritesOf<TMonsterFamiliar>().empty());
  EXPECT_TRUE(messages.errors.empty()) << messages.errors.front();
}

}  // namespace

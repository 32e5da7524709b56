// The name-tag, effect and item pickers on the sample game's town through the main window: lists
// that show only items with skins or effects, one tag and one effect per kind, removal by each
// picker of its own kind, the item walls, their search and the drop at the avatar's feet.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QKeyEvent>
#include <cmath>

#include "app/EffectPickerForms.h"
#include "app/ItemPickerForms.h"
#include "app/ShowOptionUnit.h"
#include "app/MainForm.h"
#include "app/TagPickerForms.h"
#include "core/Global.h"
#include "platform/timing/FrameTimer.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/WorldFixture.h"
#include "tools/sample-game/SampleGame.h"
#include "world/ChatBalloon.h"
#include "world/MobDrop.h"
#include "world/NameTag.h"
#include "world/TolloCharacter.h"
#include "world/TolloEffect.h"

namespace {

using worldtest::SpritesOf;

int CountOf(TEffectType Kind) {
  int n = 0;
  for (TItemEffect* e : SpritesOf<TItemEffect>()) n += e->EffType == Kind;
  return n;
}

class AdornmentFormsTest : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadSampleMap(sample_game::TownMapId));
    ASSERT_NE(LocalPlayer, nullptr);
  }

  void TearDown() override {
    ShowNameBox = true;
    UseChatRing = false;
    ChatRingStyle.clear();
    ShellTest::TearDown();
  }
};

TEST_F(AdornmentFormsTest, TagPickersListSkinnedItemsAndKeepOneTagOfEachKind) {
  auto* medals = Open<TMedalTagForm>("Medal", "MedalTagForm");
  ASSERT_NE(medals, nullptr);
  // The accessory whose skin is missing is not listed.
  EXPECT_EQ(Column(*medals->Grid(), 1), (QStringList{"01142990", "01142991"}));
  EXPECT_EQ(Column(*medals->Grid(), 3), (QStringList{"Moorland Walker", "Lantern Bearer"}));
  EXPECT_FALSE(medals->Grid()->Model().Picture(0, 2).isNull());
  medals->GridClickCell(RowOf(*medals->Grid(), "01142990"));
  medals->GridClickCell(RowOf(*medals->Grid(), "01142991"));
  Frames(1);
  ASSERT_EQ(SpritesOf<TMedalTag>().size(), 1u);
  EXPECT_EQ(CurrentMedalTag->MedalName, "Lantern Bearer");
  // A skin without "clr" writes white.
  EXPECT_EQ(CurrentMedalTag->FontColor, 0xFFFFFFu);

  // Titles are all listed; one whose skin is missing removes the current title and shows none.
  auto* titles = Open<TNickNameForm>("Title", "NickNameForm");
  ASSERT_NE(titles, nullptr);
  EXPECT_EQ(Column(*titles->Grid(), 1), (QStringList{"03700990", "03700991", "03700992"}));
  titles->GridClickCell(RowOf(*titles->Grid(), "03700991"));
  ASSERT_NE(CurrentNickNameTag, nullptr);
  EXPECT_EQ(CurrentNickNameTag->MedalName, "Keeper of the Hollow");
  titles->GridClickCell(RowOf(*titles->Grid(), "03700992"));
  EXPECT_EQ(CurrentNickNameTag, nullptr);

  // Remove ends the medal only.
  medals->Button1()->click();
  EXPECT_EQ(CurrentMedalTag, nullptr);
  titles->GridClickCell(RowOf(*titles->Grid(), "03700990"));
  EXPECT_NE(CurrentNickNameTag, nullptr);
  Frames(1);
  EXPECT_EQ(SpritesOf<TMedalTag>().size(), 1u);
  EXPECT_TRUE(messages.errors.empty()) << messages.errors.front();
}

TEST_F(AdornmentFormsTest, LabelRingReplacesTheNameBoxUntilRemove) {
  auto* rings = Open<TLabelRingForm>("Ring", "LabelRingForm");
  ASSERT_NE(rings, nullptr);
  // The familiar tags' ring is a label ring too.
  EXPECT_EQ(Column(*rings->Grid(), 1), (QStringList{"01112146", "01112190", "01115190"}));
  // Remove without a ring brings the box back all the same.
  ShowNameBox = false;
  rings->Button1()->click();
  EXPECT_TRUE(ShowNameBox);

  // The ring shows the name as it stands typed in the Display dialog, before its "OK".
  auto* display = dynamic_cast<TShowOptionForm*>(main->findChild<QDialog*>(QStringLiteral("ShowOptionForm")));
  ASSERT_NE(display, nullptr);
  const std::string boxName = NameTagText;
  display->Edit1()->selectAll();
  for (const QChar c : QStringLiteral("Fernwick")) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(display->Edit1(), &press);
  }
  ASSERT_EQ(display->Edit1()->text(), QStringLiteral("Fernwick"));
  rings->GridClickCell(RowOf(*rings->Grid(), "01115190"));
  EXPECT_FALSE(ShowNameBox);
  ASSERT_NE(CurrentLabelRingTag, nullptr);
  EXPECT_EQ(CurrentLabelRingTag->MedalName, "Fernwick");
  EXPECT_EQ(NameTagText, boxName);  // the name box waits for "OK"
  // "OK" with another name gives it to the worn ring as well.
  display->Edit1()->setText(QStringLiteral("Brassmere"));
  display->Button1()->click();
  EXPECT_EQ(NameTagText, "Brassmere");
  EXPECT_EQ(CurrentLabelRingTag->MedalName, "Brassmere");
  rings->Button1()->click();
  EXPECT_TRUE(ShowNameBox);
  EXPECT_EQ(CurrentLabelRingTag, nullptr);
}

TEST_F(AdornmentFormsTest, ChatRingChoosesTheBalloonStyleUntilRemove) {
  auto* rings = Open<TChatRingForm>("Chat Ring", "ChatRingForm");
  ASSERT_NE(rings, nullptr);
  EXPECT_EQ(Column(*rings->Grid(), 1), (QStringList{"01112290", "01115090"}));
  rings->GridClickCell(RowOf(*rings->Grid(), "01115090"));
  EXPECT_TRUE(UseChatRing);
  EXPECT_EQ(ChatRingStyle, "91");
  EXPECT_EQ(rings->Label3()->text(), "Frost Chat Ring");
  rings->Button1()->click();
  EXPECT_FALSE(UseChatRing);
  EXPECT_TRUE(rings->Label3()->text().isEmpty());
}

TEST_F(AdornmentFormsTest, EffectPickersKeepOneEffectOfTheirKindAndRemoveOnlyTheirOwn) {
  auto* cash = Open<TCashForm>("Cash Effect", "CashForm");
  auto* totems = Open<TTotemEffectForm>("Totem Eff", "TotemEffectForm");
  auto* souls = Open<TSoulEffectForm>("Soul Effect", "SoulEffectForm");
  auto* rings = Open<TEffectRingForm>("Effect Ring", "EffectRingForm");
  auto* consume = Open<TConsumeForm>("Consume", "ConsumeForm");
  ASSERT_TRUE(cash && totems && souls && rings && consume);

  // The inventory's two unnamed cash items share the effects' .img.
  EXPECT_EQ(Column(*cash->Grid(), 1), (QStringList{"05010990", "05010991", "05010000", "05010001"}));
  EXPECT_EQ(Column(*cash->Grid(), 3), (QStringList{"Sparkle Aura", "Falling Leaves", "", ""}));
  EXPECT_EQ(Column(*totems->Grid(), 3), QStringList{"Owl Totem"});
  EXPECT_EQ(Column(*souls->Grid(), 1), QStringList{"02591990"});
  EXPECT_EQ(Column(*souls->Grid(), 3), QStringList{"Soul of the Old Owl"});
  EXPECT_EQ(Column(*souls->Grid(), 4), QStringList{"80001990"});
  EXPECT_EQ(Column(*rings->Grid(), 1), (QStringList{"01112990", "01113990", "01114990"}));
  consume->PageControl1()->setCurrentIndex(2);
  EXPECT_EQ(Column(*consume->ConsumeEffectGrid(), 3), (QStringList{"Firefly Jar", "Ember Draught"}));

  // Choosing twice keeps one effect of the kind.
  for (int i = 0; i < 2; ++i) {
    cash->GridClickCell(i);
    totems->GridClickCell(0);
    souls->GridClickCell(0);
    consume->ConsumeEffectGridClickCell(i);
    rings->GridClickCell(RowOf(*rings->Grid(), "01113990"));
  }
  Frames(1);
  for (TEffectType kind :
       {TEffectType::Cash, TEffectType::Totem, TEffectType::Soul, TEffectType::Consume, TEffectType::Ring})
    EXPECT_EQ(CountOf(kind), 1) << static_cast<int>(kind);

  // A ring of a set gives the set effect without an item effect.
  rings->GridClickCell(RowOf(*rings->Grid(), "01114990"));
  Frames(1);
  EXPECT_EQ(CountOf(TEffectType::Ring), 0);
  EXPECT_EQ(SetEffects.size(), 1u);

  // Effects survive a map load.
  main->LoadCurrentMap();
  main->FrameTimer().SetEnabled(false);
  Frames(1);
  EXPECT_EQ(SpritesOf<TItemEffect>().size(), 4u);
  EXPECT_EQ(SpritesOf<TSetEffect>().size(), 1u);

  // Each Remove ends its own kind only.
  cash->Button1Click();
  Frames(1);
  EXPECT_EQ(CountOf(TEffectType::Cash), 0);
  EXPECT_EQ(SpritesOf<TItemEffect>().size(), 3u);
  rings->Button1Click();
  consume->Button2Click();
  Frames(1);
  EXPECT_TRUE(SpritesOf<TSetEffect>().empty());
  EXPECT_EQ(CountOf(TEffectType::Consume), 0);
  EXPECT_EQ(CountOf(TEffectType::Totem), 1);
  EXPECT_EQ(CountOf(TEffectType::Soul), 1);
  EXPECT_TRUE(messages.errors.empty()) << messages.errors.front();
}

TEST_F(AdornmentFormsTest, ItemWallsSearchAndDropAtTheAvatarsFeet) {
  auto* etc = Open<TEtcForm>("Etc", "EtcForm");
  auto* consume = Open<TConsumeForm>("Consume", "ConsumeForm");
  auto* cash = Open<TCashForm2>("Cash", "CashForm2");
  ASSERT_TRUE(etc && consume && cash);
  // Numeric items with an icon, in id order.
  QStringList wall;
  for (int i = 0; i < etc->ImageModel()->rowCount(); ++i)
    wall << etc->ImageModel()->item(i)->data(Qt::UserRole).toString();
  EXPECT_EQ(wall, (QStringList{"04000990", "04000991", "04000992", "04000993", "04000994"}));
  // Potions, the inventory's apple, effect jars, soul, familiar card, morph potions.
  EXPECT_EQ(consume->ImageModel()->rowCount(), 22 + 1 + 2 + 1 + 1 + 3);
  EXPECT_EQ(cash->ImageModel()->rowCount(), 4 + 2);

  // Search by id and by name on the Search page (filled at its first showing).
  etc->PageControl1()->setCurrentIndex(1);
  EXPECT_EQ(Column(*etc->SearchGrid(), 1).size(), 5);
  etc->Edit1()->setText(" 4000993 ");
  EXPECT_EQ(Column(*etc->SearchGrid(), 1), QStringList{"04000993"});
  etc->Edit1()->setText("Moss");
  EXPECT_EQ(Column(*etc->SearchGrid(), 2), QStringList{"Moss Tuft"});
  etc->Edit1()->clear();
  EXPECT_EQ(Column(*etc->SearchGrid(), 1).size(), 5);

  // "Drop" before any item does nothing.
  etc->Button1Click();
  EXPECT_TRUE(SpritesOf<TMobDrop>().empty());
  // An etc item's name comes from "Etc/".
  etc->SearchGridClickCell(RowOf(*etc->SearchGrid(), "04000993"));
  EXPECT_EQ(etc->IDLabel()->text(), "04000993");
  EXPECT_EQ(etc->NameLabel()->text(), "Iron Ore");
  EXPECT_FALSE(etc->Image1()->pixmap().isNull());

  Frames(60);  // the avatar stands on the ground
  const float footX = LocalPlayer->X();
  const float footY = LocalPlayer->Y();
  etc->Button1Click();
  etc->Button1Click();
  std::vector<TMobDrop*> drops = SpritesOf<TMobDrop>();
  ASSERT_EQ(drops.size(), 2u);
  Frames(200);
  for (TMobDrop* drop : drops) {
    EXPECT_EQ(drop->ID, "04000993");
    EXPECT_NEAR(drop->X(), footX, 1.0f);
    // On the avatar's foothold, bobbing a few pixels about it.
    EXPECT_EQ(drop->FH, LocalPlayer->FH);
    EXPECT_NEAR(drop->Y(), footY, 5.0f);
  }

  // A wall click shows the item.
  consume->ImageGridSelect(0);
  EXPECT_EQ(consume->IDLabel()->text(), "02000000");
  EXPECT_EQ(consume->NameLabel()->text(), "Heather Draught");
  EXPECT_TRUE(messages.errors.empty()) << messages.errors.front();
}

}  // namespace

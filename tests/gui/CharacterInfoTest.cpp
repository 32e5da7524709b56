// The character-info window on the sample game: opening it from the character submenu, the fame
// buttons, the page toggles, the guild window, and a rendered frame with the live avatar view.
#include <gtest/gtest.h>

#include <set>

#include <QImage>

#include "gui/MiniMap.h"
#include "gui/StatusBar3Chat.h"
#include "gui/StatusBar3MainBar.h"
#include "gui/UIWindow2UserInfo.h"
#include "gui/UI_Utils.h"
#include "platform/gfx/Texture.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/ScreenFixture.h"
#include "tests/support/WorldFixture.h"
#include "tools/sample-game/SampleGame.h"
#include "world/NameTag.h"
#include "world/TolloCharacter.h"
#include "world/TolloMap.h"

namespace {

// Every button key and kMain are this prefix plus a name. For example, kC + "BtItem" is the
// item-page button.
const std::string kC = kUserInfoCharacterPath;
const std::string kMain = kC + "backgrnd";
// Each page's window key is kUserInfoPath + name + "/backgrnd", as ShownPages builds it.
const char* const kPages[] = {"item", "personality", "collect", "ride", "pet", "damage"};

class CharacterInfoTest : public guitest::ScreenFixture {
protected:
  // The fixture is set up first, so a skipped fixture returns before any game state is touched.
  // The status bar is then built and laid out to the display size, so the menu-bar and submenu
  // buttons that OpenFromSubmenu clicks exist.
  void SetUp() override {
    ScreenFixture::SetUp();
    if (IsSkipped()) return;
    // Clears the character-info state before each test, so a window or open flag left by an
    // earlier test does not carry over.
    ResetUserInfo();
    OpenSampleGame();
    UIStyle = 3;
    CurrentMapID = sample_game::FieldMapId;
    LoadMap(sample_game::FieldMapId);
    TStatusBar3MainBar::CreateUI();
    CreateUIStatusBar3Chat();
    LayoutStatusBar3(DisplaySize.X, DisplaySize.Y);
  }
  void TearDown() override {
    // Resets only when SetUp ran past its skip check.
    if (!IsSkipped()) ResetUserInfo();
    ScreenFixture::TearDown();
  }

  // Looks the key up with contains first, so a missing key gives nullptr and adds no empty entry
  // through operator[].
  TAForm* Window(const std::string& Key) { return UIFormDict.contains(Key) ? UIFormDict[Key] : nullptr; }
  // A missing label reads as "?", so a comparison fails with readable text instead of
  // dereferencing nothing.
  std::string Label(const std::string& Key) { return UILabelDict.contains(Key) ? UILabelDict[Key]->Text() : "?"; }
  // A press and release at the middle of the registered button, through the engine's input.
  void Click(const std::string& Key) {
    // A fatal assertion here only leaves this helper, so callers wrap Click in
    // ASSERT_NO_FATAL_FAILURE to stop the test.
    ASSERT_TRUE(UIButtonDict.contains(Key)) << Key;
    TAButton* b = UIButtonDict[Key];
    ASSERT_TRUE(b->IsShowing()) << Key;
    // For example, a button at client (100, 40) that is 40 by 20 is pressed at (120, 50).
    const int x = b->ClientLeft() + b->Width() / 2, y = b->ClientTop() + b->Height() / 2;
    Host.Press(x, y);
    Host.Release(x, y);
  }
  // The pages shown now.
  std::set<std::string> ShownPages() {
    std::set<std::string> shown;
    for (const char* page : kPages)
      if (TAForm* form = Window(kUserInfoPath + std::string(page) + "/backgrnd"); form && form->Visible())
        shown.insert(page);
    return shown;
  }
  void OpenFromSubmenu() {
    // The menu bar's Character button opens the submenu whose character entry is clicked next.
    Click(std::string(kMenuBarPath) + "/button:Character");
    Click(std::string(kSubmenuPath) + "character/button:character");
  }
};

TEST_F(CharacterInfoTest, OpensFromTheCharacterSubmenu) {
  NameTagText = "Heather";
  EXPECT_EQ(Window(kMain), nullptr);
  ASSERT_NO_FATAL_FAILURE(OpenFromSubmenu());
  EXPECT_FALSE(Window(std::string(kSubmenuPath) + "title/character")->Visible());
  TAForm* main = Window(kMain);
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(main->Visible());
  // Form positions are 1000 past display coordinates: (1517, 1320) is the display point (517, 320)
  // sampled in the rendered-frame test.
  EXPECT_EQ(main->Left(), 1517);
  EXPECT_EQ(main->Top(), 1320);
  EXPECT_TRUE(UserInfoOpen);
  EXPECT_TRUE(ShownPages().empty());
  ASSERT_NE(Window(kGuildWindowPath), nullptr);
  EXPECT_FALSE(Window(kGuildWindowPath)->Visible());
  EXPECT_EQ(Label("UserInfoName"), "Heather");
  EXPECT_EQ(Label("UserInfoLv"), "255");
  EXPECT_EQ(Label("UserInfoJob"), "SuperGM");
  EXPECT_EQ(Label("UserInfoFame"), "555");
  ASSERT_NE(UserInfoAvatar, nullptr);
  EXPECT_EQ(UserInfoAvatar->Parent(), main);
  EXPECT_EQ(UIImageDict["UserInfoAvatarImage"], UserInfoAvatar);
  // Every button of the skin is there; the item page sits to the right of the window once painted.
  for (const char* name : {"BtPopUp", "BtPopDown", "BtFamily", "BtParty", "BtTrad", "BtItem", "BtPersonality",
                           "BtCollect", "BtRide", "BtPet", "BtDamage"})
    EXPECT_TRUE(UIButtonDict.contains(kC + name)) << name;
  // An attached page is placed only when painted, so Render runs before its position is read. The
  // item page lands 272 to the right, while the ride page lands at the window's left, 191 below.
  ASSERT_NO_FATAL_FAILURE(Click(kC + "BtItem"));
  UIEngine->Render();
  EXPECT_EQ(Window(kUserInfoPath + std::string("item/backgrnd"))->Left(), 1517 + 272);
  ASSERT_NO_FATAL_FAILURE(Click(kC + "BtRide"));
  UIEngine->Render();
  EXPECT_EQ(Window(kUserInfoPath + std::string("ride/backgrnd"))->Left(), 1517);
  EXPECT_EQ(Window(kUserInfoPath + std::string("ride/backgrnd"))->Top(), 1320 + 191);
}

TEST_F(CharacterInfoTest, FameButtonsAndReopening) {
  CreateUserInfoForm();
  ASSERT_NO_FATAL_FAILURE(Click(kC + "BtPopUp"));
  ASSERT_NO_FATAL_FAILURE(Click(kC + "BtPopUp"));
  // Two raises take 555 to 557, and the label keeps that value through closing and re-opening.
  EXPECT_EQ(Label("UserInfoFame"), "557");
  ASSERT_NO_FATAL_FAILURE(Click(kC + "BtItem"));
  // Closing also hides the item page opened just before.
  ASSERT_NO_FATAL_FAILURE(Click("UserInfoFormClose"));
  EXPECT_FALSE(Window(kMain)->Visible());
  EXPECT_FALSE(UserInfoOpen);
  EXPECT_TRUE(ShownPages().empty());
  ASSERT_NO_FATAL_FAILURE(OpenFromSubmenu());
  EXPECT_TRUE(Window(kMain)->Visible());
  EXPECT_TRUE(UserInfoOpen);
  EXPECT_EQ(Label("UserInfoFame"), "557");
  // Lowering has no bound.
  UILabelDict["UserInfoFame"]->SetText("1");
  for (int i = 0; i < 3; ++i) ASSERT_NO_FATAL_FAILURE(Click(kC + "BtPopDown"));
  EXPECT_EQ(Label("UserInfoFame"), "-2");
  // A label that does not hold a number is left alone.
  UILabelDict["UserInfoFame"]->SetText("many");
  ASSERT_NO_FATAL_FAILURE(Click(kC + "BtPopUp"));
  EXPECT_EQ(Label("UserInfoFame"), "many");
}

TEST_F(CharacterInfoTest, PageTogglesAndTheGuildWindow) {
  // Each case starts from a fresh CreateUserInfoForm, presses its buttons in order, then checks
  // the shown pages and the guild window. In the cases, personality, collect, ride, pet and damage
  // replace one another, item can sit beside damage, and pressing a shown page's button again
  // hides it.
  struct Case {
    std::vector<std::string> Presses;
    std::set<std::string> Shown;
    bool Guild;
  };
  const Case cases[] = {
      {{"BtPersonality"}, {"personality"}, false},
      {{"BtPersonality", "BtRide"}, {"ride"}, false},
      {{"BtPersonality", "BtRide", "BtRide"}, {}, false},
      {{"BtCollect", "BtPet", "BtDamage"}, {"damage"}, false},
      {{"BtItem", "BtDamage"}, {"item", "damage"}, false},
      {{"BtItem", "BtCollect", "BtItem"}, {"collect"}, false},
      {{"BtFamily"}, {}, true},
      {{"BtFamily", "BtFamily"}, {}, false},
      {{"BtFamily", "GuildFormClose"}, {}, false},
      {{"BtItem", "BtPet", "UserInfoFormClose"}, {}, false},
  };
  for (const Case& c : cases) {
    std::string trace;
    for (const std::string& press : c.Presses) trace += press + " ";
    // The trace lists the presses, for example "BtItem BtDamage ", so a failure names its case.
    SCOPED_TRACE(trace);
    // Every opening starts with the pages and the guild window hidden.
    CreateUserInfoForm();
    EXPECT_TRUE(ShownPages().empty());
    EXPECT_FALSE(Window(kGuildWindowPath)->Visible());
    for (const std::string& press : c.Presses)
      ASSERT_NO_FATAL_FAILURE(Click(UIButtonDict.contains(press) ? press : kC + press));
    EXPECT_EQ(ShownPages(), c.Shown);
    EXPECT_EQ(Window(kGuildWindowPath)->Visible(), c.Guild);
  }
  // The guild window behind another window is hidden by its button, not raised.
  CreateUserInfoForm();
  ASSERT_NO_FATAL_FAILURE(Click(kC + "BtFamily"));
  // Raising the main window puts the guild window behind it before the second press.
  Window(kMain)->BringToFront();
  ASSERT_NO_FATAL_FAILURE(Click(kC + "BtFamily"));
  EXPECT_FALSE(Window(kGuildWindowPath)->Visible());
}

TEST_F(CharacterInfoTest, WithoutItsSkinsNoWindowIsBuiltAndItsControlsGoOnTheCurrentWindow) {
  // The UI archive of the older style has no character-info or guild skins.
  OpenSampleGame(true);
  // The current form is read before building, since the controls without a skin are expected to
  // land on it.
  TAForm* current = UIEngine->AForm(CurrentUIForm);
  ASSERT_NE(current, nullptr);  // the chat window, built last
  CreateUserInfoForm();
  EXPECT_EQ(Window(kMain), nullptr);
  EXPECT_EQ(Window(kGuildWindowPath), nullptr);
  EXPECT_EQ(UserInfoAvatar, nullptr);
  ASSERT_TRUE(UILabelDict.contains("UserInfoFame"));
  EXPECT_EQ(UILabelDict.at("UserInfoFame")->Parent(), current);
  ASSERT_TRUE(UIButtonDict.contains("UserInfoFormClose"));
  EXPECT_EQ(UIButtonDict.at("UserInfoFormClose")->Parent(), current);
  // Only checks that painting controls without their skins completes.
  UIEngine->Render();
}

TEST_F(CharacterInfoTest, RenderedFrameWithTheWindowOpen) {
  ShowPlayer = true;
  // The visible size matches the 1024 by 768 texture that render draws into.
  for (auto& engine : {SpriteEngine.get(), LayerEngines[0].get(), LayerEngines[1].get()}) {
    engine->VisibleWidth = 1024;
    engine->VisibleHeight = 768;
  }
  CreateUserInfoForm();
  ASSERT_NO_FATAL_FAILURE(Click(kC + "BtItem"));
  Step(3);
  UIEngine->SetCanvas(&GameGuiCanvas());
  // Draws layer 0, then the sprites, then layer 1, then the UI on top; the texture is read back
  // and freed on each call.
  const auto render = [] {
    TTexture frame{};
    GameCanvas.RenderToTexture(frame, 1024, 768, [] {
      LayerEngines[0]->Draw();
      SpriteEngine->Draw();
      LayerEngines[1]->Draw();
      UIEngine->Render();
    });
    QImage image = gfx::ReadTexture(frame);
    gfx::DestroyTexture(frame);
    return image;
  };
  const QImage shown = render();
  ASSERT_EQ(shown.size(), QSize(1024, 768));
  // The colour tests use loose channel ranges, so small shading differences still pass.
  const auto parchment = [](QRgb c) { return qRed(c) > 200 && qGreen(c) > 190 && qBlue(c) > 150 && qBlue(c) < 230; };
  const auto wood = [](QRgb c) { return qRed(c) > qBlue(c) + 30 && qRed(c) < 160 && qGreen(c) < 120; };
  const auto stage = [](QRgb c) { return qBlue(c) > qRed(c) + 20 && qRed(c) < 120; };
  // The window at (517, 320): wooden frame, parchment panel, the avatar stage; the item page beside
  // it at (789, 320).
  EXPECT_PRED1(wood, shown.pixel(517 + 3, 320 + 100));
  EXPECT_PRED1(parchment, shown.pixel(517 + 200, 320 + 40));
  EXPECT_PRED1(stage, shown.pixel(517 + 14, 320 + 52));
  EXPECT_PRED1(wood, shown.pixel(789 + 2, 320 + 100));
  EXPECT_PRED1(parchment, shown.pixel(789 + 99, 320 + 100));

  // The avatar view (93 x 80 at (529, 369)) shows the avatar: without the avatar's picture the
  // same place shows only the stage.
  const QRect view(517 + 12, 320 + 49, 93, 80);
  const QImage withAvatar = shown.copy(view);
  // With the avatar's texture cleared, the second render shows only the stage. More than 400 of
  // the 93 × 80 = 7440 pixels must differ, but not all of them.
  gfx::ClearTexture(AvatarTexture);
  const QImage withoutAvatar = render().copy(view);
  int differing = 0;
  for (int y = 0; y < view.height(); ++y)
    for (int x = 0; x < view.width(); ++x) differing += withAvatar.pixel(x, y) != withoutAvatar.pixel(x, y);
  EXPECT_GT(differing, 400);
  EXPECT_LT(differing, view.width() * view.height());

  // The cut follows the avatar, wherever the camera is.
  Step(1);
  const QImage before = render();
  // Moving the camera changes the scene in the top-left 400 by 300 area but must leave the avatar
  // view unchanged.
  SpriteEngine->WorldX += 37;
  SpriteEngine->WorldY -= 23;
  const QImage after = render();
  EXPECT_EQ(before.copy(view), after.copy(view));
  EXPECT_NE(before.copy(0, 0, 400, 300), after.copy(0, 0, 400, 300));
}

}  // namespace

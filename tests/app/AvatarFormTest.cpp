// The "Avatar" form: category grids from the private Character archive, dressing, undressing and
// dyeing the avatar, saved characters written and read back, the info page, and the export of
// single frames and of the whole frame list cut by the crop from the avatar preview target.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>

#include "app/AvatarFormUnit.h"
#include "app/SavedCharacters.h"
#include "gui/UIWindow2UserInfo.h"
#include "app/AvatarPreview.h"
#include "app/MainForm.h"
#include "app/PreviewPanel.h"
#include "app/RenderWindow.h"
#include "core/ColorUtils.h"
#include "core/Global.h"
#include "core/PNGTolloCanvasEx.h"
#include "core/XQIMGFile.h"
#include "core/XqUtils.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Texture.h"
#include "tests/app/AppTestSupport.h"
#include "tools/sample-game/SampleGame.h"
#include "world/TolloCharacter.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kDefaultOutfit = {"00002000", "00012000", "00020000", "00030020",
                                                 "01040005", "01062055", "01072054", "01302030"};

class AvatarFormTest : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    SetTickCountSource([this] { return Now; });
    LoadedEquipIDs.clear();
    ASSERT_NO_FATAL_FAILURE(ShowMainForm());
    ASSERT_FALSE(main->ToolButton(QStringLiteral("Avatar"))->isEnabled());
    ASSERT_NO_FATAL_FAILURE(LoadSampleMap(sample_game::FieldMapId));
    ASSERT_NE(LocalPlayer, nullptr);
    form = main->AvatarBuilder();
    ASSERT_NE(form, nullptr);
    form->SetProgramFolder(program.Path().string());
    QPushButton* button = main->ToolButton(QStringLiteral("Avatar"));
    ASSERT_TRUE(button->isEnabled());
    button->click();
    ASSERT_TRUE(form->isVisible());
    // The avatar lands and settles.
    for (int i = 0; i < 240; ++i) main->FrameLoop().Step();
  }
  void TearDown() override {
    if (form) form->hide();
    ShellTest::TearDown();
    SetTickCountSource({});
    AvatarForm::SaveAllFrames = AvatarForm::SaveSingleFrame = AvatarForm::ChangeExpressionListBox = false;
    AvatarForm::Frame = 0;
    AvatarForm::AllFrameIndex = -1;
    AvatarForm::ExportFolder.clear();
    AvatarForm::ExportError.clear();
    UserInfoOpen = false;
  }

  // Steps of the scene, 60 ms of the timers' clock apart; the frame loop's previews after each.
  void Steps(int Count) {
    for (int i = 0; i < Count; ++i) {
      main->FrameLoop().Step();
      main->SceneHooks().AvatarPreviews();
      Now += 60;
    }
  }

  // Holds the avatar in one frame of the export list.
  void Hold(const std::string& Frame) {
    const auto& frames = AvatarForm::AllFrames;
    const auto at = std::find(frames.begin() + 1, frames.end(), Frame);
    ASSERT_NE(at, frames.end()) << Frame;
    form->AllFrameListBoxClick(static_cast<int>(at - frames.begin()) - 1);
    ASSERT_TRUE(AvatarForm::SaveSingleFrame);
  }

  // The avatar's own picture after a few steps.
  QImage Avatar() {
    Steps(4);
    main->RenderForm()->Device().MakeCurrent();
    return gfx::ReadTexture(AvatarTexture);
  }

  // The picture cut to its opaque pixels (the avatar may stand a pixel aside after a re-dress).
  static QImage Opaque(const QImage& Image) {
    QRect box;
    for (int y = 0; y < Image.height(); ++y)
      for (int x = 0; x < Image.width(); ++x)
        if (qAlpha(Image.pixel(x, y)) > 0) box |= QRect(x, y, 1, 1);
    return Image.copy(box);
  }

  // Pixels that differ between the two pictures cut to their opaque parts, laid top-left on each other.
  static int DifferentPixels(const QImage& A, const QImage& B) {
    const QImage a = Opaque(A), b = Opaque(B);
    int count = std::abs(a.width() * a.height() - b.width() * b.height());
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
      for (int x = 0; x < std::min(a.width(), b.width()); ++x) count += a.pixel(x, y) != b.pixel(x, y);
    return count;
  }

  std::vector<std::string> InventoryIDs() const {
    std::vector<std::string> ids;
    for (const auto& row : form->InventoryRows()) ids.push_back(row.ID);
    return ids;
  }
  static bool Worn(const std::string& ID) {
    return std::find(EquippedIDs.begin(), EquippedIDs.end(), ID) != EquippedIDs.end();
  }
  int InventoryRow(const std::string& ID) const {
    const auto ids = InventoryIDs();
    const auto it = std::find(ids.begin(), ids.end(), ID);
    return it == ids.end() ? -1 : static_cast<int>(it - ids.begin());
  }

  // The crop rectangle the export cuts from the preview target.
  static QRect Crop() {
    const int x = RoundHalfEven(LocalPlayer->X() - SpriteEngine->WorldX - 155) + AvatarForm::TrackBarX;
    const int y = RoundHalfEven(LocalPlayer->Y() - SpriteEngine->WorldY - 160) + AvatarForm::TrackBarY;
    return QRect(x, y, AvatarForm::TrackBarW, AvatarForm::TrackBarH);
  }
  // The part of the preview target inside Rect.
  QImage Target(const QRect& Rect) {
    main->RenderForm()->Device().MakeCurrent();
    return gfx::ReadTexture(AvatarTargetTexture,
                            gfx::RectI{Rect.left(), Rect.top(), Rect.right() + 1, Rect.bottom() + 1});
  }
  static int OpaquePixels(const QImage& Image) {
    int count = 0;
    const QImage argb = Image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
      for (int x = 0; x < argb.width(); ++x) count += qAlpha(argb.pixel(x, y)) > 0;
    return count;
  }
  // Makes another window the active one.
  void ActivateMainWindow() {
    main->raise();
    main->activateWindow();
    for (int i = 0; i < 50 && QApplication::activeWindow() == form; ++i) QApplication::processEvents();
  }

  std::uint32_t Now = 100000;
  TempDir program;
  TAvatarForm* form = nullptr;
};

TEST_F(AvatarFormTest, EveryCategoryGridShowsItsEquipmentAndLeavesOutItemsWithoutIcon) {
  struct Case {
    int Tag;
    const char* Shown;
    const char* NotShown;  // an item of the same folder that the category's rule or data leaves out
  };
  const Case cases[] = {
      {1, "00002000", "00012000"},  {2, "01302030", "01702990"},  {3, "01702990", "01302030"},
      {4, "01002990", "01009901"},  {5, "01004990", "01002990"},  {6, "01040990", "01040009"},
      {7, "01062055", ""},          {8, "01050990", ""},          {9, "01102990", ""},
      {10, "01092990", ""},         {11, "01082990", ""},         {12, "01072054", ""},
      {13, "00030030", "00040010"}, {14, "00040010", "00030030"}, {15, "00020001", "00024001"},
      {16, "00024001", "00020001"}, {17, "01012990", "01022990"}, {18, "01022990", "01032990"},
      {19, "01032990", "01012990"}, {20, "00012001", "00002000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Tag);
    form->SpeedButton9Click(c.Tag);
    EXPECT_EQ(form->PartIndex(), c.Tag);
    QListWidget* view = form->ImageGrid(c.Tag);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisibleTo(form));
    std::vector<std::string> ids;
    for (int i = 0; i < view->count(); ++i) ids.push_back(view->item(i)->data(Qt::UserRole).toString().toStdString());
    EXPECT_NE(std::find(ids.begin(), ids.end(), c.Shown), ids.end());
    if (*c.NotShown) {
      EXPECT_EQ(std::find(ids.begin(), ids.end(), c.NotShown), ids.end());
    }
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
  }
  // Names come from the String archive; a second click shows the same view without reloading.
  const auto* coats = form->Thumbnails("Coat");
  ASSERT_NE(coats, nullptr);
  const auto jerkin = std::find_if(coats->begin(), coats->end(), [](const auto& T) { return T.ID == "01040990"; });
  ASSERT_NE(jerkin, coats->end());
  EXPECT_EQ(jerkin->Name, "Green Jerkin");
  const int count = form->ImageGrid(6)->count();
  form->SpeedButton9Click(6);
  EXPECT_EQ(form->Thumbnails("Coat"), coats);
  EXPECT_EQ(form->ImageGrid(6)->count(), count);
  EXPECT_FALSE(form->ImageGrid(1)->isVisibleTo(form));
}

TEST_F(AvatarFormTest, DressingUndressingAndDyeingChangeTheRenderedAvatar) {
  EXPECT_EQ(InventoryIDs(), kDefaultOutfit);
  ASSERT_NO_FATAL_FAILURE(Hold("stand1.0"));
  const QImage plain = Avatar();
  ASSERT_FALSE(plain.isNull());

  form->SpeedButton9Click(4);
  form->CategoryImageSelect(4, "01002990");
  EXPECT_TRUE(Worn("01002990"));
  EXPECT_GE(InventoryRow("01002990"), 0);
  const std::vector<std::string> dressed = InventoryIDs();
  EXPECT_TRUE(std::is_sorted(dressed.begin(), dressed.end()));
  ASSERT_NO_FATAL_FAILURE(Hold("stand1.0"));
  const QImage capped = Avatar();
  EXPECT_GT(DifferentPixels(capped, plain), 200);

  form->InventoryButtonClick("01002990");
  EXPECT_FALSE(Worn("01002990"));
  EXPECT_EQ(InventoryRow("01002990"), -1);
  EXPECT_FALSE(LocalPlayer->DressCap);
  EXPECT_FALSE(AvatarForm::SaveSingleFrame);
  ASSERT_NO_FATAL_FAILURE(Hold("stand1.0"));
  const QImage undressed = Avatar();
  // The cap's parts are gone and the picture is the plain one again (give or take the pixel the
  // avatar's pose may shift by), far from the capped one.
  for (const TAvatarParts* part : LocalPlayer->SpriteList) EXPECT_NE(part->ID, "01002990");
  EXPECT_LT(DifferentPixels(undressed, plain) * 4, DifferentPixels(capped, plain));

  // Negative of the coat (dye grid row = inventory row + 1).
  const int coat = InventoryRow("01040005");
  ASSERT_GE(coat, 0);
  ASSERT_NE(form->ColorGrid()->item(coat + 1, 18), nullptr);
  form->ColorGridClickCell(coat + 1, 18);
  const QImage dyed = Avatar();
  EXPECT_GT(DifferentPixels(dyed, plain), 200);
  EXPECT_EQ(InventoryIDs(), kDefaultOutfit);
}

TEST_F(AvatarFormTest, DyeCellsRecolourTheWornItemInTheSceneAndThePreview) {
  // The Sun Hat is worn from its category view, clicked as a user does.
  form->CategoryButton(4)->click();
  QListWidget* caps = form->ImageGrid(4);
  int hat = -1;
  for (int i = 0; i < caps->count(); ++i)
    if (caps->item(i)->data(Qt::UserRole).toString() == "01002990") hat = i;
  ASSERT_GE(hat, 0);
  ASSERT_TRUE(ClickCell(*caps, hat, 0));
  ASSERT_TRUE(Worn("01002990"));
  const std::vector<std::string> worn = InventoryIDs();

  form->PageControl1()->setCurrentIndex(TAvatarForm::pgDye);
  ASSERT_NO_FATAL_FAILURE(Hold("stand1.0"));
  // Each dye cell: a hue for the tunic, the negative for the hat (dye grid row = inventory row + 1).
  const struct {
    const char* ID;
    int Column;
  } cases[] = {{"01040005", 8}, {"01002990", 18}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ID);
    const QImage scene = Avatar();
    const QImage preview = Target(Crop());
    ASSERT_TRUE(ClickCell(*form->ColorGrid(), InventoryRow(c.ID) + 1, c.Column));
    EXPECT_GT(DifferentPixels(Avatar(), scene), 100);
    EXPECT_GT(DifferentPixels(Target(Crop()), preview), 100);
  }
  // Nothing but the colours changes.
  EXPECT_EQ(InventoryIDs(), worn);
  EXPECT_TRUE(messages.errors.empty()) << messages.errors.front();
}

TEST_F(AvatarFormTest, DyeReachesEveryFrameOfTheAnimatingAvatarAndNoOtherItem) {
  // The Green Jerkin is worn from its category view; the avatar is held on no frame.
  form->CategoryButton(6)->click();
  QListWidget* coats = form->ImageGrid(6);
  int jerkin = -1;
  for (int i = 0; i < coats->count(); ++i)
    if (coats->item(i)->data(Qt::UserRole).toString() == "01040990") jerkin = i;
  ASSERT_GE(jerkin, 0);
  ASSERT_TRUE(ClickCell(*coats, jerkin, 0));
  ASSERT_TRUE(Worn("01040990"));
  form->PageControl1()->setCurrentIndex(TAvatarForm::pgDye);
  form->activateWindow();
  for (int i = 0; i < 50 && QApplication::activeWindow() != form; ++i) QApplication::processEvents();
  ASSERT_FALSE(AvatarForm::SaveSingleFrame);
  const float homeX = LocalPlayer->X(), homeY = LocalPlayer->Y();

  // The avatar stands a while, then walks right: its scene picture and preview crop by action and frame.
  using Pictures = std::map<std::string, std::pair<QImage, QImage>>;
  auto right = [this](bool Down) {
    QKeyEvent event(Down ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(main.get(), &event);
  };
  // Each part of the avatar draws its picture with the dye of its item: Effect/Value for Dyed, none
  // for any other item (colour channels compared where the picture is not nearly transparent).
  auto checkParts = [](const std::string& Dyed, TColorEffect Effect, int Value) {
    for (const TAvatarParts* part : LocalPlayer->SpriteList) {
      if (!part->ImageEntry) continue;
      const TXQIMGEntry* canvas = GetImgEntry(part->ImageEntry->GetPath(), true);
      if (!canvas || !canvas->Canvas()) continue;
      const bool dyed = part->ID == Dyed;
      const QImage want = canvas->Canvas()->DumpPixels(dyed ? Effect : ceNone, dyed ? Value : 0);
      const auto texture = ImageTextures.find(part->ImageEntry);
      ASSERT_NE(texture, ImageTextures.end()) << part->ImageEntry->GetPath();
      const QImage have = gfx::ReadTexture(texture->second).convertToFormat(QImage::Format_ARGB32);
      ASSERT_EQ(have.size(), want.size()) << part->ImageEntry->GetPath();
      int off = 0;
      for (int y = 0; y < have.height(); ++y)
        for (int x = 0; x < have.width(); ++x) {
          const QRgb h = have.pixel(x, y), w = want.pixel(x, y);
          off += qAlpha(w) > 96 && (std::abs(qRed(h) - qRed(w)) > 8 || std::abs(qGreen(h) - qGreen(w)) > 8 ||
                                    std::abs(qBlue(h) - qBlue(w)) > 8);
        }
      EXPECT_EQ(off, 0) << part->State << "." << part->Frame << " " << part->ImageEntry->GetPath();
    }
  };
  auto play = [&](const std::function<void()>& EachStep) {
    Pictures seen;
    LocalPlayer->PlaceAtSpawn(homeX, homeY);
    for (int i = 0; i < 150; ++i) {
      if (i == 60) right(true);
      if (i == 120) right(false);
      Steps(1);
      main->RenderForm()->Device().MakeCurrent();
      std::string frame;
      for (const TAvatarParts* part : LocalPlayer->SpriteList)
        if (part->ID == "01040990") frame = part->State + "." + std::to_string(part->Frame);
      if (EachStep) EachStep();
      if (!seen.contains(frame)) seen.emplace(frame, std::make_pair(gfx::ReadTexture(AvatarTexture), Target(Crop())));
    }
    return seen;
  };
  const Pictures plain = play(nullptr);

  ASSERT_TRUE(ClickCell(*form->ColorGrid(), InventoryRow("01040990") + 1, 8));
  const std::optional<TDyeEffect> dye = DyeRowEffect(8);
  ASSERT_TRUE(dye);
  const Pictures dyed = play([&] { checkParts("01040990", dye->Effect, dye->Value); });

  std::set<std::string> compared;
  for (const auto& [frame, pictures] : dyed) {
    const auto before = plain.find(frame);
    if (before == plain.end()) continue;
    SCOPED_TRACE(frame);
    compared.insert(frame);
    EXPECT_GT(DifferentPixels(pictures.first, before->second.first), 100);
    EXPECT_GT(DifferentPixels(pictures.second, before->second.second), 100);
  }
  for (const char* frame : {"stand1.0", "stand1.1", "stand1.2", "walk1.0", "walk1.1", "walk1.2"})
    EXPECT_TRUE(compared.contains(frame)) << frame;
  EXPECT_TRUE(messages.errors.empty()) << messages.errors.front();
}

TEST_F(AvatarFormTest, KindsThatExcludeEachOtherReplaceOneAnother) {
  struct Case {
    const char* Wear;
    std::vector<std::string> Gone;
  };
  const Case cases[] = {
      {"01050990", {"01040005", "01062055"}},  // a long coat takes off coat and pants
      {"01040990", {"01050990"}},              // a coat takes off the long coat
      {"01702990", {"01302030"}},              // a cash weapon replaces the weapon
      {"01302030", {"01702990"}},              // and the other way round
      {"00020001", {"00020000"}},              // one face replaces the other
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Wear);
    form->AddEqps(c.Wear);
    form->ReDress();
    EXPECT_TRUE(Worn(c.Wear));
    EXPECT_GE(InventoryRow(c.Wear), 0);
    for (const std::string& gone : c.Gone) {
      EXPECT_FALSE(Worn(gone)) << gone;
      EXPECT_EQ(InventoryRow(gone), -1) << gone;
    }
  }
  // Body and head rows offer no remove button; the others do.
  for (int row = 0; row < form->Inventory()->rowCount(); ++row) {
    const std::string id = form->Inventory()->item(row, 0)->text().toStdString();
    const bool fixed = id.rfind("0000", 0) == 0 || id.rfind("0001", 0) == 0;
    EXPECT_EQ(form->Inventory()->cellWidget(row, 3) == nullptr, fixed) << id;
  }
}

TEST_F(AvatarFormTest, ASavedCharacterIsListedAndLoadedBackWhileForeignFilesAreSkipped) {
  UserInfoOpen = true;
  Steps(2);
  const std::string path = form->SaveButtonClick();
  const fs::path expected =
      program.Path() / "Images" / "00002000-00012000-00020000-00030020-01040005-01062055-01072054-01302030-.png";
  ASSERT_EQ(fs::path(path), expected);
  EXPECT_EQ(messages.infos, std::vector<std::string>{"Saved to:  " + expected.string()});
  const QImage portrait(QString::fromStdString(path));
  ASSERT_EQ(portrait.size(), QSize(100, 100));
  EXPECT_GT(OpaquePixels(portrait), 500);

  // Files the builder did not write: a name that is no id list, a non-picture, a picture it cannot
  // read, a folder.
  const fs::path images = program.Path() / "Images";
  portrait.save(QString::fromStdString((images / "holiday.png").string()));
  portrait.save(QString::fromStdString((images / "00002000-x1-.png").string()));
  std::ofstream(images / "01040990-.txt") << "notes";
  std::ofstream(images / "00002000-01040990-.png") << "not a picture";
  fs::create_directories(images / "01002990-.png");
  EXPECT_EQ(SavedCharacters(images), std::vector<fs::path>{expected});

  form->PageControl1()->setCurrentIndex(TAvatarForm::pgLoadCharacter);
  ASSERT_EQ(form->AvatarView()->count(), 1);
  EXPECT_TRUE(messages.errors.empty());

  // Another outfit, then the saved one back.
  form->AddEqps("01002990");
  form->AddEqps("01050990");
  form->AddEqps("00030030");
  form->ReDress();
  ASSERT_NE(InventoryIDs(), kDefaultOutfit);
  form->AvatarViewImageSelect(form->AvatarView()->item(0)->data(Qt::UserRole).toString().toStdString());
  EXPECT_EQ(InventoryIDs(), kDefaultOutfit);
  std::vector<std::string> worn = EquippedIDs;
  std::sort(worn.begin(), worn.end());
  EXPECT_EQ(worn, kDefaultOutfit);
  EXPECT_FALSE(LocalPlayer->DressCap);
}

TEST(AvatarFormNames, SavedNamesFromGameDataStayOneFileName) {
  struct Case {
    std::vector<std::string> IDs;
    std::string Name;
  };
  const Case cases[] = {
      {{"00002000", "01302030"}, "00002000-01302030-.png"},
      {{"../../etc", "01302030"}, "______etc-01302030-.png"},
      {{"a\\b", "c/d"}, "a_b-c_d-.png"},
  };
  for (const Case& c : cases) {
    const std::string name = TAvatarForm::SavedCharacterName(c.IDs);
    EXPECT_EQ(name, c.Name);
    EXPECT_EQ(fs::path(name).filename().string(), name);
  }
}

TEST_F(AvatarFormTest, TheFirstShowListsEveryWornItemWithItsPictureAndTheFaceAndHairByName) {
  std::vector<std::string> ids = InventoryIDs();
  std::sort(ids.begin(), ids.end());
  ASSERT_EQ(ids, kDefaultOutfit);
  for (const TAvatarForm::TInventoryRow& row : form->InventoryRows()) {
    SCOPED_TRACE(row.ID);
    EXPECT_GE(OpaquePixels(row.Icon), 30) << "a picture";
    if (row.ID.starts_with("0002") || row.ID.starts_with("0003")) {
      EXPECT_FALSE(row.Name.empty()) << "a name";
    }
  }
}

TEST_F(AvatarFormTest, TheInfoPageListsTheWornItemsInfoWithoutBodyAndHead) {
  form->AddEqps("01040990");
  form->ReDress();
  form->PageControl1()->setCurrentIndex(TAvatarForm::pgInfo);
  QTableWidget* grid = form->InfoGrid();
  std::vector<std::string> ids;
  std::string coat;
  for (int row = 0; row < grid->rowCount(); ++row) {
    ids.push_back(grid->item(row, 0)->text().toStdString());
    if (ids.back() == "01040990") coat = grid->item(row, 3)->text().toStdString();
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"00020000", "00030020", "01040990", "01062055", "01072054", "01302030"}));
  EXPECT_NE(coat.find("islot=Ma,  "), std::string::npos) << coat;
  EXPECT_NE(coat.find("vslot=Ma"), std::string::npos) << coat;
  EXPECT_EQ(coat.find("Character"), std::string::npos) << coat;
  ASSERT_GE(coat.size(), 2u);
  EXPECT_EQ(coat.substr(coat.size() - 2), "  ");
  EXPECT_NE(coat[coat.size() - 3], ',');
}

TEST_F(AvatarFormTest, TheSearchPageFindsEquipmentByNameAndWearsIt) {
  form->PageControl1()->setCurrentIndex(TAvatarForm::pgSearch);
  TPickerGrid& grid = *form->SearchGrid();
  ASSERT_GE(RowOf(grid, QStringLiteral("01040990")), 0);
  ASSERT_GE(RowOf(grid, QStringLiteral("00020001")), 0);
  form->Edit1()->setText(QStringLiteral("Jerkin"));
  EXPECT_EQ(Column(grid, 1), QStringList{QStringLiteral("01040990")});
  form->SearchGridClickCell(RowOf(grid, QStringLiteral("01040990")));
  EXPECT_EQ(form->IDLabel()->text(), QStringLiteral("01040990"));
  EXPECT_EQ(form->NameLabel()->text(), QStringLiteral("Green Jerkin"));
  EXPECT_FALSE(form->Image1()->pixmap().isNull());
  form->Button1Click();
  EXPECT_TRUE(Worn("01040990"));
  EXPECT_FALSE(Worn("01040005"));
}

TEST_F(AvatarFormTest, ASingleFrameIsCutByTheCropFromThePreviewTarget) {
  form->PageControl1()->setCurrentIndex(TAvatarForm::pgExport);
  EXPECT_FALSE(form->SaveSingleButton()->isEnabled());
  form->TrackBar(2)->setValue(-256);
  form->TrackBar(0)->setValue(512);
  EXPECT_EQ(AvatarForm::TrackBarX, -256);
  EXPECT_EQ(AvatarForm::TrackBarW, 512);
  ASSERT_NO_FATAL_FAILURE(Hold("stand1.0"));
  EXPECT_TRUE(form->SaveSingleButton()->isEnabled());
  form->AllFrameListBox()->setCurrentRow(form->AllFrameListBox()->row(
      form->AllFrameListBox()->findItems(QStringLiteral("stand1.0"), Qt::MatchExactly).front()));
  Steps(3);
  const QRect crop = Crop();
  EXPECT_EQ(crop.left(), RoundHalfEven(LocalPlayer->X() - SpriteEngine->WorldX) - 411);
  const std::string path = form->SaveSingleButtonClick();
  ASSERT_EQ(fs::path(path), program.Path() / "Export" / "stand1.0.png");
  EXPECT_EQ(form->Label2()->text().toStdString(), "Save to:  " + path);
  const QImage frame = QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(frame.size(), QSize(512, 200));
  EXPECT_GT(OpaquePixels(frame), 500);
  EXPECT_EQ(frame, Target(crop).convertToFormat(QImage::Format_ARGB32));
}

// With a plain file where the picture folder should be, nothing is written and each way of saving
// says which file it could not write and why; the status label names no unwritten file.
TEST_F(AvatarFormTest, APictureThatCannotBeWrittenIsSaidAndNeverShownAsSaved) {
  UserInfoOpen = true;
  std::ofstream(program.Path() / "Images") << "in the way";
  std::ofstream(program.Path() / "Export") << "in the way";
  form->PageControl1()->setCurrentIndex(TAvatarForm::pgExport);
  ASSERT_NO_FATAL_FAILURE(Hold("stand1.0"));
  form->AllFrameListBox()->setCurrentRow(form->AllFrameListBox()->row(
      form->AllFrameListBox()->findItems(QStringLiteral("stand1.0"), Qt::MatchExactly).front()));
  Steps(2);

  const struct {
    const char* what;
    std::function<void()> save;
    fs::path file;
    bool statusLabel;  // whether it writes the status label
  } cases[] = {
      {"Save Character", [&] { EXPECT_EQ(form->SaveButtonClick(), ""); },
       program.Path() / "Images" / "00002000-00012000-00020000-00030020-01040005-01062055-01072054-01302030-.png",
       false},
      {"Save", [&] { EXPECT_EQ(form->SaveSingleButtonClick(), ""); }, program.Path() / "Export" / "stand1.0.png", true},
      {"Save All",
       [&] {
         // Reported though the builder is not the active window.
         ActivateMainWindow();
         form->SaveAllButtonClick();
         for (int i = 0; i < 10 && AvatarForm::SaveAllFrames; ++i) Steps(1);
         EXPECT_FALSE(AvatarForm::SaveAllFrames) << "the export ends at the first frame it cannot write";
         EXPECT_EQ(AvatarForm::Frame, 1);
       },
       program.Path() / "Export" / "walk1.0.png", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    messages.errors.clear();
    AvatarForm::Label2 = "Save to:  an earlier file";
    form->Label2()->setText(QStringLiteral("Save to:  an earlier file"));
    c.save();
    EXPECT_EQ(form->Label2()->text().isEmpty(), c.statusLabel);
    ASSERT_EQ(messages.errors.size(), 1u);
    const std::string& error = messages.errors.front();
    EXPECT_EQ(error.rfind("Could not save " + c.file.string() + ": ", 0), 0u) << error;
    EXPECT_GT(error.size(), ("Could not save " + c.file.string() + ": ").size()) << "a reason follows";
    EXPECT_TRUE(messages.infos.empty());
  }
  EXPECT_TRUE(fs::is_regular_file(program.Path() / "Images"));
  EXPECT_TRUE(fs::is_regular_file(program.Path() / "Export"));
}

TEST_F(AvatarFormTest, SaveAllWritesTheWholeListWhileAnotherWindowIsActive) {
  const std::vector<std::string>& frames = AvatarForm::AllFrames;
  ASSERT_EQ(frames.size(), 97u);
  EXPECT_EQ(frames.front(), "walk1.0");
  EXPECT_EQ(frames.back(), "rope.1");
  const std::set<std::string> distinct(frames.begin(), frames.end());
  EXPECT_EQ(distinct.size(), 95u);
  ASSERT_EQ(form->AllFrameListBox()->count(), 95);

  // Without a request and with the builder inactive, the target is not drawn.
  ActivateMainWindow();
  ASSERT_NE(QApplication::activeWindow(), form);
  main->RenderForm()->Device().MakeCurrent();
  gfx::ClearTexture(AvatarTargetTexture);
  Steps(2);
  EXPECT_EQ(OpaquePixels(Target(Crop())), 0);

  form->PageControl1()->setCurrentIndex(TAvatarForm::pgExport);
  form->TrackBar(1)->setValue(150);
  form->SaveAllButtonClick();
  ASSERT_TRUE(AvatarForm::SaveAllFrames);
  for (int i = 0; i < 400 && AvatarForm::SaveAllFrames; ++i) Steps(1);
  EXPECT_FALSE(AvatarForm::SaveAllFrames);
  EXPECT_EQ(AvatarForm::Frame, 96);

  std::set<std::string> written;
  int drawn = 0;
  for (const auto& entry : fs::directory_iterator(program.Path() / "Export")) {
    written.insert(entry.path().stem().string());
    const QImage picture(QString::fromStdString(entry.path().string()));
    EXPECT_EQ(picture.size(), QSize(200, 150)) << entry.path();
    drawn += OpaquePixels(picture) > 0;
  }
  EXPECT_EQ(written, distinct);
  // Every frame the sample's body has shows the avatar.
  EXPECT_GE(drawn, 20);
  EXPECT_EQ(form->Label2()->text().toStdString(), "Save to:  " + (program.Path() / "Export" / "rope.1.png").string());

  // The panels show the avatar over the checkerboard, the export panel with the crop outlined
  // in blue at (X + 100, Y + 150).
  const QImage avatarPanel = form->Panel1()->Device().ReadFrame().convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(avatarPanel.size(), QSize(260, 200));
  int coloured = 0;
  for (int y = 0; y < avatarPanel.height(); ++y)
    for (int x = 0; x < avatarPanel.width(); ++x) {
      const QRgb p = avatarPanel.pixel(x, y);
      coloured += !(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p));
    }
  EXPECT_GT(coloured, 300);
  const QImage cropPanel = form->Panel2()->Device().ReadFrame().convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(cropPanel.size(), QSize(512, 512));
  EXPECT_EQ(cropPanel.pixel(45 + 100, 18 + 150 + 60), qRgb(0, 0, 255));
  EXPECT_EQ(cropPanel.pixel(45 + 100 + 100, 18 + 150 + 150 - 1), qRgb(0, 0, 255));
  EXPECT_EQ(cropPanel.pixel(0, 2), qRgb(255, 255, 255));
  EXPECT_EQ(cropPanel.pixel(2, 2), qRgb(0xCD, 0xCD, 0xCD));
  EXPECT_EQ(cropPanel.pixel(10, 2), qRgb(255, 255, 255));

  // A second "Save All" starts again at the first entry; a category click stops it.
  form->SaveAllButtonClick();
  EXPECT_EQ(AvatarForm::Frame, 0);
  form->SpeedButton9Click(6);
  EXPECT_FALSE(AvatarForm::SaveAllFrames);
}

}  // namespace

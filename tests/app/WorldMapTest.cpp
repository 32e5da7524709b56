// The "World Map" tab and window on the sample game: the region list, a region's picture and spots,
// a spot loading its map with LOAD MAP's placement, and regions whose picture or maps are missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <tuple>

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include "Builders.h"
#include "app/MainForm.h"
#include "app/SelectFolderForm.h"
#include "app/ShowOptionUnit.h"
#include "app/WorldMapFormUnit.h"
#include "core/Global.h"
#include "gui/StatusBar3Chat.h"
#include "gui/StatusBar3MainBar.h"
#include "gui/UIWindow2UserInfo.h"
#include "gui/UI_Utils.h"
#include "platform/timing/FrameTimer.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/SampleGameFolder.h"
#include "tests/support/WindowInput.h"
#include "tools/sample-game/SampleGame.h"
#include "tools/xqwrite/ArchiveWriter.h"
#include "tools/xqwrite/ImgWriter.h"
#include "world/TolloCharacter.h"
#include "world/TolloMap.h"

namespace {

using sample_game::FieldMapId;
using sample_game::HollowMapId;
using sample_game::TownMapId;

class WorldMapTest : public ShellTest {
protected:
  // The row of the world-map list that names File.
  int RowOf(const std::string& File) {
    const auto rows = main->WorldMapRows();
    for (std::size_t r = 0; r < rows.size(); ++r)
      if (rows[r].first == File) return static_cast<int>(r);
    return -1;
  }
  TWorldMapSpot* SpotOf(const std::string& MapID) {
    for (TWorldMapSpot* spot : main->WorldMapForm()->Spots())
      if (spot->MapID() == MapID) return spot;
    return nullptr;
  }
  // A left click on the spot, through the world-map window as the window system gives it.
  static void Press(TWorldMapSpot* Spot) {
    ASSERT_NE(Spot, nullptr);
    ASSERT_TRUE(Spot->isVisible());
    window_input::Click(*Spot, {11, 12});
  }
  // Counts the loads the main window asks for.
  void CountLoads() {
    auto& load = main->Hooks().LoadMap;
    load = [this, inner = load](const std::string& ID) {
      ++loads;
      inner(ID);
    };
  }
  struct TPlacement {
    float X, Y;
    TCameraPoint World;
  };
  TPlacement Placement() { return {LocalPlayer->X(), LocalPlayer->Y(), main->World()}; }

  int loads = 0;
};

TEST_F(WorldMapTest, RegionsAndTheirSpots) {
  CopySampleGame(game.Path());
  ASSERT_NO_FATAL_FAILURE(ShowMainForm());
  EXPECT_TRUE(main->WorldMapRows().empty());
  ASSERT_TRUE(main->SelectFolderForm()->OpenFolder(game.Path().string()));
  using Row = std::pair<std::string, std::string>;
  EXPECT_EQ(main->WorldMapRows(),
            (std::vector<Row>{{"WorldMap.img", "WorldMap.img"}, {"WorldMap010.img", "WorldMap010.img"}}));
  EXPECT_TRUE(main->WorldMapGrid()->isColumnHidden(0));

  // The tab shows nothing before a region is chosen, and LOAD MAP waits for the "Map" tab.
  main->PageControl1()->setCurrentIndex(1);
  EXPECT_FALSE(main->WorldMapForm()->isVisible());
  EXPECT_FALSE(main->LoadMapButton()->isEnabled());

  main->ChooseWorldMapRegion(RowOf("WorldMap.img"));
  TWorldMapForm* form = main->WorldMapForm();
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->windowTitle(), "World Map");
  EXPECT_EQ(form->Picture()->pixmap().size(), QSize(520, 400));
  EXPECT_TRUE(form->MissingNote().isEmpty());
  ASSERT_EQ(form->Spots().size(), 2u);
  struct Case {
    const char* MapID;
    QPoint At;
    const char* Hint;
  };
  // Picture 520 x 400 with its origin in the middle; spots at (-90, 30) and (70, -40) from it.
  for (const Case& c : {Case{FieldMapId, {520 - 90 - 260 - 10, 400 + 30 - 200 - 12}, "100000000-Meadow Field"},
                        Case{TownMapId, {520 + 70 - 260 - 10, 400 - 40 - 200 - 12}, "100000100-Brackenmoor Town"}}) {
    SCOPED_TRACE(c.MapID);
    TWorldMapSpot* spot = SpotOf(c.MapID);
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot->pos(), c.At);
    EXPECT_EQ(spot->size(), QSize(23, 25));
    EXPECT_EQ(spot->toolTip().toStdString(), c.Hint);
  }

  // Another region replaces the spots.
  main->ChooseWorldMapRegion(RowOf("WorldMap010.img"));
  ASSERT_EQ(form->Spots().size(), 1u);
  EXPECT_EQ(form->Spots()[0]->MapID(), HollowMapId);
  EXPECT_EQ(form->Picture()->pixmap().size(), QSize(440, 340));

  // The "Map" tab closes the window; the "World Map" tab shows it again where it was.
  const QPoint place = form->pos();
  main->PageControl1()->setCurrentIndex(0);
  EXPECT_FALSE(form->isVisible());
  EXPECT_TRUE(main->LoadMapButton()->isEnabled());
  main->PageControl1()->setCurrentIndex(1);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->pos(), place);
}

TEST_F(WorldMapTest, ASpotLoadsItsMapOnceAndPlacesItAsLoadMapDoes) {
  ASSERT_NO_FATAL_FAILURE(LoadSampleMap(FieldMapId));
  CountLoads();
  main->PageControl1()->setCurrentIndex(1);
  main->ChooseWorldMapRegion(RowOf("WorldMap010.img"));
  ASSERT_NO_FATAL_FAILURE(Press(SpotOf(HollowMapId)));
  ASSERT_TRUE(messages.errors.empty()) << messages.errors.front();
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(main->CurrentMapID(), HollowMapId);
  EXPECT_EQ(main->LoadedMapID(), HollowMapId);
  EXPECT_FALSE(ReloadMap);
  EXPECT_TRUE(main->FrameTimer().Enabled());
  const TPlacement bySpot = Placement();
  // The avatar stands 10 above the map's spawn point, the camera centred on it inside the bounds.
  ASSERT_FALSE(PortalList.empty());
  const auto spawn = main->Hooks().SpawnPoint();
  ASSERT_TRUE(spawn.has_value());
  EXPECT_FLOAT_EQ(bySpot.X, static_cast<float>(spawn->X));
  EXPECT_FLOAT_EQ(bySpot.Y, static_cast<float>(spawn->Y - 10));

  // The next frames run the scene; they do not load the map again.
  main->RunFrame();
  main->RunFrame();
  EXPECT_EQ(loads, 1);
  // The spot of the map shown does nothing.
  ASSERT_NO_FATAL_FAILURE(Press(SpotOf(HollowMapId)));
  EXPECT_EQ(loads, 1);

  // LOAD MAP of the same map places everything the same way.
  main->ChooseMap(FieldMapId);
  main->LoadCurrentMap();
  main->ChooseMap(HollowMapId);
  main->LoadCurrentMap();
  ASSERT_TRUE(messages.errors.empty()) << messages.errors.front();
  const TPlacement byButton = Placement();
  EXPECT_FLOAT_EQ(byButton.X, bySpot.X);
  EXPECT_FLOAT_EQ(byButton.Y, bySpot.Y);
  EXPECT_DOUBLE_EQ(byButton.World.X, bySpot.World.X);
  EXPECT_DOUBLE_EQ(byButton.World.Y, bySpot.World.Y);
}

TEST_F(WorldMapTest, ASpotCanBeTheFirstLoad) {
  CopySampleGame(game.Path());
  ASSERT_NO_FATAL_FAILURE(ShowMainForm());
  ASSERT_TRUE(main->SelectFolderForm()->OpenFolder(game.Path().string()));
  main->ChooseWorldMapRegion(RowOf("WorldMap.img"));
  ASSERT_NO_FATAL_FAILURE(Press(SpotOf(TownMapId)));
  ASSERT_TRUE(messages.errors.empty()) << messages.errors.front();
  EXPECT_TRUE(MapLoaded);
  EXPECT_NE(LocalPlayer, nullptr);
  EXPECT_EQ(main->LoadedMapID(), TownMapId);
  // The first load unlocks the tool strip and locks the folder and the edition.
  EXPECT_TRUE(main->ToolButton("Mob")->isEnabled());
  EXPECT_FALSE(main->OpenKZFolder()->isEnabled());
  main->FrameTimer().SetEnabled(false);
}

// Where the in-game windows stand: for each, its stored place and whether it shows.
using TScreenLayout = std::map<std::string, std::tuple<int, int, bool>>;
TScreenLayout ScreenLayout() {
  TScreenLayout layout;
  std::vector<std::string> names{kMenuBarPath, kQuickSlotPath, kChatWindowName, kChatInputWindowName};
  for (const char* submenu : {"event", "character", "community", "setting", "menu"})
    names.push_back(std::string(kSubmenuPath) + "title/" + submenu);
  for (const std::string& name : names) {
    const auto it = UIFormDict.find(name);
    if (it == UIFormDict.end()) {
      ADD_FAILURE() << "no window " << name;
      continue;
    }
    // The input strip follows the chat window when it is drawn: only whether it shows is its own.
    if (name == kChatInputWindowName)
      layout[name] = {0, 0, it->second->Visible()};
    else
      layout[name] = {it->second->Left(), it->second->Top(), it->second->Visible()};
  }
  if (MainBarWindow) layout["status panel"] = {MainBarWindow->Left(), MainBarWindow->Top(), MainBarWindow->Visible()};
  return layout;
}

TEST_F(WorldMapTest, AFirstLoadFromASpotLaysTheGameScreenOutAsLoadMapDoes) {
  CopySampleGame(game.Path());
  ASSERT_NO_FATAL_FAILURE(ShowMainForm());  // 800 x 600
  ASSERT_TRUE(main->SelectFolderForm()->OpenFolder(game.Path().string()));
  main->ChooseWorldMapRegion(RowOf("WorldMap.img"));
  ASSERT_NO_FATAL_FAILURE(Press(SpotOf(TownMapId)));
  ASSERT_TRUE(messages.errors.empty()) << messages.errors.front();
  ASSERT_EQ(main->LoadedMapID(), TownMapId);
  main->FrameTimer().SetEnabled(false);
  const TScreenLayout bySpot = ScreenLayout();
  // The menu bar inside the 800 x 600 scene, the chat hidden at that width.
  const auto& [menuLeft, menuTop, menuShown] = bySpot.at(kMenuBarPath);
  EXPECT_EQ(menuLeft - 1000, 505);
  EXPECT_EQ(menuTop - 1000, 552);
  EXPECT_FALSE(std::get<2>(bySpot.at(kChatWindowName)));

  // A later spot keeps the layout that stands: here the strip that Enter opened stays open.
  main->Hooks().ChatEnter();
  ASSERT_TRUE(ChatInputShown());
  ASSERT_NO_FATAL_FAILURE(Press(SpotOf(FieldMapId)));
  ASSERT_EQ(main->LoadedMapID(), FieldMapId);
  main->FrameTimer().SetEnabled(false);
  EXPECT_TRUE(ChatInputShown());
  main->Hooks().ChatEnter();

  // LOAD MAP of the same map lays everything out where the spot's first load did.
  main->ChooseMap(TownMapId);
  main->LoadCurrentMap();
  ASSERT_TRUE(messages.errors.empty()) << messages.errors.front();
  EXPECT_EQ(ScreenLayout(), bySpot);
}

constexpr const char* kDamagedMapId = "100000200";

// The sample's Map archive with a damaged map and three more regions: one without a picture whose
// spots name a missing map, a map of the sample, no map at all and the damaged map; one 500 x 400 picture with its origin at its
// top-left corner and a spot on the origin; and one that is no readable .img.
void WriteDamagedRegions(const std::filesystem::path& Folder) {
  using namespace sample_game::detail;
  const Edition edition(0);
  xqwrite::ArchiveWriter writer;
  BuildMap(edition, writer.Root());
  xqwrite::ImgNode bare;
  xqwrite::ImgNode& list = bare.Property("MapList");
  const auto spot = [&list](const std::string& Name, int X, int Y) -> xqwrite::ImgNode& {
    xqwrite::ImgNode& entry = list.Property(Name);
    entry.Vector("spot", X, Y);
    return entry.Property("mapNo");
  };
  spot("0", 0, 0).Int("0", 999999999);
  spot("1", 40, -30).String("0", TownMapId);
  spot("2", -40, 30).String("0", "12345678");
  spot("3", 80, 60).String("0", kDamagedMapId);
  writer.Root().AddFileAt("WorldMap/WorldMap900.img", edition.Img(bare));

  xqwrite::ImgNode corner;
  sample_art::Picture picture;
  picture.image = QImage(500, 400, QImage::Format_ARGB32);
  picture.image.fill(QColor(40, 90, 160));
  picture.origin = QPoint(0, 0);
  AddPicture(edition, corner.Property("BaseImg"), "0", picture);
  corner.Property("MapList").Property("0").Vector("spot", 0, 0).Property("mapNo").Int("0", std::stoi(FieldMapId));
  writer.Root().AddFileAt("WorldMap/WorldMap901.img", edition.Img(corner));
  // A property whose type tag is unknown: the .img cannot be parsed.
  xqwrite::ImgNode asInt, asDouble;
  asInt.Int("x", 1);
  asDouble.Double("x", 1);
  std::vector<std::uint8_t> damaged = xqwrite::BuildImg(asInt);
  const std::vector<std::uint8_t> other = xqwrite::BuildImg(asDouble);
  *std::mismatch(damaged.begin(), damaged.end(), other.begin()).first = 0x7E;
  writer.Root().AddFileAt("WorldMap/WorldMap902.img", damaged);
  writer.Root().AddFileAt("Map/Map1/" + std::string(kDamagedMapId) + ".img", damaged);
  writer.WriteTo((Folder / "Map.xq").string());
}

TEST_F(WorldMapTest, WhatARegionLacksIsShownAndSaid) {
  CopySampleGame(game.Path());
  WriteDamagedRegions(game.Path());
  ASSERT_NO_FATAL_FAILURE(ShowMainForm());
  ASSERT_TRUE(main->SelectFolderForm()->OpenFolder(game.Path().string()));
  main->ChooseMap(FieldMapId);
  main->LoadCurrentMap();
  ASSERT_TRUE(messages.errors.empty()) << messages.errors.front();
  ASSERT_EQ(main->WorldMapRows().size(), 5u);
  TWorldMapForm* form = main->WorldMapForm();

  // Without a picture: an empty 500 x 400 area with the spots placed around its middle.
  main->ChooseWorldMapRegion(RowOf("WorldMap900.img"));
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(form->Picture()->pixmap().isNull());
  ASSERT_EQ(form->Spots().size(), 4u);
  EXPECT_EQ(form->Spots()[0]->pos(), QPoint(500 + 0 - 250 - 10, 400 + 0 - 200 - 12));
  EXPECT_EQ(form->Spots()[1]->MapID(), TownMapId);
  EXPECT_EQ(form->Spots()[2]->MapID(), "");
  const std::string note = form->MissingNote().toStdString();
  EXPECT_NE(note.find("WorldMap900.img has no picture (BaseImg/0)"), std::string::npos) << note;
  EXPECT_NE(note.find("map 999999999 is not in the archives"), std::string::npos) << note;
  EXPECT_NE(note.find("Spot 2 names no map"), std::string::npos) << note;
  EXPECT_NE(note.find("Spot 3: map 100000200 cannot be read"), std::string::npos) << note;
  EXPECT_EQ(form->Spots()[0]->toolTip().toStdString(), "999999999 (missing)");

  // The missing map's spot does nothing: no message, no load; the scene goes on with its map.
  main->FrameTimer().SetEnabled(true);
  CountLoads();
  const float avatarX = LocalPlayer->X(), avatarY = LocalPlayer->Y();
  ASSERT_NO_FATAL_FAILURE(Press(form->Spots()[0]));
  EXPECT_TRUE(messages.errors.empty());
  EXPECT_TRUE(messages.infos.empty());
  EXPECT_EQ(loads, 0);
  EXPECT_EQ(LocalPlayer->X(), avatarX);
  EXPECT_EQ(LocalPlayer->Y(), avatarY);
  EXPECT_EQ(main->CurrentMapID(), FieldMapId);
  EXPECT_EQ(main->LoadedMapID(), FieldMapId);
  EXPECT_TRUE(main->FrameTimer().Enabled());
  EXPECT_TRUE(MapLoaded);
  main->RunFrame();
  // A map that fails to load is reported as LOAD MAP reports it; the scene goes on with its map.
  ASSERT_NO_FATAL_FAILURE(Press(form->Spots()[3]));
  ASSERT_EQ(messages.errors.size(), 1u);
  EXPECT_EQ(messages.errors[0].rfind("Map 100000200 could not be loaded:", 0), 0u) << messages.errors[0];
  EXPECT_EQ(main->CurrentMapID(), FieldMapId);
  EXPECT_EQ(main->LoadedMapID(), FieldMapId);
  EXPECT_FALSE(ReloadMap);
  EXPECT_TRUE(main->FrameTimer().Enabled());
  main->RunFrame();
  messages.errors.clear();
  // The spot without a map does nothing; the map that is there loads.
  ASSERT_NO_FATAL_FAILURE(Press(form->Spots()[2]));
  EXPECT_TRUE(messages.errors.empty());
  ASSERT_NO_FATAL_FAILURE(Press(form->Spots()[1]));
  EXPECT_TRUE(messages.errors.empty());
  EXPECT_EQ(main->LoadedMapID(), TownMapId);
  main->FrameTimer().SetEnabled(false);

  // A spot on the origin of a 500 x 400 picture whose origin is its top-left corner.
  main->ChooseWorldMapRegion(RowOf("WorldMap901.img"));
  EXPECT_TRUE(form->MissingNote().isEmpty()) << form->MissingNote().toStdString();
  ASSERT_EQ(form->Spots().size(), 1u);
  EXPECT_EQ(form->Spots()[0]->pos(), QPoint(490, 388));

  // A region that cannot be read shows an empty area and says so.
  main->ChooseWorldMapRegion(RowOf("WorldMap902.img"));
  EXPECT_TRUE(form->Spots().empty());
  EXPECT_NE(form->MissingNote().toStdString().find("WorldMap902.img cannot be read"), std::string::npos)
      << form->MissingNote().toStdString();
  EXPECT_TRUE(form->isVisible());
}

TEST_F(WorldMapTest, TheDisplayDialogRenamesTheCharacterInfoWindow) {
  ASSERT_NO_FATAL_FAILURE(LoadSampleMap(FieldMapId));
  CreateUserInfoForm();
  ASSERT_TRUE(UILabelDict.contains("UserInfoName"));
  auto* display = main->findChild<TShowOptionForm*>("ShowOptionForm");
  ASSERT_NE(display, nullptr);
  display->Edit1()->setText(QStringLiteral("Rowan"));
  display->Button1()->click();
  EXPECT_EQ(UILabelDict["UserInfoName"]->Text(), "Rowan");
  // Reopening keeps the name.
  CreateUserInfoForm();
  EXPECT_EQ(UILabelDict["UserInfoName"]->Text(), "Rowan");
}

}  // namespace

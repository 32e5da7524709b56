// The shell on top of the map module: start-up of the scene objects, a game folder opened through
// the "Select Folder" dialog, LOAD MAP through the map loader, and frames drawn from the sprite
// engines into the render window.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "app/MainForm.h"
#include "app/RecentFolders.h"
#include "app/RenderWindow.h"
#include "app/SelectFolderForm.h"
#include "core/Global.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Texture.h"
#include "platform/input/Keyboard.h"
#include "platform/timing/Clock.h"
#include "platform/timing/FrameTimer.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/ArchiveKeyScope.h"
#include "tests/support/TempDir.h"
#include "tests/support/WorldFixture.h"
#include "tests/support/SampleGameFolder.h"
#include "tools/xqwrite/ArchiveWriter.h"
#include "tools/xqwrite/ImgWriter.h"
#include "world/MapBack.h"
#include "world/MapPortal.h"
#include "world/TolloMap.h"
#include "tools/sample-game/SampleGame.h"

namespace {

constexpr QRgb kSky = 0xFF00C8FFu;  // the clear colour as the frame reads back (0, 200, 255)

// The share of the frame's pixels that are not the clear colour.
double ShareNotSky(const QImage& Frame) {
  const QImage image = Frame.convertToFormat(QImage::Format_RGB32);
  std::int64_t other = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if ((image.pixel(x, y) | 0xFF000000u) != kSky) ++other;
    }
  }
  return static_cast<double>(other) / (static_cast<double>(image.width()) * image.height());
}

// Runs the event loop (and with it the frame timer) for about Ms milliseconds.
void RunFor(int Ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < Ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// A game folder of one small map: a red background tiled over the whole view, no portal. Map
// 100000001 is listed but its .img holds nothing the loader needs.
void WritePortalFreeGame(const std::filesystem::path& Folder) {
  const auto emptyImg = xqwrite::BuildImg(xqwrite::ImgNode());
  for (const char* name : {"String", "Map", "Mob", "Npc", "Sound", "Character", "Base", "UI", "Reactor", "Effect",
                           "Skill", "Item", "Morph", "Etc"}) {
    const std::string n = name;
    xqwrite::ArchiveWriter w;
    if (n == "String") {
      xqwrite::ImgNode maps;
      maps.Property("plain").Property("100000000").String("mapName", "Red Plain");
      w.Root().AddFile("Map.img", xqwrite::BuildImg(maps));
    } else if (n == "Map") {
      xqwrite::ImgNode map;
      map.Property("info").Int("VRLeft", -1000).Int("VRTop", -600).Int("VRRight", 1000).Int("VRBottom", 400);
      map.Property("back").Property("0").String("bS", "plain").Int("no", 0).Int("type", 3);
      auto& mapDir = w.Root().AddDir("Map");
      auto& map1 = mapDir.AddDir("Map1");
      map1.AddFile("100000000.img", xqwrite::BuildImg(map));
      map1.AddFile("100000001.img", emptyImg);
      xqwrite::ImgNode back;
      worldtest::SolidCanvas(back.Property("back"), "0", 0xFFFF0000u, 64, 64);
      w.Root().AddDir("Back").AddFile("plain.img", xqwrite::BuildImg(back));
    } else {
      w.Root().AddFile("Placeholder.img", emptyImg);
    }
    w.WriteTo((Folder / (n + ".xq")).string());
  }
}

using WorldShellTest = ShellTest;

TEST_F(WorldShellTest, FirstShowMakesTheSceneObjectsAndTheFormTakesThemDown) {
  {
    TMainForm form(services);
    EXPECT_EQ(SpriteEngine, nullptr);
    form.show();
    ASSERT_TRUE(WaitExposed(form));
    EXPECT_EQ(GameDevice, &form.RenderForm()->Device());
    EXPECT_NE(GameCanvas.Handle(), nullptr);
    EXPECT_NE(GameTextRenderer, nullptr);
    EXPECT_EQ(GameKeyboard, &form.Keyboard());
    ASSERT_NE(SpriteEngine, nullptr);
    ASSERT_NE(LayerEngines[0], nullptr);
    ASSERT_NE(LayerEngines[1], nullptr);
    EXPECT_EQ(SpriteEngine->Canvas.Handle(), GameCanvas.Handle());
    EXPECT_EQ(LayerEngines[1]->Canvas.Handle(), GameCanvas.Handle());
    for (const char* name : {"FreeSounds", "DropMobTicks", "aaa"}) EXPECT_TRUE(TimerTicks.count(name)) << name;

    // The display size reaches the three engines and the backgrounds' offset.
    form.ApplyDisplaySize("1280X720");
    for (TSpriteEngine* engine : {SpriteEngine.get(), LayerEngines[0].get(), LayerEngines[1].get()}) {
      EXPECT_EQ(engine->VisibleWidth, 1280);
      EXPECT_EQ(engine->VisibleHeight, 720);
    }
    EXPECT_EQ(DisplayOffsetY, 60);
    // The camera is the main engine's.
    form.SceneHooks().SetWorld({12, -34});
    EXPECT_EQ(SpriteEngine->WorldX, 12.0f);
    EXPECT_EQ(form.World().Y, -34.0);
  }
  EXPECT_EQ(SpriteEngine, nullptr);
  EXPECT_EQ(LayerEngines[0], nullptr);
  EXPECT_EQ(GameKeyboard, nullptr);
  EXPECT_EQ(GameDevice, nullptr);
  EXPECT_EQ(GameCanvas.Handle(), nullptr);
  EXPECT_EQ(StringArchive, nullptr);
}

TEST_F(WorldShellTest, AFailingFrameLeavesNoDrawTargetBehind) {
  {
    TMainForm form(services);
    form.show();
    ASSERT_TRUE(WaitExposed(form));
    form.SceneHooks().DrawMainEngine = [] { throw std::runtime_error("broken sprite"); };
    form.RunFrame();  // direct
    form.ApplyScalePreset(0);
    form.RunFrame();  // through the display-size target
    EXPECT_EQ(messages.errors, (std::vector<std::string>{"broken sprite"}));
  }
  // With the window gone, drawing into a texture goes back to no target instead of the window's.
  auto device = gfx::Device::CreateOffscreen(16, 16);
  ASSERT_NE(device, nullptr);
  const gfx::Texture texture = gfx::CreateTexture(8, 8, gfx::TextureKind::Plain);
  EXPECT_TRUE(gfx::TextureExists(texture));
  gfx::DestroyTexture(texture);
}

TEST_F(WorldShellTest, SampleGameFromTheRecentListLoadsAndShowsAMap) {
  CopySampleGame(game.Path());
  // The list as the build writes it beside the program.
  TRecentFolders listed;
  listed.Add(game.Path().string());
  ASSERT_TRUE(listed.Save(services.FolderListPath));

  ASSERT_NO_FATAL_FAILURE(ShowMainForm());
  TMainForm& form = *main;

  // The dialog offers the folder; its "Load" button opens it into the process-wide archives.
  TSelectFolderForm& dialog = *form.SelectFolderForm();
  dialog.show();
  ASSERT_EQ(dialog.Recent().Folders(), listed.Folders());
  QWidget* cell = dialog.Grid()->cellWidget(0, 1);
  ASSERT_NE(cell, nullptr);
  auto* load = cell->findChild<QPushButton*>();
  ASSERT_NE(load, nullptr);
  load->click();
  ASSERT_TRUE(messages.errors.empty()) << messages.errors.front();
  EXPECT_FALSE(dialog.isVisible());
  ASSERT_NE(MapArchive, nullptr);
  EXPECT_EQ(form.Archives().Get("Map"), MapArchive.get());
  EXPECT_EQ(GameFolder, game.Path().string());
  EXPECT_FALSE(NewArchiveLayout);

  // The map list: every map of the folder, named from the String archive's names.
  const std::vector<std::string> rows = form.MapRows();
  ASSERT_GE(rows.size(), 4u);
  EXPECT_TRUE(MapNames.count(sample_game::FieldMapId));
  const std::string fieldRow = std::string(sample_game::FieldMapId) + "  " + MapNames[sample_game::FieldMapId].MapName;
  EXPECT_NE(std::find(rows.begin(), rows.end(), fieldRow), rows.end());
  form.SearchMapEdit()->setText(QString::fromLatin1(sample_game::TownMapId));
  ASSERT_EQ(form.ShownMapRows().size(), 1u);
  EXPECT_EQ(form.ShownMapRows()[0].substr(0, 9), sample_game::TownMapId);
  form.SearchMapEdit()->setText("");
  EXPECT_EQ(form.ShownMapRows(), rows);

  // A linked map chooses the map it borrows; its minimap comes with it.
  form.ChooseMap(sample_game::LinkedMapId);
  EXPECT_EQ(CurrentMapID, sample_game::FieldMapId);
  EXPECT_TRUE(form.MapHasMiniMap());
  EXPECT_GT(form.MiniMapWidth(), 0);

  // LOAD MAP through the map loader: scene built, avatar spot from the spawn portal, camera held
  // inside the map.
  form.ChooseMap(fieldRow);
  form.LoadCurrentMap();
  ASSERT_TRUE(messages.errors.empty()) << messages.errors.front();
  EXPECT_TRUE(MapLoaded);
  EXPECT_EQ(LoadedMapID, sample_game::FieldMapId);
  EXPECT_FALSE(PortalList.empty());
  EXPECT_GT(SpriteEngine->Count(), 0);
  EXPECT_GT(LayerEngines[0]->Count(), 0);
  const TCameraPoint camera = form.World();
  EXPECT_GE(camera.X, BoundLeft);
  EXPECT_LE(camera.X, std::max<double>(BoundLeft, BoundRight - 800));
  EXPECT_GE(camera.Y, BoundTop);
  EXPECT_TRUE(form.FrameTimer().Enabled());

  // Frames run on idle passes; the window shows the map, not the empty sky.
  RunFor(400);
  ASSERT_TRUE(form.RenderForm()->HasDrawn());
  const QImage frame = form.GrabRenderFrame();
  ASSERT_FALSE(frame.isNull());
  EXPECT_GT(ShareNotSky(frame), 0.5);

  EXPECT_TRUE(messages.errors.empty()) << messages.errors.front();

  // The foothold overlay draws in blue over the map when its flag is on.
  ShowFoothold = true;
  RunFor(100);
  const QImage withLines = form.GrabRenderFrame().convertToFormat(QImage::Format_RGB32);
  ShowFoothold = false;
  int blue = 0;
  for (int y = 0; y < withLines.height(); ++y) {
    for (int x = 0; x < withLines.width(); ++x) blue += (withLines.pixel(x, y) | 0xFF000000u) == 0xFF0000FFu;
  }
  EXPECT_GT(blue, 100);
}

TEST_F(WorldShellTest, PortalFreeMapLoadsAtTheOriginAndPendingLoadsAreServed) {
  WritePortalFreeGame(game.Path());
  ASSERT_NO_FATAL_FAILURE(ShowMainForm());
  TMainForm& form = *main;
  ASSERT_TRUE(form.SelectFolderForm()->OpenFolder(game.Path().string()));
  EXPECT_EQ(form.MapRows(), (std::vector<std::string>{"100000000  Red Plain", "100000001"}));

  form.ChooseMap("100000000  Red Plain");
  EXPECT_FALSE(form.MapHasMiniMap());
  form.LoadCurrentMap();
  ASSERT_TRUE(messages.errors.empty()) << messages.errors.front();
  EXPECT_TRUE(PortalList.empty());
  // No spawn portal: the spot (0, 0), camera centred on it less 100 up, inside the bounds.
  EXPECT_DOUBLE_EQ(form.World().X, -400);
  EXPECT_DOUBLE_EQ(form.World().Y, -400);

  RunFor(300);
  const QImage frame = form.GrabRenderFrame().convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(frame.isNull());
  EXPECT_EQ(frame.pixel(frame.width() / 2, frame.height() / 2) | 0xFF000000u, 0xFFFF0000u);
  EXPECT_EQ(frame.pixel(5, 5) | 0xFF000000u, 0xFFFF0000u);

  // A portal's reload request is served at the next step and withdrawn.
  CurrentMapID = "100000001";
  ReloadMap = true;
  form.FrameLoop().Step();
  EXPECT_FALSE(ReloadMap);
  EXPECT_EQ(LayerEngines[0]->Count(), 0);  // the new map has no background
  // A request for a map that is not there fails once and is withdrawn, not retried every step.
  CurrentMapID = "999999998";
  ReloadMap = true;
  EXPECT_THROW(form.FrameLoop().Step(), std::exception);
  EXPECT_FALSE(ReloadMap);
  EXPECT_NO_THROW(form.FrameLoop().Step());
}

TEST_F(WorldShellTest, BackgroundsStandAsTheCameraPlacesThemHoweverTheMapWasReached) {
  // Frames on a clock moved by hand: the first frame after LOAD MAP draws before any step has run
  // (no time has passed yet), as in the program.
  timing::ManualClock clock;
  services.Clock = &clock;
  ASSERT_NO_FATAL_FAILURE(LoadSampleMap(sample_game::FieldMapId));
  TMainForm& form = *main;
  const auto frames = [&](int Count) {
    for (int i = 0; i < Count; ++i) {
      form.RunFrame();
      clock.Advance(0.02);
    }
  };
  const auto load = [&](const char* ID) {
    form.ChooseMap(ID);
    form.LoadCurrentMap();
    ASSERT_TRUE(messages.errors.empty()) << messages.errors.front();
    form.FrameTimer().SetEnabled(false);
  };
  // Every still background that does not scroll by itself stands where placing it from the
  // camera puts it, whatever the camera did before.
  const auto expectPlacedFromTheCamera = [] {
    const double wx = SpriteEngine->WorldX, wy = SpriteEngine->WorldY;
    int checked = 0;
    for (const auto& engine : LayerEngines) {
      for (std::int32_t i = 0; i < engine->Count(); ++i) {
        const auto* b = dynamic_cast<const TMapBack*>(engine->Items(i));
        if (!b || b->FHasAnim || b->BackType < 0 || b->BackType > 3) continue;
        SCOPED_TRACE(b->InfoPath);
        EXPECT_NEAR(b->X(), wx - b->PosX - (b->RX + 100) / 100.0 * (400 + wx), 0.05);
        EXPECT_NEAR(b->Y(), wy - b->PosY - (b->RY + 100) / 100.0 * (300 + wy + DisplayOffsetY), 0.05);
        ++checked;
      }
    }
    EXPECT_GT(checked, 3);
  };

  frames(120);
  {
    SCOPED_TRACE("first visit");
    expectPlacedFromTheCamera();
  }
  ASSERT_NO_FATAL_FAILURE(load(sample_game::HollowMapId));
  frames(120);
  ASSERT_NO_FATAL_FAILURE(load(sample_game::FieldMapId));
  // A grab of the window draws the new map once more before its first step.
  EXPECT_FALSE(form.GrabRenderFrame().isNull());
  frames(120);
  {
    SCOPED_TRACE("after the round trip");
    expectPlacedFromTheCamera();
  }
}

}  // namespace

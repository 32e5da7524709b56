/*
 * Test fixture for the world code: SetUp makes an offscreen GL device, a text renderer and three
 * sprite engines, publishes them to the game's globals and initialises the modules. Tests describe
 * archives through named writers (AddMap, or a copied sample game), then OpenArchives writes and
 * opens them; Step advances the engines, and DrawScene renders one frame and reads it back.
 * TearDown drops the engines and the module state while the device still exists, and the device
 * last.
 */
#include "tests/support/WorldFixture.h"

#include "tools/sample-game/SampleGame.h"

#include <cstdlib>

#include "core/Global.h"
#include "core/KeyHandler.h"
#include "core/XQIMGFile.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/TextRenderer.h"
#include "platform/gfx/Texture.h"
#include "tests/support/GuiApp.h"
#include "tests/support/SampleGameFolder.h"
#include "tools/sample-game/SampleGame.h"
#include "tools/xqwrite/CanvasEncoder.h"
#include "world/ChatBalloon.h"
#include "world/DamageNumber.h"
#include "world/Footholds.h"
#include "world/LadderRopes.h"
#include "world/MapBack.h"
#include "world/MapPortal.h"
#include "world/Mob2.h"
#include "world/MobDrop.h"
#include "world/MobInfo.h"
#include "world/Android.h"
#include "world/MonsterFamiliar.h"
#include "world/NameTag.h"
#include "world/Npc.h"
#include "world/Pet.h"
#include "world/Skill.h"
#include "world/TamingMob.h"
#include "world/TolloChair.h"
#include "world/TolloCharacter.h"
#include "world/TolloEffect.h"
#include "world/TolloMap.h"
#include "world/WorldReset.h"

namespace worldtest {

std::vector<std::uint8_t> SolidBlock(std::uint32_t Argb, int W, int H) {
  // Every one of the W*H pixels is Argb; 2 is the same format code that SolidCanvas gives the
  // canvas node.
  return xqwrite::EncodeCanvas(2, W, H, std::vector<std::uint32_t>(static_cast<std::size_t>(W) * H, Argb));
}

xqwrite::ImgNode& SolidCanvas(xqwrite::ImgNode& Parent, const std::string& Name, std::uint32_t Argb, int W, int H,
                              TPoint Origin) {
  auto& canvas = Parent.Canvas(Name, W, H, 2, SolidBlock(Argb, W, H));
  canvas.Vector("origin", Origin.X, Origin.Y);
  return canvas;
}

// An 800x600 view range around the origin and one flat foothold from (X1, Y) to (X2, Y), with prev
// and next both 0.
xqwrite::ImgNode FloorMap(int X1, int X2, int Y) {
  xqwrite::ImgNode map;
  map.Property("info").Int("VRLeft", -400).Int("VRTop", -300).Int("VRRight", 400).Int("VRBottom", 300);
  map.Property("foothold")
      .Property("0")
      .Property("1")
      .Property("1")
      .Int("x1", X1)
      .Int("y1", Y)
      .Int("x2", X2)
      .Int("y2", Y)
      .Int("prev", 0)
      .Int("next", 0);
  return map;
}

// The folder is picked by the first character of ID: "100000000" gives Map/Map1/100000000.img.
std::string MapImgPath(const std::string& ID) { return "Map/Map" + ID.substr(0, 1) + "/" + ID + ".img"; }

void WorldFixture::SetUp() {
  // The overwrite flag 0 keeps a driver that is already set in the environment.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // A skip leaves Device null, which TearDown checks.
  if (!GuiApp::Ensure()) GTEST_SKIP() << "another kind of Qt application is running";
  ResetWorldModules();
  Device = gfx::Device::CreateOffscreen(kWidth, kHeight);
  ASSERT_NE(Device, nullptr) << "no OpenGL 3.3 core context";
  // The globals borrow raw pointers; the fixture owns the objects.
  GameDevice = Device.get();
  GameCanvas.Init(*Device);
  Text = std::make_unique<gfx::TextRenderer>(*GameCanvas.Handle());
  Text->SetFont("Arial", 11);
  GameTextRenderer = Text.get();
  DisplaySize = {kWidth, kHeight};

  SpriteEngine = std::make_unique<TSpriteEngine>();
  for (auto& engine : LayerEngines) engine = std::make_unique<TSpriteEngine>();
  SpriteEngine->Canvas = GameCanvas;
  for (auto& engine : LayerEngines) engine->Canvas = GameCanvas;
  // The main engine and both layer engines see the same canvas and screen size.
  for (TSpriteEngine* engine : {SpriteEngine.get(), LayerEngines[0].get(), LayerEngines[1].get()}) {
    engine->VisibleWidth = kWidth;
    engine->VisibleHeight = kHeight;
  }

  InitializeGlobal();
  InitializeTolloMap();
  InitializeTolloCharacter();
}

void WorldFixture::ReleaseMapState() {
  for (auto& [node, texture] : MapTextures) gfx::DestroyTexture(texture);
  MapTextures.clear();
  MapImageEntries.clear();
  for (auto& [node, texture] : ImageTextures) gfx::DestroyTexture(texture);
  ImageTextures.clear();
  ImageEntries.clear();
  FootholdTree.reset();
  LadderRopeList.clear();
  PortalList.clear();
  MapRoot = nullptr;
  MiniMapEntry = nullptr;
}

void WorldFixture::TearDown() {
  if (!Device) return;
  // The avatar and the name box go with the engine, their textures with them; every module then
  // returns to its declared defaults while the device still exists.
  SpriteEngine.reset();
  for (auto& engine : LayerEngines) engine.reset();
  // The sound output that InitializeTolloMap opened closes with the map module.
  FinalizeTolloMap();
  ResetWorldModules();
  // The text renderer was made on the device's canvas, so it goes before the device.
  Text.reset();
  Device.reset();
}

// The first use of a name makes an empty writer, which is later written out as Name.xq.
xqwrite::ArchiveWriter& WorldFixture::Writer(const std::string& Name) { return FWriters[Name]; }

void WorldFixture::AddMap(const std::string& ID, const xqwrite::ImgNode& Root) {
  Writer("Map").Root().AddFileAt(MapImgPath(ID), xqwrite::BuildImg(Root));
}

void WorldFixture::OpenArchives() {
  // Sprites and caches refer to nodes of the archives being replaced. The avatar goes with the
  // sprites, so the next load is a first load again and dresses a new one from the new archives.
  if (SpriteEngine) SpriteEngine->Clear();
  for (auto& engine : LayerEngines)
    if (engine) engine->Clear();
  ReleaseMapState();
  MapLoaded = false;
  EquippedIDs.clear();
  LoadedEquipIDs.clear();
  BgmPlayer.reset();
  ResetArchives();
  // The writers are written after the copy in OpenSampleGame, so a writer with an archive's name
  // replaces that sample archive.
  for (const auto& [name, writer] : FWriters) writer.WriteTo(Dir.File(name + ".xq"));
  OpenArchiveSet(Dir.Path().string());
}

void WorldFixture::OpenSampleGame(bool OlderUI) {
  CopySampleGame(Dir.Path(), OlderUI);
  OpenArchives();
}

void WorldFixture::Step(int Count) {
  for (int i = 0; i < Count; ++i) {
    // Each tick runs Dead then Move(1.0f) on the main engine, then on each layer engine in turn.
    SpriteEngine->Dead();
    SpriteEngine->Move(1.0f);
    for (auto& engine : LayerEngines) {
      engine->Dead();
      engine->Move(1.0f);
    }
  }
}

QImage WorldFixture::DrawScene(const std::function<void()>& Extra, std::uint32_t ClearColour) {
  Device->BeginFrame();
  Device->Clear(ClearColour);
  GameCanvas.Handle()->Begin();
  // The back layer, the sprites, the front layer, then Extra, each painted over the one before;
  // ShowBack and ShowFront leave layers out.
  if (ShowBack) LayerEngines[0]->Draw();
  SpriteEngine->Draw();
  if (ShowFront) LayerEngines[1]->Draw();
  if (Extra) Extra();
  GameCanvas.Handle()->End();
  Device->EndFrame();
  return Device->ReadFrame();
}

}  // namespace worldtest

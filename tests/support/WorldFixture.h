#pragma once
// A scene for world tests: a GUI application, an offscreen device with GameCanvas and the shared
// text renderer on it, the main and the two layer sprite engines, the map and character modules
// started, and an archive set written by the test into a temporary folder. The first LoadMap of a
// test is the loader's first load: it creates the avatar (tag 1) and its name box beside the map's
// life.
//
//   xqwrite::ImgNode map;
//   map.Property("info").String("bgm", "Bgm00/Test");
//   AddMap("100000000", map);
//   OpenArchives();
//   LoadMap("100000000");
//   QImage frame = DrawScene();
#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Global.h"
#include "core/PXT_TypesEx.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/TextRenderer.h"
#include "tests/support/TempDir.h"
#include "tools/xqwrite/ArchiveWriter.h"
#include "tools/xqwrite/ImgWriter.h"

namespace worldtest {

// The live sprites of the main engine of kind T, in engine order.
template <class T>
std::vector<T*> SpritesOf() {
  std::vector<T*> found;
  for (std::int32_t i = 0; i < SpriteEngine->Count(); ++i)
    if (auto* s = dynamic_cast<T*>(SpriteEngine->Items(i)); s && !s->IsDead()) found.push_back(s);
  return found;
}

// The stored pixel block (format 2) of a W x H picture of one colour (0xAARRGGBB).
std::vector<std::uint8_t> SolidBlock(std::uint32_t Argb, int W = 2, int H = 2);
// Adds a W x H canvas of one colour named Name to Parent (format 2), with its "origin"; returns it.
xqwrite::ImgNode& SolidCanvas(xqwrite::ImgNode& Parent, const std::string& Name, std::uint32_t Argb, int W, int H,
                              TPoint Origin = {0, 0});
// A map of one floor: bounds (-400, -300) to (400, 300) and one foothold from (X1, Y) to (X2, Y).
xqwrite::ImgNode FloorMap(int X1, int X2, int Y);
// The .img path of map ID below the Map archive's root: "Map/Map1/100000000.img".
std::string MapImgPath(const std::string& ID);

class WorldFixture : public ::testing::Test {
protected:
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 600;

  void SetUp() override;
  void TearDown() override;

  // The writer of the archive file Name + ".xq" ("Map", "Sound", "Sound2", ...), made on first use.
  xqwrite::ArchiveWriter& Writer(const std::string& Name);
  // Puts map ID's .img into the Map archive writer.
  void AddMap(const std::string& ID, const xqwrite::ImgNode& Root);
  // Writes every archive into the temporary folder and opens the set from there. May be called
  // again after changing writers: the sprites (the avatar too) and the caches that refer to the old
  // archives are emptied first, and the next LoadMap is a first load again.
  void OpenArchives();
  // Writes the sample game folder into the temporary folder and opens it (OlderUI: the UI archive of
  // the older in-game style).
  void OpenSampleGame(bool OlderUI = false);
  // Frame steps as the frame loop runs them: the dead sprites freed, then every engine moved once.
  void Step(int Count = 1);
  // One frame: the back layer (while ShowBack), the main engine, the front layer (while ShowFront),
  // then Extra; read back from the device.
  QImage DrawScene(const std::function<void()>& Extra = {}, std::uint32_t ClearColour = 0xFF000000u);

  std::unique_ptr<gfx::Device> Device;
  std::unique_ptr<gfx::TextRenderer> Text;
  TempDir Dir;

private:
  void ReleaseMapState();

  std::map<std::string, xqwrite::ArchiveWriter> FWriters;
};

}  // namespace worldtest

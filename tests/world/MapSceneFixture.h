#pragma once
// A small map scene for the background, tile and object tests: a Map archive built in memory from
// the test's own .img trees, the map root in MapRoot, the three engines of the scene on an
// offscreen device, and a frame drawn the way the scene draws (back layer, map, front layer).
#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Global.h"
#include "core/XQArchive.h"
#include "core/XQIMGFile.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Texture.h"
#include "tests/support/GuiApp.h"
#include "tests/support/WorldFixture.h"
#include "tools/xqwrite/ArchiveWriter.h"
#include "tools/xqwrite/CanvasEncoder.h"
#include "tools/xqwrite/ImgWriter.h"
#include "world/MapBack.h"
#include "world/TolloMap.h"
#include "world/WorldReset.h"

namespace mapscene {

inline constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kYellow = 0xFFFFFF00,
                               kCyan = 0xFF00FFFF;
inline const QRgb kGrey = qRgb(100, 100, 100);

inline QRgb Rgb(std::uint32_t argb) { return qRgb((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF); }

// A one-colour canvas of w x h under Parent; returns it for its properties.
inline xqwrite::ImgNode& SolidCanvas(xqwrite::ImgNode& Parent, const std::string& Name, int W, int H,
                                     std::uint32_t Argb) {
  return Parent.Canvas(Name, W, H, 2, worldtest::SolidBlock(Argb, W, H));
}

class MapSceneTest : public ::testing::Test {
protected:
  static constexpr int kW = 800, kH = 600;

  void SetUp() override {
    if (!GuiApp::Ensure()) GTEST_SKIP() << "another kind of Qt application is running";
    device_ = gfx::Device::CreateOffscreen(kW, kH);
    ASSERT_NE(device_, nullptr) << "no OpenGL 3.3 core context";
    DisplaySize = {kW, kH};
    ShowTile = ShowObj = true;
    SpriteEngine = std::make_unique<TSpriteEngine>();
    for (auto& e : LayerEngines) e = std::make_unique<TSpriteEngine>();
    for (TSpriteEngine* e : Engines()) {
      e->VisibleWidth = kW;
      e->VisibleHeight = kH;
      e->Canvas.Init(*device_);
    }
  }

  void TearDown() override {
    // The engines and the map textures go while the device exists.
    ResetWorldModules();
    device_.reset();
  }

  std::vector<TSpriteEngine*> Engines() { return {LayerEngines[0].get(), SpriteEngine.get(), LayerEngines[1].get()}; }

  // Stores the map .img and opens the writer's tree as the Map archive (and Extra as Map001 when
  // given); MapRoot becomes the map's root node.
  void Open(xqwrite::ArchiveWriter& Map, const xqwrite::ImgNode& MapImg,
            const xqwrite::ArchiveWriter* Map001 = nullptr) {
    Map.Root().AddFileAt("Map/Map1/100000000.img", xqwrite::BuildImg(MapImg));
    SetArchive(TArchiveKind::Map, std::make_unique<TXQArchive>("Map.xq", Map.Build()));
    if (Map001) SetArchive(TArchiveKind::Map001, std::make_unique<TXQArchive>("Map001.xq", Map001->Build()));
    MapRoot = GetImgEntry("Map.xq/Map/Map1/100000000.img/", false);
    ASSERT_NE(MapRoot, nullptr);
  }

  // One step of every engine, as the frame loop runs it.
  void Step() {
    for (TSpriteEngine* e : Engines()) e->Move(1.0f);
  }

  QImage Frame() {
    device_->BeginFrame();
    device_->Clear(0xFF646464);
    for (TSpriteEngine* e : Engines()) {
      e->Canvas.Handle()->Begin();
      e->Draw();
      e->Canvas.Handle()->End();
    }
    device_->EndFrame();
    return device_->ReadFrame();
  }

  // The engine's sprites of class T in creation order.
  template <class T>
  static std::vector<T*> SpritesOf(TSpriteEngine* Engine) {
    std::vector<T*> out;
    for (std::int32_t i = 0; i < Engine->Count(); ++i)
      if (auto* t = dynamic_cast<T*>(Engine->Items(i))) out.push_back(t);
    return out;
  }

  std::unique_ptr<gfx::Device> device_;
};

}  // namespace mapscene

// One scene step of 10,000 animated sprites (move, then draw through the engine with culling and
// Z order) against submitting the same quads, in the same order, straight to the canvas.
// Both run inside a device frame on an offscreen device; run under xvfb-run. Both sides are timed by
// the CPU time of the whole process, the GL driver's threads included, so that the GL queue, which
// the wall clock would see only in part, counts the same on both.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "bench/ratio.h"
#include "core/PXT_Sprites.h"
#include "core/XQIMGFile.h"

namespace {

constexpr int kSprites = 10000;

struct Quad {
  TTexture texture;
  float x, y;
  bool mirror;
  TColor4 colors;
  std::uint8_t blend;
};

struct Scene {
  std::unique_ptr<gfx::Device> device;
  std::unique_ptr<TXQIMGEntry> entry;
  TTextureDict textures;
  std::unique_ptr<TSpriteEngine> engine;
  std::vector<Quad> quads;  // the engine's draws, in its draw order
};

Scene* TheScene = nullptr;

bool MakeScene(Scene& scene) {
  scene.device = gfx::Device::CreateOffscreen(800, 600);
  if (!scene.device) return false;
  std::vector<std::uint32_t> pixels(16 * 16, 0xFFC08040u);
  const TTexture texture = gfx::CreateTexture(16, 16);
  gfx::UpdateTexture(texture, pixels.data(), 16 * 4);
  scene.entry = std::make_unique<TXQIMGEntry>("0", nullptr);
  scene.textures[scene.entry.get()] = texture;

  scene.engine = std::make_unique<TSpriteEngine>();
  scene.engine->Canvas.Init(*scene.device);
  std::mt19937 random(1234);
  std::uniform_real_distribution<float> x(0, 784), y(0, 584);
  std::uniform_int_distribution<int> z(0, 1000), frames(1, 8);
  for (int i = 0; i < kSprites; ++i) {
    auto* s = NewSprite<TAnimatedSprite>(scene.engine.get());
    s->ImageLib = &scene.textures;
    s->ImageEntry = scene.entry.get();
    s->Width = s->Height = 16;
    s->SetPos(x(random), y(random));
    s->SetZ(z(random));
    s->SetAnim("frames", 0, frames(random), 0.25f, true, (i & 1) != 0, true, pmForward);
  }
  // The same quads the engine draws, in draw-list order.
  for (const TSprite* sprite : scene.engine->DrawList()) {
    const auto* s = static_cast<const TAnimatedSprite*>(sprite);
    scene.quads.push_back({texture, static_cast<float>(std::nearbyint(s->X())),
                           static_cast<float>(std::nearbyint(s->Y())), s->MirrorX, gfx::SameColor4(s->VertexColor()),
                           s->BlendMode});
  }
  return true;
}

void BM_SpriteStep(benchmark::State& state) {
  TSpriteEngine& engine = *TheScene->engine;
  gfx::Device& device = *TheScene->device;
  for (auto _ : state) {
    device.BeginFrame();
    engine.Canvas.Handle()->Begin();
    engine.Dead();
    engine.Move(1.0f);
    engine.Draw();
    engine.Canvas.Handle()->End();
    device.EndFrame();
  }
  if (engine.DrawCount() != kSprites) state.SkipWithError("not every sprite was drawn");
  state.counters["sprites"] = engine.DrawCount();
}
BENCHMARK(BM_SpriteStep)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_CanvasQuads(benchmark::State& state) {
  TGameCanvas& canvas = TheScene->engine->Canvas;
  gfx::Device& device = *TheScene->device;
  const std::vector<Quad>& quads = TheScene->quads;
  for (auto _ : state) {
    device.BeginFrame();
    canvas.Handle()->Begin();
    for (const Quad& q : quads) canvas.DrawColor(q.texture, q.mirror, q.x, q.y, q.colors, q.blend);
    canvas.Handle()->End();
    device.EndFrame();
  }
  state.counters["sprites"] = static_cast<double>(quads.size());
}
BENCHMARK(BM_CanvasQuads)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  Scene scene;
  if (!MakeScene(scene)) {
    std::fprintf(stderr, "no OpenGL 3.3 core context\n");
    std::printf("ratio sprite_step: unavailable\n");
    return 1;
  }
  TheScene = &scene;
  std::printf("Time per step: the Time column of BM_SpriteStep (%d sprites moved and drawn)\n", kSprites);
  const int status = RunBenchmarksWithRatios(
      argc, argv, {{"sprite_step", "BM_SpriteStep/process_time", "BM_CanvasQuads/process_time", true}});
  TheScene = nullptr;
  scene.engine.reset();
  scene.device.reset();
  return status;
}

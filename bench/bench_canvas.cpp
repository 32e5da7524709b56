// Canvas decoding and quad submission, each against a baseline in the same run:
//  - canvas_decode: 300 zlib canvases of mixed pixel formats decoded into textures, against plain
//    zlib inflate of the same blocks (canvas_decode_pixels: the same decoded into 32-bit pixels
//    only, which leaves out the graphics kit's texture uploads);
//  - quad_submit: 20,000 textured quads a frame drawn through TGameCanvas, against the same quads
//    handed to the graphics kit's canvas directly.
// Needs an X server for the offscreen GL device (run under xvfb-run).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <QGuiApplication>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/ratio.h"
#include "core/GameCanvas.h"
#include "core/PNGTolloCanvasEx.h"
#include "core/XQReader.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Texture.h"
#include "tools/xqwrite/CanvasEncoder.h"

namespace {

// Made in main, after the GUI application, and gone before it.
std::unique_ptr<gfx::Device> Device;
gfx::Device* TheDevice() { return Device.get(); }

struct CanvasSet {
  std::vector<std::uint8_t> archive;  // every block, one after the other
  std::unique_ptr<TXQReader> reader;
  std::vector<std::unique_ptr<TPNGTolloCanvas>> canvases;
  std::vector<std::size_t> inflatedSizes;
};

// 300 pictures of 16 to 128 pixels a side in formats 1, 2, 513, 1026 and 2050, drawn as gradients
// with a few shapes, so that they compress as game pictures roughly do.
const CanvasSet& Canvases() {
  static const CanvasSet set = [] {
    CanvasSet s;
    const std::int32_t formats[] = {1, 2, 513, 1026, 2050, 2, 1};
    struct Placed {
      std::int32_t w, h, format;
      std::int64_t offset;
      std::size_t length;
    };
    std::vector<Placed> placed;
    for (int i = 0; i < 300; ++i) {
      const std::int32_t w = 16 + (i * 37) % 113, h = 16 + (i * 53) % 113;
      const std::int32_t format = formats[i % 7];
      std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const bool inside = (x - w / 2) * (x - w / 2) + (y - h / 2) * (y - h / 2) < w * h / 6;
          const std::uint32_t a = inside ? 255u : 0u;
          px[static_cast<std::size_t>(y) * w + x] =
              a << 24 | static_cast<std::uint32_t>(x * 255 / w) << 16 | static_cast<std::uint32_t>(y * 255 / h) << 8 |
              static_cast<std::uint32_t>((i * 29) % 256);
        }
      const auto block = xqwrite::EncodeCanvas(format, w, h, px);
      placed.push_back({w, h, format, static_cast<std::int64_t>(s.archive.size()), block.size()});
      s.inflatedSizes.push_back(xqwrite::RawPixels(format, w, h, px).size());
      s.archive.insert(s.archive.end(), block.begin(), block.end());
    }
    s.reader = std::make_unique<TXQReader>("bench", s.archive);
    for (const Placed& p : placed)
      s.canvases.push_back(std::make_unique<TPNGTolloCanvas>(p.w, p.h, static_cast<std::int32_t>(p.length), p.offset,
                                                             p.format, s.reader.get()));
    return s;
  }();
  return set;
}

void BM_CanvasDecode(benchmark::State& state) {
  const CanvasSet& set = Canvases();
  if (!TheDevice()) {
    state.SkipWithError("no OpenGL device");
    return;
  }
  TheDevice()->MakeCurrent();
  for (auto _ : state) {
    for (const auto& canvas : set.canvases) {
      const gfx::Texture t = canvas->Dump(ceNone, 0);
      benchmark::DoNotOptimize(t);
      gfx::DestroyTexture(t);
    }
  }
}
BENCHMARK(BM_CanvasDecode)->Unit(benchmark::kMillisecond);

// The same canvases decoded into 32-bit pixels (as PNG images), without the graphics kit.
void BM_CanvasDecodePixels(benchmark::State& state) {
  const CanvasSet& set = Canvases();
  for (auto _ : state) {
    for (const auto& canvas : set.canvases) benchmark::DoNotOptimize(canvas->DumpPNG());
  }
}
BENCHMARK(BM_CanvasDecodePixels)->Unit(benchmark::kMillisecond);

void BM_ZlibInflate(benchmark::State& state) {
  const CanvasSet& set = Canvases();
  std::vector<std::uint8_t> out(256 * 1024);
  for (auto _ : state) {
    for (std::size_t i = 0; i < set.canvases.size(); ++i) {
      const TPNGTolloCanvas& c = *set.canvases[i];
      // The block is read from the reader as the decoder does.
      set.reader->Seek(c.Offset());
      std::vector<std::uint8_t> block(static_cast<std::size_t>(c.DataLength()));
      set.reader->ReadBytes(block.data(), c.DataLength());
      uLongf size = set.inflatedSizes[i];
      if (uncompress(out.data(), &size, block.data(), block.size()) != Z_OK) state.SkipWithError("inflate failed");
      benchmark::DoNotOptimize(out.data());
    }
  }
}
BENCHMARK(BM_ZlibInflate)->Unit(benchmark::kMillisecond);

constexpr int kQuads = 20000;

struct QuadScene {
  gfx::Texture texture;
  std::vector<gfx::PointF> places;
};

const QuadScene& Scene() {
  static const QuadScene scene = [] {
    QuadScene s;
    s.texture = gfx::CreateTexture(32, 32);
    gfx::ClearTexture(s.texture, 0xFF3080FFu);
    for (int i = 0; i < kQuads; ++i)
      s.places.push_back({static_cast<float>((i * 37) % 1000), static_cast<float>((i * 91) % 740)});
    return s;
  }();
  return scene;
}

template <typename Submit>
void DrawFrames(benchmark::State& state, gfx::Canvas& canvas, Submit submit) {
  for (auto _ : state) {
    TheDevice()->BeginFrame();
    TheDevice()->Clear(0xFF000000u);
    canvas.Begin();
    submit();
    canvas.End();
    TheDevice()->EndFrame();
  }
}

void BM_QuadsThroughGameCanvas(benchmark::State& state) {
  if (!TheDevice()) {
    state.SkipWithError("no OpenGL device");
    return;
  }
  static TGameCanvas game;
  if (!game.Handle()) game.Init(*TheDevice());
  const QuadScene& scene = Scene();
  DrawFrames(state, *game.Handle(), [&] {
    for (const gfx::PointF& p : scene.places) game.Draw(scene.texture, p.x, p.y, gfx::kBlendNormal);
  });
}
BENCHMARK(BM_QuadsThroughGameCanvas)->Unit(benchmark::kMillisecond);

void BM_QuadsThroughKitCanvas(benchmark::State& state) {
  if (!TheDevice()) {
    state.SkipWithError("no OpenGL device");
    return;
  }
  static gfx::Canvas* canvas = &TheDevice()->CreateCanvas();
  const QuadScene& scene = Scene();
  const gfx::Quad whole = gfx::Canvas::WholeTexture(false);
  DrawFrames(state, *canvas, [&] {
    for (const gfx::PointF& p : scene.places)
      canvas->DrawTexturedQuad(scene.texture, gfx::RectQuad(p.x, p.y, 32, 32), whole, gfx::kWhite4,
                               gfx::kBlendNormal);
  });
}
BENCHMARK(BM_QuadsThroughKitCanvas)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  Device = gfx::Device::CreateOffscreen(1024, 768);
  const int status = RunBenchmarksWithRatios(argc, argv,
                                             {{"canvas_decode_pixels", "BM_CanvasDecodePixels", "BM_ZlibInflate"},
                                              {"canvas_decode", "BM_CanvasDecode", "BM_ZlibInflate"},
                                              {"quad_submit", "BM_QuadsThroughGameCanvas", "BM_QuadsThroughKitCanvas"}});
  Device.reset();
  return status;
}

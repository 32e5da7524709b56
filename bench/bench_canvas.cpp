// Canvas decoding and quad submission, each against a baseline in the same run:
//  - canvas_decode: 300 zlib canvases of mixed pixel formats decoded into the 32-bit pixels a
//    texture is made from, against plain zlib inflate of the same blocks;
//  - quad_submit: 20,000 textured 2 x 2 quads a frame drawn through TGameCanvas (queued and flushed by the
//    graphics kit's batching canvas), against the same quads drawn from one vertex buffer filled
//    once, with one draw call. Each frame is waited for with glFinish on both sides.
// Needs an X server for the offscreen GL device (run under xvfb-run).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <zlib.h>

#include <QGuiApplication>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <cstddef>
#include <memory>
#include <vector>

#include "bench/ratio.h"
#include "core/GameCanvas.h"
#include "core/PNGTolloCanvasEx.h"
#include "core/XQReader.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/GlInternal.h"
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
          px[static_cast<std::size_t>(y) * w + x] = a << 24 | static_cast<std::uint32_t>(x * 255 / w) << 16 |
                                                    static_cast<std::uint32_t>(y * 255 / h) << 8 |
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

// The canvases decoded into the 32-bit pixels a texture is made from (the decoder's whole path up
// to the upload, which belongs to the GL driver).
void BM_CanvasDecode(benchmark::State& state) {
  const CanvasSet& set = Canvases();
  for (auto _ : state) {
    for (const auto& canvas : set.canvases) {
      const QImage pixels = canvas->DumpPixels(ceNone, 0);
      if (pixels.isNull()) state.SkipWithError("decoding failed");
      benchmark::DoNotOptimize(pixels.constBits());
    }
  }
}
BENCHMARK(BM_CanvasDecode)->Unit(benchmark::kMillisecond);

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
// Small quads, so that the time is the submission's and not the rasteriser's fill.
constexpr int kQuadSide = 2;

struct QuadScene {
  gfx::Texture texture;
  std::vector<gfx::PointF> places;
};

const QuadScene& Scene() {
  static const QuadScene scene = [] {
    QuadScene s;
    s.texture = gfx::CreateTexture(kQuadSide, kQuadSide);
    gfx::ClearTexture(s.texture, 0xFF3080FFu);
    for (int i = 0; i < kQuads; ++i)
      s.places.push_back({static_cast<float>((i * 37) % 1000), static_cast<float>((i * 91) % 740)});
    return s;
  }();
  return scene;
}

// Frames cleared, drawn, shown, and each waited for until the GPU has finished it. One frame first
// is left out of the time: it builds the driver's shaders for the state drawn with.
template <typename DrawFn>
void DrawFrames(benchmark::State& state, DrawFn draw) {
  QOpenGLExtraFunctions* gl = TheDevice()->Context()->extraFunctions();
  auto frame = [&] {
    TheDevice()->BeginFrame();
    TheDevice()->Clear(0xFF000000u);
    draw();
    TheDevice()->EndFrame();
    gl->glFinish();
  };
  frame();
  for (auto _ : state) frame();
}

// The quads as TGameCanvas::Draw calls, queued and flushed by the kit's batching canvas.
void BM_QuadsThroughGameCanvas(benchmark::State& state) {
  if (!TheDevice()) {
    state.SkipWithError("no OpenGL device");
    return;
  }
  static TGameCanvas game;
  if (!game.Handle()) game.Init(*TheDevice());
  const QuadScene& scene = Scene();
  DrawFrames(state, [&] {
    game.Handle()->Begin();
    for (const gfx::PointF& p : scene.places) game.Draw(scene.texture, p.x, p.y, gfx::kBlendNormal);
    game.Handle()->End();
  });
}
BENCHMARK(BM_QuadsThroughGameCanvas)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The same quads (the same vertices) from one vertex buffer filled once, drawn with one call under
// the kit's shader, texture and blending.
void BM_QuadsFromOneVertexBuffer(benchmark::State& state) {
  if (!TheDevice()) {
    state.SkipWithError("no OpenGL device");
    return;
  }
  TheDevice()->MakeCurrent();
  QOpenGLExtraFunctions* gl = TheDevice()->Context()->extraFunctions();
  const gfx::internal::DrawResources* res = gfx::internal::DrawResourcesOf(*TheDevice());
  const QuadScene& scene = Scene();
  const gfx::internal::TextureRecord* texture = gfx::internal::FindTexture(scene.texture);
  if (!res || !texture) {
    state.SkipWithError("no shader or texture");
    return;
  }
  std::vector<gfx::Canvas::Vertex> vertices;
  vertices.reserve(static_cast<std::size_t>(kQuads) * 6);
  const gfx::Quad uv = gfx::Canvas::WholeTexture(false);
  for (const gfx::PointF& p : scene.places) {
    const gfx::Quad q = gfx::RectQuad(p.x, p.y, kQuadSide, kQuadSide);
    for (int i : {0, 1, 2, 0, 2, 3}) vertices.push_back({q[i].x, q[i].y, uv[i].x, uv[i].y, 0xFFFFFFFFu});
  }
  GLuint vao = 0, vbo = 0;
  gl->glGenVertexArrays(1, &vao);
  gl->glGenBuffers(1, &vbo);
  gl->glBindVertexArray(vao);
  gl->glBindBuffer(GL_ARRAY_BUFFER, vbo);
  gl->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(gfx::Canvas::Vertex)),
                   vertices.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(gfx::Canvas::Vertex));
  gl->glEnableVertexAttribArray(0);
  gl->glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(gfx::Canvas::Vertex, x)));
  gl->glEnableVertexAttribArray(1);
  gl->glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(gfx::Canvas::Vertex, u)));
  gl->glEnableVertexAttribArray(2);
  gl->glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                            reinterpret_cast<const void*>(offsetof(gfx::Canvas::Vertex, color)));
  gl->glBindVertexArray(0);

  DrawFrames(state, [&] {
    // The state the kit's canvas sets for a batch of normal blending into the frame.
    const gfx::internal::Target* target = gfx::internal::TopTarget();
    gl->glDisable(GL_DEPTH_TEST);
    gl->glDisable(GL_CULL_FACE);
    gl->glDisable(GL_STENCIL_TEST);
    gl->glDisable(GL_SCISSOR_TEST);
    gl->glEnable(GL_BLEND);
    gl->glBlendEquation(GL_FUNC_ADD);
    gl->glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl->glUseProgram(res->tinted.program);
    const float scaleY = 2.0f / static_cast<float>(target->height);
    gl->glUniform2f(res->tinted.uScale, 2.0f / static_cast<float>(target->width), target->bottomUp ? -scaleY : scaleY);
    gl->glUniform2f(res->tinted.uOffset, -1.0f, target->bottomUp ? 1.0f : -1.0f);
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, texture->name);
    gl->glBindVertexArray(vao);
    gl->glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    gl->glBindVertexArray(0);
  });
  gl->glDeleteBuffers(1, &vbo);
  gl->glDeleteVertexArrays(1, &vao);
}
BENCHMARK(BM_QuadsFromOneVertexBuffer)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  // The software GL driver takes each frame's scene memory from malloc and frees it when the next
  // frame is cleared. With glibc's default trim threshold that memory goes back to the system and is
  // faulted in again during the next frame's draws, or not, depending on where other allocations
  // happen to lie in the heap rather than on the draws measured. A fixed high threshold keeps it.
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  QGuiApplication app(argc, argv);
  Device = gfx::Device::CreateOffscreen(1024, 768);
  const int status = RunBenchmarksWithRatios(argc, argv,
                                             {{"canvas_decode", "BM_CanvasDecode", "BM_ZlibInflate"},
                                              {"quad_submit", "BM_QuadsThroughGameCanvas/min_time:2.000/real_time",
                                               "BM_QuadsFromOneVertexBuffer/min_time:2.000/real_time"}});
  Device.reset();
  return status;
}

// Map loading against decoding the same pictures alone, and how loading grows with the map:
//  - map_load: LoadMap of a generated map with 2,000 objects (400 distinct pictures), 1,000 tiles
//    (100 pictures), 30 backgrounds, 500 footholds, 20 ladders and 10 visible portals, replacing the
//    previous copy of itself (the dead sprites freed as the next frame step would), against
//    decoding every picture that the load puts into the map texture cache into a texture and
//    destroying it again.
//  - the same map at 4 and 16 times the tiles, objects and footholds (the same pictures, so that
//    decoding stays the same), loaded first into a scene without a map ("first load") and again over
//    a loaded copy of itself ("repeat load", as map_load). map_reload: repeat load at 16x / first
//    load at 16x. map_scaling: (first load at 16x - at 4x) / (4 x (first load at 4x - at 1x)), which
//    is 1 when the part of a load that grows with the map grows linearly.
// Before the benchmarks run, the map is loaded 100 times and the resident size is printed after the
// first and the last load (free heap pages returned first). Needs an X server for the offscreen GL
// device (run under xvfb-run). Repetitions (--benchmark_repetitions) keep each benchmark's best time.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <malloc.h>
#include <unistd.h>
#include <vector>

#include "bench/ratio.h"
#include "core/Global.h"
#include "core/XQIMGFile.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Texture.h"
#include "tools/xqwrite/ArchiveWriter.h"
#include "tools/xqwrite/CanvasEncoder.h"
#include "tools/xqwrite/ImgWriter.h"
#include "world/Footholds.h"
#include "world/LadderRopes.h"
#include "world/MapPortal.h"
#include "world/TolloMap.h"

namespace {

const std::string kMapID = "100000000";
// The map at 1, 4 and 16 times the tiles, objects and footholds.
const int kScales[] = {1, 4, 16};
std::string MapID(int Scale) { return Scale == 1 ? kMapID : std::to_string(100000000 + Scale); }

std::unique_ptr<gfx::Device> Device;
std::vector<const TPNGTolloCanvas*> MapCanvases;  // every picture the load decodes

// A picture of W x H drawn as a gradient with a round opaque middle, so that it compresses roughly as
// game pictures do; Seed varies the colours.
xqwrite::ImgNode& Picture(xqwrite::ImgNode& Parent, const std::string& Name, int W, int H, int Seed) {
  std::vector<std::uint32_t> px(static_cast<std::size_t>(W) * H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const bool inside = (x - W / 2) * (x - W / 2) + (y - H / 2) * (y - H / 2) < W * H / 5;
      px[static_cast<std::size_t>(y) * W + x] =
          (inside ? 0xFFu : 0x00u) << 24 | static_cast<std::uint32_t>(x * 255 / W) << 16 |
          static_cast<std::uint32_t>(y * 255 / H) << 8 | static_cast<std::uint32_t>((Seed * 37) % 256);
    }
  auto& canvas = Parent.Canvas(Name, W, H, 2, xqwrite::EncodeCanvas(2, W, H, px));
  canvas.Vector("origin", W / 2, H);
  return canvas;
}

// The child Name of Node, added as a property list when missing.
xqwrite::ImgNode& Sub(xqwrite::ImgNode& Node, const std::string& Name) {
  for (const auto& child : Node.Children())
    if (child->name == Name) return *child;
  return Node.Property(Name);
}

std::vector<std::uint8_t> Wav(double Seconds) {
  const auto frames = static_cast<std::uint32_t>(Seconds * 44100);
  std::vector<std::uint8_t> out;
  auto put = [&out](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  for (char c : std::string("RIFF")) out.push_back(static_cast<std::uint8_t>(c));
  put(36 + frames * 2, 4);
  for (char c : std::string("WAVEfmt ")) out.push_back(static_cast<std::uint8_t>(c));
  put(16, 4), put(1, 2), put(1, 2), put(44100, 4), put(88200, 4), put(2, 2), put(16, 2);
  for (char c : std::string("data")) out.push_back(static_cast<std::uint8_t>(c));
  put(frames * 2, 4);
  out.resize(out.size() + frames * 2, 0);
  return out;
}

// The map's .img at Scale times the tiles, objects and footholds of the 1x map.
xqwrite::ImgNode MapImg(int Scale, const char* const (&kinds)[5]) {
  xqwrite::ImgNode m;
  m.Property("info")
      .String("bgm", "Bgm00/Bench")
      .Int("VRLeft", -2000)
      .Int("VRTop", -1000)
      .Int("VRRight", 6000)
      .Int("VRBottom", 900);
  m.Property("miniMap").Int("width", 8000).Int("height", 2000).Int("centerX", 2000).Int("centerY", 1000);
  for (int L = 0; L < 8; ++L) {
    auto& layer = m.Property(std::to_string(L));
    layer.Property("info").String("tS", "bench");
    auto& tiles = layer.Property("tile");
    for (int i = 0; i < 125 * Scale; ++i) {
      const int n = L * 125 * Scale + i;
      tiles.Property(std::to_string(i))
          .Int("x", -2000 + (n * 90) % 8000)
          .Int("y", (n / 88) * 60 - 200)
          .String("u", kinds[n % 5])
          .Int("no", (n / 5) % 20);
    }
    auto& objs = layer.Property("obj");
    for (int i = 0; i < 250 * Scale; ++i) {
      const int n = L * 250 * Scale + i;
      objs.Property(std::to_string(i))
          .String("oS", "bench")
          .String("l0", "house")
          .String("l1", "h" + std::to_string(n % 20))
          .String("l2", std::to_string((n / 20) % 10))
          .Int("x", -2000 + (n * 53) % 8000)
          .Int("y", -500 + (n * 31) % 1400)
          .Int("z", n % 50)
          .Int("f", n % 2);
    }
  }
  auto& backs = m.Property("back");
  for (int i = 0; i < 30; ++i)
    backs.Property(std::to_string(i))
        .String("bS", "bench")
        .Int("no", i)
        .Int("x", i * 100)
        .Int("y", -i * 20)
        .Int("rx", -(i % 5) * 20)
        .Int("ry", -(i % 3) * 30)
        .Int("type", i % 8)
        .Int("front", i % 10 == 9 ? 1 : 0)
        .Int("ani", 0);
  auto& footholds = m.Property("foothold").Property("0");
  for (int i = 0; i < 500 * Scale; ++i)
    Sub(footholds, std::to_string(i / 50))
        .Property(std::to_string(i + 1))
        .Int("x1", -2000 + (i % 50) * 160)
        .Int("y1", 800 - (i / 50) * 150)
        .Int("x2", -1840 + (i % 50) * 160)
        .Int("y2", 800 - (i / 50) * 150)
        .Int("prev", i % 50 == 0 ? 0 : i)
        .Int("next", i % 50 == 49 ? 0 : i + 2);
  auto& ladders = m.Property("ladderRope");
  for (int i = 0; i < 20; ++i)
    ladders.Property(std::to_string(i)).Int("x", i * 300).Int("y1", 0).Int("y2", 300).Int("l", i % 2).Int("uf", 1);
  auto& portals = m.Property("portal");
  for (int i = 0; i < 12; ++i)
    portals.Property(std::to_string(i))
        .String("pn", i == 0 ? "sp" : "p" + std::to_string(i))
        .Int("pt", i < 2 ? 0 : 2)
        .Int("x", i * 500)
        .Int("y", 700)
        .String("tm", "999999999")
        .String("tn", "");
  return m;
}

// Writes Map.xq and Sound.xq of the generated maps into Folder.
void WriteGame(const std::filesystem::path& Folder) {
  xqwrite::ArchiveWriter map;
  xqwrite::ImgNode obj;
  auto& house = obj.Property("house");
  for (int a = 0; a < 20; ++a)
    for (int b = 0; b < 10; ++b) {
      auto& node = Sub(Sub(house, "h" + std::to_string(a)), std::to_string(b));
      for (int f = 0; f < 2; ++f)
        Picture(node, std::to_string(f), 32 + (a * 7 + b * 3) % 64, 32 + (a * 5 + b * 11) % 64, a * 10 + b + f)
            .Int("delay", 150);
    }
  map.Root().AddFileAt("Obj/bench.img", xqwrite::BuildImg(obj));

  xqwrite::ImgNode tile;
  const char* kinds[] = {"bsc", "enH0", "enH1", "edU", "edD"};
  for (int u = 0; u < 5; ++u)
    for (int no = 0; no < 20; ++no)
      Picture(Sub(tile, kinds[u]), std::to_string(no), 90, 60, u * 20 + no).Int("z", no % 5);
  map.Root().AddFileAt("Tile/bench.img", xqwrite::BuildImg(tile));

  xqwrite::ImgNode back;
  auto& backPictures = back.Property("back");
  for (int i = 0; i < 30; ++i) Picture(backPictures, std::to_string(i), 128 + (i % 4) * 64, 128 + (i % 3) * 64, i);
  map.Root().AddFileAt("Back/bench.img", xqwrite::BuildImg(back));

  xqwrite::ImgNode helper;
  auto& pv = helper.Property("portal").Property("game").Property("pv");
  for (int f = 0; f < 4; ++f) Picture(pv, std::to_string(f), 60, 120, f).Int("delay", 100);
  map.Root().AddFileAt("MapHelper.img", xqwrite::BuildImg(helper));

  for (const int scale : kScales)
    map.Root().AddFileAt("Map/Map1/" + MapID(scale) + ".img", xqwrite::BuildImg(MapImg(scale, kinds)));
  map.WriteTo((Folder / "Map.xq").string());

  xqwrite::ArchiveWriter sound;
  xqwrite::ImgNode bgm;
  bgm.Sound("Bench", Wav(0.2));
  sound.Root().AddFile("Bgm00.img", xqwrite::BuildImg(bgm));
  sound.WriteTo((Folder / "Sound.xq").string());
}

// One replacement of the map as the program does it: the load, then the next step's freeing of the
// previous map's sprites.
void LoadOnce(const std::string& ID = kMapID) {
  LoadMap(ID);
  SpriteEngine->Dead();
}

// Takes the map's sprites out of the scene, as the next load would, so that a load finds no map.
void EmptyScene() {
  for (std::int32_t i = 0; i < SpriteEngine->Count(); ++i)
    if (SpriteEngine->Items(i)->Tag != 1) SpriteEngine->Items(i)->Dead();
  SpriteEngine->Dead();
  for (auto& engine : LayerEngines) engine->Clear();
}

// The resident size once the allocator has handed its free pages back, so that the figure shows what
// is held rather than what the heap keeps for reuse.
long ResidentKiB() {
  malloc_trim(0);
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void BM_MapLoad(benchmark::State& state) {
  for (auto _ : state) LoadOnce();
  state.counters["sprites"] = SpriteEngine->Count();
}
BENCHMARK(BM_MapLoad)->Unit(benchmark::kMillisecond);

// A load of the map at a scale into a scene without a map (emptied outside the timing).
void BM_FirstLoad(benchmark::State& state) {
  const std::string id = MapID(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    EmptyScene();
    const auto begin = std::chrono::steady_clock::now();
    LoadOnce(id);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
  }
  state.counters["sprites"] = SpriteEngine->Count();
}
BENCHMARK(BM_FirstLoad)->Arg(1)->Arg(4)->Arg(16)->UseManualTime()->Unit(benchmark::kMillisecond);

// A load of the map at a scale over a loaded copy of itself, with the freeing of the old sprites.
void BM_RepeatLoad(benchmark::State& state) {
  const std::string id = MapID(static_cast<int>(state.range(0)));
  LoadOnce(id);
  for (auto _ : state) LoadOnce(id);
  state.counters["sprites"] = SpriteEngine->Count();
}
BENCHMARK(BM_RepeatLoad)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_DecodeMapCanvases(benchmark::State& state) {
  for (auto _ : state)
    for (const TPNGTolloCanvas* canvas : MapCanvases) {
      const gfx::Texture t = canvas->Dump(ceNone, 0);
      benchmark::DoNotOptimize(t);
      gfx::DestroyTexture(t);
    }
  state.counters["canvases"] = static_cast<double>(MapCanvases.size());
}
BENCHMARK(BM_DecodeMapCanvases)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  QGuiApplication app(argc, argv);
  Device = gfx::Device::CreateOffscreen(1024, 768);
  if (!Device) {
    std::fprintf(stderr, "no OpenGL 3.3 core device\n");
    return 1;
  }
  GameDevice = Device.get();
  GameCanvas.Init(*Device);
  DisplaySize = {1024, 768};
  SpriteEngine = std::make_unique<TSpriteEngine>();
  SpriteEngine->Canvas = GameCanvas;
  for (auto& engine : LayerEngines) {
    engine = std::make_unique<TSpriteEngine>();
    engine->Canvas = GameCanvas;
  }
  InitializeGlobal();
  InitializeTolloMap();

  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("bench_map_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  WriteGame(folder);
  OpenArchiveSet(folder.string());

  int status = 0;
  try {
    LoadOnce();
    for (const auto& [node, texture] : MapTextures)
      if (texture && node->Canvas()) MapCanvases.push_back(node->Canvas());
    std::printf("map: %d sprites in the main engine, %d + %d backgrounds, %zu pictures decoded\n",
                SpriteEngine->Count(), LayerEngines[0]->Count(), LayerEngines[1]->Count(), MapCanvases.size());
    std::printf("resident after load 1: %ld KiB\n", ResidentKiB());
    for (int i = 2; i <= 100; ++i) LoadOnce();
    std::printf("resident after load 100: %ld KiB\n", ResidentKiB());
    // Every scale parsed once, so that no timed load parses its .img.
    for (const int scale : kScales) LoadOnce(MapID(scale));
    LoadOnce(kMapID);
    std::fflush(stdout);
    status = RunBenchmarksWithRatios(
        argc, argv,
        {{"map_load", "BM_MapLoad", "BM_DecodeMapCanvases"},
         {"map_reload", "BM_RepeatLoad/16", "BM_FirstLoad/16/manual_time"}},
        {{"map_scaling",
          {"BM_FirstLoad/1/manual_time", "BM_FirstLoad/4/manual_time", "BM_FirstLoad/16/manual_time"},
          [](const std::vector<double>& t) { return (t[2] - t[1]) / (4 * (t[1] - t[0])); }}});
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_map: %s\n", e.what());
    status = 1;
  }

  SpriteEngine.reset();
  for (auto& engine : LayerEngines) engine.reset();
  for (auto& [node, texture] : MapTextures) gfx::DestroyTexture(texture);
  MapTextures.clear();
  MapImageEntries.clear();
  FootholdTree.reset();
  LadderRopeList.clear();
  PortalList.clear();
  MapRoot = nullptr;
  FinalizeTolloMap();
  FinalizeGlobal();
  ResetArchives();
  GameCanvas = TGameCanvas{};
  GameDevice = nullptr;
  Device.reset();
  std::filesystem::remove_all(folder);
  return status;
}

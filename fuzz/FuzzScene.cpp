#include "fuzz/FuzzScene.h"

#include <sanitizer/allocator_interface.h>

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

#include "Builders.h"
#include "core/KeyHandler.h"
#include "core/XqUtils.h"
#include "platform/Error.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/TextRenderer.h"
#include "platform/gfx/Texture.h"
#include "world/Android.h"
#include "world/ChatBalloon.h"
#include "world/DamageNumber.h"
#include "world/Footholds.h"
#include "world/LadderRopes.h"
#include "world/MapBack.h"
#include "world/MapPortal.h"
#include "world/Mob2.h"
#include "world/MobDrop.h"
#include "world/MobInfo.h"
#include "world/MonsterFamiliar.h"
#include "world/NameTag.h"
#include "world/Npc.h"
#include "world/Pet.h"
#include "world/Skill.h"
#include "world/TamingMob.h"
#include "world/TolloChair.h"
#include "world/TolloCharacter.h"
#include "world/TolloCharacterEx.h"
#include "world/TolloEffect.h"
#include "world/TolloMap.h"
#include "world/WorldReset.h"

namespace fuzzscene {

namespace {

namespace sg = sample_game::detail;
using Builder = void (*)(const sg::Edition&, xqwrite::WriterDir&);

// The sample's archives but Sound: the music a map names is decoded whole when it starts, which
// would cost most of each input's time and reads nothing of the input.
const std::vector<std::pair<TArchiveKind, Builder>>& Builders() {
  static const std::vector<std::pair<TArchiveKind, Builder>> builders = {
      {TArchiveKind::String, sg::BuildString},
      {TArchiveKind::Map, sg::BuildMap},
      {TArchiveKind::Mob, sg::BuildMob},
      {TArchiveKind::Npc, sg::BuildNpc},
      {TArchiveKind::Character, sg::BuildCharacter},
      {TArchiveKind::Base, sg::BuildBase},
      {TArchiveKind::UI, sg::BuildUI},
      {TArchiveKind::Reactor, sg::BuildReactor},
      {TArchiveKind::Effect, sg::BuildEffect},
      {TArchiveKind::Skill, sg::BuildSkill},
      {TArchiveKind::Item, sg::BuildItem},
      {TArchiveKind::Morph, sg::BuildMorph},
      {TArchiveKind::Etc, sg::BuildEtc},
  };
  return builders;
}

QGuiApplication& App() {
  static int argc = 1;
  static char name[] = "brackenmoor-fuzz";
  static char* argv[] = {name, nullptr};
  // Without a display the scene runs on Qt's offscreen platform (and without a device).
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // The software GL driver draws on the calling thread, whatever the caller's environment says:
  // workers of its own come and go with its contexts under the leak checker, which stops the world
  // after inputs and whose tracer such threads can bring down, and they free the driver's memory
  // at times of their own, so that the same input would not leave the same heap behind.
  setenv("LP_NUM_THREADS", "0", 1);
  static QGuiApplication* app = new QGuiApplication(argc, argv);  // lives as long as the process
  return *app;
}

// The scene's clock: it stands still but for the frame steps, so that the timers, the random seeds
// taken from the clock and with them the whole run of an input are the same at every run, however
// busy the machine is.
constexpr std::uint32_t kStartTick = 1000000;
constexpr std::uint32_t kStepTicks = 17;
std::uint32_t SceneTicks = kStartTick;

// The file at a slash path below Dir, or none.
xqwrite::WriterEntry* FindFile(xqwrite::WriterDir& Dir, const std::string& Path) {
  const std::size_t slash = Path.find('/');
  for (xqwrite::WriterEntry& entry : Dir.Entries()) {
    if (slash == std::string::npos && !entry.dir && entry.name == Path) return &entry;
    if (slash != std::string::npos && entry.dir && entry.name == Path.substr(0, slash))
      return FindFile(*entry.dir, Path.substr(slash + 1));
  }
  return nullptr;
}

}  // namespace

Scene& Scene::Get(bool OlderUI) {
  static Scene* scene = new Scene(OlderUI);  // lives as long as the process
  return *scene;
}

Scene::Scene(bool OlderUI) {
  App();
  SetTickCountSource([] { return SceneTicks; });
  FDevice = gfx::Device::CreateOffscreen(kWidth, kHeight);
  sg::Edition edition(0);
  edition.olderUI = OlderUI;
  for (const auto& [kind, build] : Builders()) {
    xqwrite::ArchiveWriter& writer = FWriters[kind];
    build(edition, writer.Root());
    FBytes[kind] = writer.Build();
  }
  InitializeTolloMap();
}

void Scene::Begin(TArchiveKind Kind, const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& Replaced) {
  // The archives no input changes are opened once and kept (with the .img files parsed so far)
  // across the module reset.
  std::map<TArchiveKind, std::unique_ptr<TXQArchive>> kept;
  for (const auto& [kind, bytes] : FBytes)
    if (kind != Kind && ArchiveObject(kind)) kept[kind] = std::move(ArchiveObject(kind));
  ResetWorldModules();
  SceneTicks = kStartTick;
  RandomSeed(kStartTick);
  if (FDevice) {
    FDevice->MakeCurrent();
    GameDevice = FDevice.get();
    // One canvas for the whole process: the device keeps every canvas it makes, and the module reset
    // above only forgets the shared handle.
    if (!FCanvas.Handle()) FCanvas.Init(*FDevice);
    GameCanvas = FCanvas;
    if (!FText) {
      FText = std::make_unique<gfx::TextRenderer>(*GameCanvas.Handle());
      FText->SetFont("Arial", 11);
    }
    GameTextRenderer = FText.get();
  }
  DisplaySize = {kWidth, kHeight};
  SpriteEngine = std::make_unique<TSpriteEngine>();
  for (auto& engine : LayerEngines) engine = std::make_unique<TSpriteEngine>();
  for (TSpriteEngine* engine : {SpriteEngine.get(), LayerEngines[0].get(), LayerEngines[1].get()}) {
    if (FDevice) engine->Canvas = GameCanvas;
    engine->VisibleWidth = kWidth;
    engine->VisibleHeight = kHeight;
  }
  InitializeGlobal();
  InitializeTolloCharacter();

  for (const auto& [kind, bytes] : FBytes) {
    const std::string name = std::string(ArchiveNames[static_cast<std::size_t>(kind)]) + ".xq";
    if (kind != Kind) {
      auto it = kept.find(kind);
      SetArchive(kind, it != kept.end() ? std::move(it->second) : std::make_unique<TXQArchive>(name, bytes));
      continue;
    }
    // The input takes the files' places for this build only; the writer keeps the sample's files.
    xqwrite::ArchiveWriter& writer = FWriters.at(kind);
    std::vector<std::vector<std::uint8_t>> sample;
    for (const auto& [path, data] : Replaced) {
      xqwrite::WriterEntry* entry = FindFile(writer.Root(), path);
      sample.push_back(entry ? std::exchange(entry->data, data) : std::vector<std::uint8_t>{});
      if (!entry) writer.Root().AddFileAt(path, data);
    }
    SetArchive(kind, std::make_unique<TXQArchive>(name, writer.Build()));
    for (std::size_t i = 0; i < Replaced.size(); ++i) writer.Root().AddFileAt(Replaced[i].first, std::move(sample[i]));
  }
}

void Scene::Step(int Count) {
  for (int i = 0; i < Count; ++i) {
    SceneTicks += kStepTicks;
    SpriteEngine->Dead();
    SpriteEngine->Move(1.0f);
    for (auto& engine : LayerEngines) {
      engine->Dead();
      engine->Move(1.0f);
    }
  }
}

bool Scene::Draw(const std::function<void()>& Extra) {
  if (!FDevice) return false;
  FDevice->BeginFrame();
  FDevice->Clear(0xFF000000u);
  GameCanvas.Handle()->Begin();
  if (ShowBack) LayerEngines[0]->Draw();
  SpriteEngine->Draw();
  if (ShowFront) LayerEngines[1]->Draw();
  if (Extra) Extra();
  GameCanvas.Handle()->End();
  FDevice->EndFrame();
  return true;
}

void Scene::End() {
  if (FDevice) FDevice->MakeCurrent();
  ResetWorldModules();
}

void Settle(void (*Pass)(const Files&)) {
  constexpr int kPasses = 3;
  for (int i = 0; i < kPasses; ++i) Pass({});
  // The same pass again must leave the live heap where it was: memory that grows with every input
  // ends a long campaign out of memory, and finds nothing after that.
  constexpr int kChecked = 4;
  constexpr std::size_t kAllowedPerPass = 128 * 1024;
  const std::size_t settled = __sanitizer_get_current_allocated_bytes();
  for (int i = 0; i < kChecked; ++i) Pass({});
  const std::size_t after = __sanitizer_get_current_allocated_bytes();
  if (after > settled + kChecked * kAllowedPerPass) {
    std::fprintf(
        stderr, "the scene keeps memory from input to input: %zu bytes live after settling, %zu after %d more passes\n",
        settled, after, kChecked);
    __builtin_trap();
  }
}

Files SameBytes(const std::vector<std::string>& Names, const std::uint8_t* Data, std::size_t Size) {
  const std::vector<std::uint8_t> input(Data, Data + Size);
  Files files;
  for (const std::string& name : Names) files.emplace_back(name, input);
  return files;
}

void CheckPlace(const BrackenmoorError& Error) {
  if (!Error.Archive().empty() && !Error.ImgPath().empty()) return;
  std::fprintf(stderr, "an error without its place: %s\n", Error.what());
  __builtin_trap();
}

}  // namespace fuzzscene

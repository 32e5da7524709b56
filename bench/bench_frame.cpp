// The real frame loop at rest: the main window on the sample game's Meadow Field (map 100000000),
// left to run for 10 seconds with nobody at the keys, twice:
//  - idle_cpu: at the display size 800 x 600 (the game-style screen of the sample's newer UI: status
//    bar and mini map);
//  - idle_cpu_1024: at 1024 x 768, where the chat window shows too, with a pet beside the avatar, the
//    avatar on a mount and a cash effect on it.
// Each is the CPU seconds of the whole process (every thread, the GL driver's included) per wall
// second while it runs, measured against the wall clock of the same run.
// Also prints the frames drawn and the steps run per second. Needs an X server (run under xvfb-run).
// Options: --seconds=N runs each measurement N seconds instead of 10; --folder=DIR runs on the sample
// game folder in DIR (another build's, to compare two samples with one program) instead of the one
// this program writes.
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/MainForm.h"
#include "app/Startup.h"
#include "bench/BenchShell.h"
#include "core/Global.h"
#include "platform/timing/FrameTimer.h"
#include "world/Pet.h"
#include "world/TamingMob.h"
#include "world/TolloCharacter.h"
#include "world/TolloEffect.h"
#include "tools/sample-game/SampleGame.h"

namespace {

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Lets the loop run for the given seconds.
void RunFor(double seconds) {
  QTimer::singleShot(static_cast<int>(seconds * 1000), Qt::PreciseTimer, qApp, [] { QCoreApplication::exit(0); });
  QApplication::exec();
}

struct Counts {
  int frames = 0, steps = 0;
};

// One second to settle (first frames upload what they draw), then the measured run; prints the
// frame rate and the ratio line.
void MeasureIdle(Counts& counts, double seconds, const char* size, const char* ratio) {
  RunFor(1.0);
  counts = {};
  const double cpuBegin = ProcessCpuSeconds();
  const auto wallBegin = std::chrono::steady_clock::now();
  RunFor(seconds);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBegin).count();
  const double cpu = ProcessCpuSeconds() - cpuBegin;
  std::printf("%.1f s on map %s at %s: %d frames drawn (%.1f per second), %d steps (%.1f per second)\n", wall,
              sample_game::FieldMapId, size, counts.frames, counts.frames / wall, counts.steps, counts.steps / wall);
  std::printf("ratio %s: %.3f   (process CPU %.2f s / wall %.2f s)\n", ratio, cpu / wall, cpu, wall);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 10;
  std::string given;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--seconds=", 0) == 0) seconds = std::atof(arg.c_str() + 10);
    if (arg.rfind("--folder=", 0) == 0) given = arg.substr(9);
  }
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  ConfigureGraphics();
  QApplication app(argc, argv);
  InitializeModules();

  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("bench_frame_" + std::to_string(getpid()));
  std::filesystem::create_directories(scratch);
  const std::filesystem::path folder = given.empty() ? scratch : std::filesystem::absolute(given);
  if (given.empty()) MakeSampleGame(folder.string());

  int status = 0;
  {
    bench::MainServices shell(scratch);
    bench::PrintedMessages& messages = shell.messages;
    TMainForm main(shell.services);
    if (!bench::ShowOnFieldMap(main, folder, messages) || !main.FrameTimer().Enabled()) status = 1;
    if (status == 0) {
      // Counts the frames drawn and the steps run on the way to the real hooks.
      TSceneHooks& scene = main.SceneHooks();
      Counts counts;
      const auto present = scene.Present;
      scene.Present = [&](const std::function<void()>& render) {
        ++counts.frames;
        if (present) present(render);
      };
      const auto move = scene.MoveMainEngine;
      scene.MoveMainEngine = [&] {
        ++counts.steps;
        if (move) move();
      };
      MeasureIdle(counts, seconds, "800x600", "idle_cpu");

      // The larger display shows the chat window beside the status bar and the mini map; the avatar
      // gets a pet, a mount and a cash effect, as the pickers give them.
      main.ApplyDisplaySize("1024X768");
      PetID = "5000990";
      TPet::Create(PetID);
      TPetNameTag::Create(PetID);
      if (CurrentPetNameTag) {
        CurrentPetNameTag->MedalName = "Moss Pup";
        CurrentPetNameTag->InitData();
      }
      TPetNameTag::ReDraw();
      TTamingMob::Create("01902990", ceNone, 0);
      IsRiding = true;
      TItemEffect::Create("05010990", TEffectType::Cash);
      if (!CurrentPet || !MountEntry || messages.errors > 0) {
        std::fprintf(stderr, "the pet, the mount or the effect could not be made\n");
        std::printf("ratio idle_cpu_1024: unavailable\n");
        status = 1;
      } else {
        MeasureIdle(counts, seconds, "1024x768", "idle_cpu_1024");
      }
      main.FrameTimer().SetEnabled(false);
    } else {
      std::printf("ratio idle_cpu: unavailable\nratio idle_cpu_1024: unavailable\n");
    }
  }
  FinalizeModules();
  std::filesystem::remove_all(scratch);
  return status;
}

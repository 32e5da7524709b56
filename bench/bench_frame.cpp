// The real frame loop at rest: the main window on the sample game's Meadow Field (map 100000000) at
// the display size 800 x 600, left to run for 10 seconds with nobody at the keys.
//  - idle_cpu: CPU seconds of the whole process (every thread, the GL driver's included) per wall
//    second while it runs, measured against the wall clock of the same run.
// Also prints the frames drawn and the steps run per second. Needs an X server (run under xvfb-run).
// Options: --seconds=N runs N seconds instead of 10.
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/MainForm.h"
#include "app/SelectFolderForm.h"
#include "app/ShellServices.h"
#include "app/Startup.h"
#include "core/Global.h"
#include "platform/timing/FrameTimer.h"
#include "tools/sample-game/SampleGame.h"

namespace {

struct PrintedMessages : IMessageBoxes {
  int errors = 0;
  void Error(QWidget*, const std::string& text) override {
    ++errors;
    std::fprintf(stderr, "error: %s\n", text.c_str());
  }
  void Information(QWidget*, const std::string&) override {}
};

struct NoBrowser : IFolderBrowser {
  std::optional<std::string> Browse(QWidget*, const std::string&) override { return std::nullopt; }
};

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

bool WaitExposed(QWidget& window) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 5000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (window.windowHandle() && window.windowHandle()->isExposed()) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 10;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--seconds=", 0) == 0) seconds = std::atof(arg.c_str() + 10);
  }
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  ConfigureGraphics();
  QApplication app(argc, argv);
  InitializeModules();

  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("bench_frame_" + std::to_string(getpid()));
  MakeSampleGame(folder.string());

  int status = 0;
  {
    PrintedMessages messages;
    NoBrowser browser;
    TMainFormServices services;
    services.Messages = &messages;
    services.FolderBrowser = &browser;
    services.FolderListPath = (folder / "FolderList.dat").string();
    TMainForm main(services);
    main.show();
    if (!WaitExposed(main)) {
      std::fprintf(stderr, "the main window was not shown\n");
      status = 1;
    } else {
      main.ApplyDisplaySize("800X600");
      if (!main.SelectFolderForm()->OpenFolder(folder.string())) status = 1;
      main.ChooseMap(sample_game::FieldMapId);
      main.LoadCurrentMap();
      if (messages.errors > 0 || !main.FrameTimer().Enabled()) status = 1;
    }
    if (status == 0) {
      // Counts the frames drawn and the steps run on the way to the real hooks.
      TSceneHooks& scene = main.SceneHooks();
      int frames = 0, steps = 0;
      const auto present = scene.Present;
      scene.Present = [&](const std::function<void()>& render) {
        ++frames;
        if (present) present(render);
      };
      const auto move = scene.MoveMainEngine;
      scene.MoveMainEngine = [&] {
        ++steps;
        if (move) move();
      };
      // One second to settle (first frames upload what they draw), then the measured run.
      QTimer::singleShot(1000, Qt::PreciseTimer, &app, [] { QCoreApplication::exit(0); });
      QApplication::exec();
      frames = steps = 0;
      const double cpuBegin = ProcessCpuSeconds();
      const auto wallBegin = std::chrono::steady_clock::now();
      QTimer::singleShot(static_cast<int>(seconds * 1000), Qt::PreciseTimer, &app, [] { QCoreApplication::exit(0); });
      QApplication::exec();
      const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBegin).count();
      const double cpu = ProcessCpuSeconds() - cpuBegin;
      main.FrameTimer().SetEnabled(false);
      std::printf("%.1f s on map %s at 800x600: %d frames drawn (%.1f per second), %d steps (%.1f per second)\n", wall,
                  sample_game::FieldMapId, frames, frames / wall, steps, steps / wall);
      std::printf("ratio idle_cpu: %.3f   (process CPU %.2f s / wall %.2f s)\n", cpu / wall, cpu, wall);
      std::fflush(stdout);
    } else {
      std::printf("ratio idle_cpu: unavailable\n");
    }
  }
  FinalizeModules();
  std::filesystem::remove_all(folder);
  return status;
}

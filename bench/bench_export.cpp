// One exported frame of the avatar builder against writing the same picture from memory:
//  - export_frame: the avatar posed in a frame of the export list (a frame step), drawn into the
//    4096 x 4096 avatar preview target, and the crop (200 x 200 at the builder's start values) read
//    back and written as a PNG file, as the Save All timer writes it; against writing the same
//    crop's PNG file from pixels already in memory. The builder's panels, which show the target
//    each frame whether or not anything is exported, are not part of the export.
// Runs the main window on the sample game's Meadow Field (map 100000000) with the avatar builder
// open. Needs an X server (run under xvfb-run).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/AvatarFormUnit.h"
#include "app/AvatarPreview.h"
#include "app/MainForm.h"
#include "app/RenderWindow.h"
#include "app/Startup.h"
#include "bench/BenchShell.h"
#include "bench/ratio.h"
#include "core/Global.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Texture.h"
#include "platform/timing/FrameTimer.h"
#include "tools/sample-game/SampleGame.h"
#include "world/TolloCharacter.h"

namespace {

TMainForm* Main = nullptr;
std::filesystem::path ExportDir;

// The crop of the export at the avatar's place.
gfx::RectI Crop() {
  const int x = RoundHalfEven(LocalPlayer->X() - SpriteEngine->WorldX - 155) + AvatarForm::TrackBarX;
  const int y = RoundHalfEven(LocalPlayer->Y() - SpriteEngine->WorldY - 160) + AvatarForm::TrackBarY;
  return {x, y, x + AvatarForm::TrackBarW, y + AvatarForm::TrackBarH};
}

// The export list's frames that the export writes.
constexpr int kExportFrames = 95;

// Poses the avatar in frame Index (1 to kExportFrames) of the export list (a frame step), draws the
// avatar target and writes the crop as the Save All timer does; false when the target cannot be
// drawn.
bool ExportFrame(int Index) {
  AvatarForm::SaveSingleFrame = true;
  AvatarForm::AllFrameIndex = Index;
  Main->FrameLoop().Step();
  if (!DrawAvatarTarget()) return false;
  const gfx::RectI crop = Crop();
  AvatarForm::Frame = Index;
  ExportAvatarFrame(crop.left, crop.top);
  return true;
}

// Exports every frame of the list once before the export is timed: the pictures of each pose are
// cached and the picture writer is started, so the bench measures the export's steady pace rather
// than those first uses (which under load can outlast the benchmark's minimum time in its first
// iteration, which is then the only one measured).
bool ExportEveryFrameOnce() {
  for (int index = 1; index <= kExportFrames; ++index)
    if (!ExportFrame(index)) return false;
  return AvatarForm::ExportError.empty();
}

void BM_ExportFrame(benchmark::State& state) {
  int at = 0;
  for (auto _ : state) {
    // Poses the avatar in the next frame of the list, draws the target and writes the crop.
    if (!ExportFrame(1 + at % kExportFrames)) state.SkipWithError("the avatar target cannot be drawn");
    ++at;
  }
  if (!AvatarForm::ExportError.empty()) state.SkipWithError(AvatarForm::ExportError.c_str());
}
BENCHMARK(BM_ExportFrame)->Unit(benchmark::kMillisecond);

void BM_WritePngFromMemory(benchmark::State& state) {
  Main->RenderForm()->Device().MakeCurrent();
  const QImage picture = gfx::ReadTexture(AvatarTargetTexture, Crop());
  const std::string file = (ExportDir / "from-memory.png").string();
  for (auto _ : state) {
    if (!gfx::SavePng(picture, file)) state.SkipWithError("the picture was not written");
  }
}
BENCHMARK(BM_WritePngFromMemory)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  ConfigureGraphics();
  QApplication app(argc, argv);
  InitializeModules();

  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("bench_export_" + std::to_string(getpid()));
  MakeSampleGame(folder.string());
  ExportDir = folder / "program";

  int status = 0;
  {
    bench::MainServices shell(folder);
    bench::PrintedMessages& messages = shell.messages;
    TMainForm main(shell.services);
    Main = &main;
    if (!bench::ShowOnFieldMap(main, folder, messages)) status = 1;
    main.FrameTimer().SetEnabled(false);
    if (!LocalPlayer || !main.AvatarBuilder()) status = 1;
    if (status == 0) {
      TAvatarForm* builder = main.AvatarBuilder();
      builder->SetProgramFolder(ExportDir.string());
      main.ToolButton(QStringLiteral("Avatar"))->click();
      builder->PageControl1()->setCurrentIndex(TAvatarForm::pgExport);
      AvatarForm::ExportFolder = (ExportDir / "Export").string();
      // The avatar lands and settles.
      for (int i = 0; i < 240; ++i) main.FrameLoop().Step();
      main.SceneHooks().AvatarPreviews();
      if (ExportEveryFrameOnce()) {
        status = RunBenchmarksWithRatios(argc, argv, {{"export_frame", "BM_ExportFrame", "BM_WritePngFromMemory"}});
      } else {
        std::fprintf(
            stderr, "the export failed before timing: %s\n",
            AvatarForm::ExportError.empty() ? "the avatar target cannot be drawn" : AvatarForm::ExportError.c_str());
        status = 1;
      }
      if (messages.errors > 0) status = 1;
      builder->hide();
    }
    Main = nullptr;
  }
  FinalizeModules();
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  return status;
}

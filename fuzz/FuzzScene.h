#pragma once
// The living scene the world and interface fuzz targets run in: a Qt GUI application, an offscreen
// OpenGL device where one can be made (none under a headless session: the scene then loads and
// steps without drawing), and the sample game's archives, but its music, in memory. One archive is
// rebuilt for each input with the input in place of some of its .img files:
//
//   static fuzzscene::Scene& scene = fuzzscene::Scene::Get();
//   scene.Begin(TArchiveKind::Map, {{"Map/Map1/100000000.img", input}});
//   LoadMap("100000000");
//   scene.Step(30);
//   scene.Draw();
//   scene.End();
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/GameCanvas.h"
#include "core/Global.h"
#include "tools/xqwrite/ArchiveWriter.h"

class BrackenmoorError;

namespace gfx {
class Device;
class TextRenderer;
}  // namespace gfx

namespace fuzzscene {

inline constexpr int kWidth = 800;
inline constexpr int kHeight = 600;

class Scene {
public:
  // The scene of the process, made at the first call (the older interface style's archives when
  // OlderUI: no UIWindow4.img and no game-style screen).
  static Scene& Get(bool OlderUI = false);

  // Every module back to its defaults, the engines anew, the scene's clock and random generator at
  // the same start for every input, and the archive set opened from the sample game with the files
  // at Replaced (slash paths below Kind's root) holding the given bytes.
  void Begin(TArchiveKind Kind, const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& Replaced);
  // Frame steps as the frame loop runs them: the clock forward by one step, the dead sprites freed,
  // then every engine moved once.
  void Step(int Count);
  // One frame of the back layer, the main engine and the front layer, then Extra; false without a device.
  bool Draw(const std::function<void()>& Extra = {});
  // Lets go of the scene's sprites and caches while the archives still exist.
  void End();

  gfx::Device* Device() const { return FDevice.get(); }

private:
  explicit Scene(bool OlderUI);

  std::unique_ptr<gfx::Device> FDevice;
  TGameCanvas FCanvas;
  std::unique_ptr<gfx::TextRenderer> FText;
  // The sample game's archives: writers kept to rebuild one with replaced files, and every archive's bytes.
  std::map<TArchiveKind, xqwrite::ArchiveWriter> FWriters;
  std::map<TArchiveKind, std::vector<std::uint8_t>> FBytes;
};


using Files = std::vector<std::pair<std::string, std::vector<std::uint8_t>>>;

// Runs a target's own path (Pass) a few times on the unchanged sample (no files replaced), from
// LLVMFuzzerInitialize: the first passes of a process cost two to three times the later ones (its
// heap growing to size, the GL driver making its shaders), which would count against the first
// inputs of every fork-mode job. A few more passes then check that the scene holds flat memory from
// input to input: a run stops at once as a finding when those passes leave more live heap behind.
void Settle(void (*Pass)(const Files&));

// The input's bytes under each of Names, for Scene::Begin.
Files SameBytes(const std::vector<std::string>& Names, const std::uint8_t* Data, std::size_t Size);

// Malformed data may fail only with the project's exception, and that exception names the archive and
// the .img it happened in: an error without its place stops the run as a finding.
void CheckPlace(const BrackenmoorError& Error);

}  // namespace fuzzscene

// Loads the input as a map's .img (in place of the sample's field map) into the scene: footholds,
// ladders, portals, backgrounds, tiles, objects, life and the avatar; steps it a few dozen times and
// draws it once where a device exists. Malformed data may fail only with the project's exception,
// and that exception names the archive and the .img it happened in.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Global.h"
#include "fuzz/FuzzScene.h"
#include "platform/Error.h"
#include "world/TolloMap.h"

namespace {

// The field map loaded with Files in place of its .img, stepped and drawn.
void LoadStepDraw(const fuzzscene::Files& Files) {
  fuzzscene::Scene& scene = fuzzscene::Scene::Get();
  scene.Begin(TArchiveKind::Map, Files);
  try {
    ReloadMap = true;
    LoadMap("100000000");
    scene.Step(40);
    scene.Draw();
  } catch (const BrackenmoorError& error) {
    fuzzscene::CheckPlace(error);
  }
  scene.End();
}

}  // namespace

// The scene is made, and the sample's own map loaded, stepped and drawn, before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzscene::Settle(LoadStepDraw);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  LoadStepDraw({{"Map/Map1/100000000.img", std::vector<std::uint8_t>(data, data + size)}});
  return 0;
}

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

// The scene is made before the first input, outside the time an input may take.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzscene::Scene::Get();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzscene::Scene& scene = fuzzscene::Scene::Get();
  scene.Begin(TArchiveKind::Map, {{"Map/Map1/100000000.img", std::vector<std::uint8_t>(data, data + size)}});
  try {
    ReloadMap = true;
    LoadMap("100000000");
    scene.Step(40);
    scene.Draw();
  } catch (const BrackenmoorError& error) {
    fuzzscene::CheckPlace(error);
  }
  scene.End();
  return 0;
}

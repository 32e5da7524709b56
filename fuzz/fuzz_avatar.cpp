// Dresses the avatar in the input as an item .img of the Character archive: the input takes the
// place of every item of the default outfit (body, head, face, hair, coat, pants, shoes, weapon) and
// of a cap that is worn afterwards. The avatar is then played through the usual actions and the
// input's own top-level names, with an expression, for a few steps each. Malformed data may fail only
// with the project's exception, and that exception names the archive and the .img it happened in.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/Global.h"
#include "core/XQArchive.h"
#include "core/XQIMGFile.h"
#include "fuzz/FuzzScene.h"
#include "platform/Error.h"
#include "world/TolloCharacter.h"
#include "world/TolloMap.h"

namespace {

const char* const kItems[] = {"00002000.img",       "00012000.img",        "Face/00020000.img",
                              "Hair/00030020.img",  "Coat/01040005.img",   "Pants/01062055.img",
                              "Shoes/01072054.img", "Weapon/01302030.img", "Cap/01009901.img"};
const char* const kActions[] = {"stand1", "walk1", "jump",    "alert",  "prone",  "sit",
                                "ladder", "rope",  "swingO1", "stabO1", "shoot1", "fly"};
const char* const kExpressions[] = {"blink", "smile", "angry"};
constexpr std::size_t kOwnNames = 6;

void Play(const std::string& Action, const std::string& Expression, fuzzscene::Scene& scene) {
  ActionPlayer::SelectedAction = Action;
  ActionPlayer::DoPlay = true;
  AvatarForm::ExpressionText = Expression;
  AvatarForm::ChangeExpressionListBox = true;
  scene.Step(3);
}

// The avatar dressed with Files in place of the outfit's items and played through its actions.
void DressAndPlay(const fuzzscene::Files& Files) {
  fuzzscene::Scene& scene = fuzzscene::Scene::Get();
  scene.Begin(TArchiveKind::Character, Files);
  try {
    LoadMap("100000000");  // the first load dresses the avatar in the default outfit
    TPlayer::Spawn("01009901");
    std::vector<std::string> actions(std::begin(kActions), std::end(kActions));
    if (TXQIMGFile* file = CharacterArchive->GetImgFile("Coat/01040005.img"); file && file->Root())
      for (const auto& child : file->Root()->Children()) {
        if (actions.size() >= std::size(kActions) + kOwnNames) break;
        actions.push_back(child->Name());
      }
    std::size_t n = 0;
    for (const std::string& action : actions) Play(action, kExpressions[n++ % std::size(kExpressions)], scene);
    scene.Draw();
  } catch (const BrackenmoorError& error) {
    fuzzscene::CheckPlace(error);
  }
  scene.End();
}

}  // namespace

// The scene is made, and the sample's own outfit dressed and played, before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzscene::Settle(DressAndPlay);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  DressAndPlay(fuzzscene::SameBytes({std::begin(kItems), std::end(kItems)}, data, size));
  return 0;
}

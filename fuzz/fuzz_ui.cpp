// Builds the game-style screen from the input as the interface .img: the input takes the place of
// the status bar's, the windows', the newer windows' and the basic controls' skins. The status bar,
// the chat window, the mini map and the character windows are built from it, laid out at two
// display widths and drawn once where a device exists. Malformed data may fail only with the
// project's exception, and that exception names the archive and the .img it happened in.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Global.h"
#include "fuzz/FuzzScene.h"
#include "gui/ControlEngine.h"
#include "gui/MiniMap.h"
#include "gui/StatusBar3Chat.h"
#include "gui/StatusBar3MainBar.h"
#include "gui/UI_Utils.h"
#include "gui/UIWindow2EventList.h"
#include "gui/UIWindow2Item.h"
#include "gui/UIWindow2Skill.h"
#include "gui/UIWindow2UserInfo.h"
#include "gui/UIWindow4Equip.h"
#include "gui/UIWindow4Stat.h"
#include "platform/Error.h"
#include "world/TolloMap.h"

namespace {

const char* const kSkins[] = {"StatusBar3.img", "UIWindow2.img", "UIWindow4.img", "Basic.img"};

void ResetScreen() {
  ResetStatusBar3Chat();
  ResetUserInfo();
  ResetMiniMap();
  ResetStatusBar3();
  FinalizeUIUtils();
}

// The game-style screen built from the interface archive with Files in place of its skins.
void BuildScreen(const fuzzscene::Files& Files) {
  fuzzscene::Scene& scene = fuzzscene::Scene::Get();
  scene.Begin(TArchiveKind::UI, Files);
  ResetScreen();
  InitializeUIUtils();
  UIEngine = std::make_unique<TControlEngine>(nullptr, scene.Device(), &GameGuiCanvas());
  UIEngine->SetImageLib(&UITextureCache);
  try {
    UIStyle = 3;
    DisplaySize = {1024, 768};
    CurrentMapID = "100000000";
    ReloadMap = true;
    LoadMap(CurrentMapID);
    TStatusBar3MainBar::CreateUI();
    CreateMiniMapWindow();
    CreateUIStatusBar3Chat();
    CacheCursorSkins();
    if (MiniMapWindow) MiniMapWindow->ReDraw();
    CreateStatForm();
    CreateSkillForm();
    CreateItemForm();
    CreateEquipForm();
    CreateUserInfoForm();
    CreateEventListForm();
    for (const TPoint size : {TPoint{800, 600}, TPoint{1920, 1080}}) {
      DisplaySize = size;
      LayoutStatusBar3(size.X, size.Y);
    }
    scene.Step(2);
    scene.Draw([] {
      UIEngine->Render();
      if (GameCursor) GameCursor->Draw();
    });
  } catch (const BrackenmoorError& error) {
    fuzzscene::CheckPlace(error);
  }
  ResetScreen();
  scene.End();
}

}  // namespace

// The scene is made, and the screen built from the sample's own skins, before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzscene::Settle(BuildScreen);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  BuildScreen(fuzzscene::SameBytes({std::begin(kSkins), std::end(kSkins)}, data, size));
  return 0;
}

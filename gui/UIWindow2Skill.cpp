/*
 * Builds the skill window once, with six tabs that each have a plain and a highlighted picture.
 * SelectSkillTab shows only tab N's highlighted picture, and a click on a plain picture selects
 * that tab. A re-open stops after CreateUIForm, so the tab chosen last stays.
 */
#include "gui/UIWindow2Skill.h"

#include <string>

#include "gui/UIWindowParts.h"

using namespace uiparts;

namespace {

const std::string S = kSkillPath;

std::string TabKey(const char* State, int N) { return S + "Tab/" + State + "/" + std::to_string(N); }

}  // namespace

void SelectSkillTab(int N) {
  // An N outside 0..5 changes nothing.
  if (N < 0 || N >= kSkillTabs) return;
  for (int i = 0; i < kSkillTabs; ++i)
    if (TAImage* tab = Image(TabKey("enabled", i))) tab->SetVisible(i == N);
}

void CreateSkillForm() {
  if (!UIEngine) return;
  // Read before CreateUIForm registers the window, or every call would look like a re-open.
  const bool reopen = Window(S + "backgrnd") != nullptr;
  CreateUIForm(S + "backgrnd", 417, 220);
  // A re-open keeps the tab chosen last.
  if (reopen) return;
  CreateUIButtonAs("SkillFormClose", "UI.xq/Basic.img/BtClose3", 295, 7);
  CreateUIImage(S + "backgrnd2", 0, 0);
  CreateUIImage(S + "backgrnd3", 0, 0);
  // A tab's highlighted picture covers its plain one and takes the mouse first while shown.
  for (int i = 0; i < kSkillTabs; ++i) {
    CreateUIImage(TabKey("disabled", i), 0, 0);
    CreateUIImage(TabKey("enabled", i), 0, 0);
  }
  OnMouseDown(Button("SkillFormClose"), [] { SetVisible(S + "backgrnd", false); });
  CreateUIButtons(S.substr(0, S.size() - 1), {"BtHyper", "BtGuildSkill", "BtRide", "BtMacro"}, 0, 0);
  SelectSkillTab(0);
  for (int i = 0; i < kSkillTabs; ++i) OnMouseDown(Image(TabKey("disabled", i)), [i] { SelectSkillTab(i); });
}

#pragma once
// The skill window: six tabs whose highlighted picture follows the tab pressed last.

inline constexpr const char* kSkillPath = "UI.xq/UIWindow2.img/Skill/main/";
inline constexpr int kSkillTabs = 6;

// Builds the window the first time (tab 0 selected) and shows it again later with the tab chosen
// last.
void CreateSkillForm();
// Shows the highlighted picture of tab N (0 to 5) and hides the other five.
void SelectSkillTab(int N);

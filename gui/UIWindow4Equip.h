#pragma once
// The game-style equipment window: four pages (equipment, cash equipment, pet, android) chosen by a
// tab bar. Every page shows the empty-slot pictures of the game data; nothing is equipped. All
// pictures and buttons of the four pages live on the one window, and a tab switch shows those of the
// chosen page and hides the others.
#include <array>
#include <string>
#include <vector>

inline constexpr const char* kEquipFormPath = "UI.xq/UIWindow4.img/Equip/backgrnd";

// The equipment slot numbers and the pet page's slot names, in building order.
extern const std::array<int, 40> EquipSlotIDs;
extern const std::array<const char*, 18> PetSlotNames;

// The keys of the buttons and images of page N (0 to 3), backgrounds first; keys whose picture the
// data lacks are listed too (they are never registered).
std::vector<std::string> EquipPageKeys(int N);
// Builds the window the first time and shows it again later, with the page last selected.
void CreateEquipForm();
// Shows the tab and the controls of page N and hides those of every other page.
void SelectEquipTab(int N);
// The page shown.
extern int CurrentEquipTab;

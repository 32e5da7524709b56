/*
 * Builds the equipment window once: a tab bar and four pages whose buttons and images are all
 * listed by PagePieces. That one list drives building, EquipPageKeys and tab switching, so keys
 * and order stay the same in all three. SelectEquipTab shows tab N's highlighted picture and every
 * piece of page N, hides the rest and records CurrentEquipTab. A re-open stops after CreateUIForm.
 */
#include "gui/UIWindow4Equip.h"

#include "gui/UI_Utils.h"

const std::array<int, 40> EquipSlotIDs = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 15,
                                          16, 17, 21, 22, 23, 26, 27, 28, 29, 30, 31, 33, 34, 35,
                                          36, 37, 38, 50, 51, 52, 53, 54, 55, 56, 61, 65};
const std::array<const char*, 18> PetSlotNames = {"114",  "121",  "122",  "123",    "124",    "125",
                                                  "126",  "130",  "138",  "200",    "201",    "202",
                                                  "Pet1", "Pet2", "Pet3", "Skill1", "Skill2", "Skill3"};
int CurrentEquipTab = 0;

namespace {

constexpr const char* kEquipPath = "UI.xq/UIWindow4.img/Equip/";

// A skin key, and whether it is built as a button (true) or an image.
struct TPagePiece {
  std::string Key;
  bool Button;
};

// The pieces of page N in building order. The equipment, cash and android backgrounds are built last
// and so drawn over their page's buttons and slots; the pet page's background comes first.
std::vector<TPagePiece> PagePieces(int N) {
  // Page 0 has 45 pieces (3 buttons, 40 numbered slots, "30_2" and the background). Page 1 has 33,
  // with 114 skipped among its 28 numbers. Page 2 has 23 and page 3 has 9.
  const std::string Q = kEquipPath;
  std::vector<TPagePiece> pieces;
  const auto image = [&](const std::string& Name) { pieces.push_back({Q + Name, false}); };
  const auto button = [&](const std::string& Name) { pieces.push_back({Q + Name, true}); };
  switch (N) {
    case 0:
      for (const char* name : {"BtSlot", "BtZeroCash", "BtZeroWp"}) button(std::string("Equip/") + name);
      for (int id : EquipSlotIDs) image("Equip/Slots/" + std::to_string(id));
      image("Equip/Slots/30_2");
      image("Equip/backgrnd");
      break;
    case 1:
      button("Cash/BtShop");
      for (int j = 101; j <= 128; ++j)
        if (j != 114) image("Cash/Slots/" + std::to_string(j));
      for (const char* name : {"150", "151", "face", "hair"}) image(std::string("Cash/Slots/") + name);
      image("Cash/backgrnd");
      break;
    case 2:
      image("Pet/backgrnd");
      image("Pet/PetFood/0");
      image("Pet/ItemRoot/0");
      for (const char* name : {"BtConsumeSetting", "BtException"}) button(std::string("Pet/") + name);
      for (const char* name : PetSlotNames) image(std::string("Pet/Slots/") + name);
      break;
    case 3:
      button("Android/BtShop");
      for (int j = 1200; j <= 1206; ++j) image("Android/Slots/" + std::to_string(j));
      image("Android/backgrnd");
      break;
    default: break;
  }
  return pieces;
}

TAControl* Piece(const std::string& Key) {
  // Buttons are looked up before images; a key registered as neither gives null, and callers skip
  // it.
  if (const auto it = UIButtonDict.find(Key); it != UIButtonDict.end()) return it->second;
  if (const auto it = UIImageDict.find(Key); it != UIImageDict.end()) return it->second;
  return nullptr;
}

}  // namespace

std::vector<std::string> EquipPageKeys(int N) {
  std::vector<std::string> keys;
  for (const TPagePiece& piece : PagePieces(N)) keys.push_back(piece.Key);
  return keys;
}

void SelectEquipTab(int N) {
  if (N < 0 || N > 3) return;
  const std::string tabs = std::string(kEquipPath) + "Tab/enabled/";
  for (int i = 0; i < 4; ++i)
    if (const auto it = UIImageDict.find(tabs + std::to_string(i)); it != UIImageDict.end())
      it->second->SetVisible(i == N);
  // Every page's pieces are touched on each switch, with their lists rebuilt from the same tables,
  // so the keys match those CreateEquipForm built.
  for (int page = 0; page < 4; ++page)
    for (const TPagePiece& piece : PagePieces(page))
      if (TAControl* control = Piece(piece.Key)) control->SetVisible(page == N);
  CurrentEquipTab = N;
}

void CreateEquipForm() {
  if (!UIEngine) return;
  const std::string Q = kEquipPath;
  // Checked before CreateUIForm registers the window. Nothing is rebuilt on a re-open, so the page
  // last selected stays.
  const bool built = UIFormDict.contains(kEquipFormPath);
  CreateUIForm(kEquipFormPath, 317, 220);
  if (built) return;  // shown again

  CreateUIButtonAs("EquipFormClose", "UI.xq/Basic.img/BtClose3", 210, 5);
  CreateUIImage(Q + "backgrnd2", 0, 0);
  for (int i = 0; i < 4; ++i) {
    CreateUIImage(Q + "Tab/disabled/" + std::to_string(i), 0, 0);
    CreateUIImage(Q + "Tab/enabled/" + std::to_string(i), 0, 0);
  }
  CreateUIImage(Q + "tabbar", 0, 0);
  if (const auto close = UIButtonDict.find("EquipFormClose"); close != UIButtonDict.end())
    close->second->OnMouseDown = [](TAControl*, TMouseButton, TShiftState, int, int) {
      if (const auto form = UIFormDict.find(kEquipFormPath); form != UIFormDict.end()) form->second->SetVisible(false);
    };

  // Pages are built from 0 to 3, and each page's pieces in PagePieces order, which decides what is
  // drawn over what.
  for (int page = 0; page < 4; ++page)
    for (const TPagePiece& piece : PagePieces(page)) {
      if (piece.Button)
        CreateUIButton(piece.Key, 0, 0);
      else
        CreateUIImage(piece.Key, 0, 0);
    }

  // All four pages were just built on the one window; selecting page 0 hides the pieces of pages 1
  // to 3.
  SelectEquipTab(0);
  for (int i = 0; i < 4; ++i)
    if (const auto tab = UIImageDict.find(Q + "Tab/disabled/" + std::to_string(i)); tab != UIImageDict.end())
      tab->second->OnMouseDown = [i](TAControl*, TMouseButton, TShiftState, int, int) { SelectEquipTab(i); };
}

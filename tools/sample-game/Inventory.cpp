// The inventory and equipment windows of the UI archive (UIWindow2.img's Item, UIWindow4.img's
// Equip) and the items the inventory starts with: two cash items, a consumable and a sword whose
// icons the window shows.
#include "Builders.h"
#include "InventoryArt.h"
#include "Inventory.h"

namespace sample_game::detail {

using xqwrite::ImgNode;

namespace {

// Every picture in this file uses this storage: 32-bit ARGB pixels in zlib-compressed blocks.
const Storage kUi{kArgb8888, xqwrite::BlockForm::Zlib};
// A button's paint function gets the state's index here, so 0 is normal and 3 is disabled; the
// order must match the art's numbering.
const char* const kStates[] = {"normal", "mouseOver", "pressed", "disabled"};

// Writes one child per state under Parent/Name, each holding a single picture "0"; the path string
// passed to Add repeats that place as ParentPath/Name/State.
template <class PaintFn>
void Button(PictureWriter& w, ImgNode& parent, const std::string& parentPath, const std::string& name, PaintFn paint) {
  ImgNode& button = parent.Property(name);
  for (int s = 0; s < 4; ++s)
    w.Add(button.Property(kStates[s]), parentPath + "/" + name + "/" + kStates[s], "0", paint(s), kUi);
}

// The same picture goes in twice, as "icon" and "iconRaw", through AddPicture with the edition
// rather than a PictureWriter.
void Icons(const Edition& e, ImgNode& info, const sample_art::Picture& icon) {
  AddPicture(e, info, "icon", icon, kUi);
  AddPicture(e, info, "iconRaw", icon, kUi);
}

}  // namespace

// Adds three backgrounds, five tabs in both enabled and disabled forms, and the thirteen buttons
// under window2's "Item".
void AddItemWindowSkins(PictureWriter& w, ImgNode& window2) {
  ImgNode& item = window2.Property("Item");
  w.Add(item, "Item", "backgrnd", sample_art::ItemWindowBack(), kUi);
  w.Add(item, "Item", "backgrnd2", sample_art::ItemWindowCells(), kUi);
  w.Add(item, "Item", "backgrnd3", sample_art::ItemWindowCoins(), kUi);
  ImgNode& tab = item.Property("Tab");
  ImgNode& enabled = tab.Property("enabled");
  ImgNode& disabled = tab.Property("disabled");
  for (int i = 0; i < 5; ++i) {
    w.Add(enabled, "Item/Tab/enabled", std::to_string(i), sample_art::ItemTab(i, true), kUi);
    w.Add(disabled, "Item/Tab/disabled", std::to_string(i), sample_art::ItemTab(i, false), kUi);
  }
  const char* const buttons[] = {"BtCoin3",        "BtFull3",     "BtSmall3",  "BtPoint0", "BtBits3",
                                 "BtDisassemble3", "BtExtract3",  "BtGather3", "BtSort3",  "BtToad3",
                                 "BtUpgrade3",     "BtAppraise3", "BtPot3"};
  // The count must equal the length of buttons; i picks both the name and ItemWindowButton's art,
  // so a button's art follows its place in the array.
  for (int i = 0; i < 13; ++i)
    Button(w, item, "Item", buttons[i], [i](int s) { return sample_art::ItemWindowButton(i, s); });
}

// Adds the window's backgrounds, four tabs and four pages under "Equip"; page index 0 to 3 selects
// every picture of that page from the art.
void AddEquipWindowSkins(PictureWriter& w, ImgNode& window4) {
  ImgNode& equip = window4.Property("Equip");
  w.Add(equip, "Equip", "backgrnd", sample_art::EquipWindowBack(), kUi);
  w.Add(equip, "Equip", "backgrnd2", sample_art::EquipWindowRim(), kUi);
  w.Add(equip, "Equip", "tabbar", sample_art::EquipTabBar(), kUi);
  ImgNode& tab = equip.Property("Tab");
  ImgNode& enabled = tab.Property("enabled");
  ImgNode& disabled = tab.Property("disabled");
  for (int i = 0; i < 4; ++i) {
    w.Add(enabled, "Equip/Tab/enabled", std::to_string(i), sample_art::EquipTab(i, true), kUi);
    w.Add(disabled, "Equip/Tab/disabled", std::to_string(i), sample_art::EquipTab(i, false), kUi);
  }
  // Slot c is drawn as EquipSlot(index, c), so a slot's picture follows its position in SlotNames,
  // not its name; button b likewise gets EquipPageButton(index, b, state).
  const auto page = [&](int index, const char* name, const std::vector<std::string>& slotNames,
                        const std::vector<std::string>& pageButtons) {
    ImgNode& node = equip.Property(name);
    const std::string path = std::string("Equip/") + name;
    w.Add(node, path, "backgrnd", sample_art::EquipPageBack(index), kUi);
    ImgNode& slotNode = node.Property("Slots");
    for (std::size_t c = 0; c < slotNames.size(); ++c)
      w.Add(slotNode, path + "/Slots", slotNames[c], sample_art::EquipSlot(index, static_cast<int>(c)), kUi);
    for (std::size_t b = 0; b < pageButtons.size(); ++b)
      Button(w, node, path, pageButtons[b],
             [index, b](int s) { return sample_art::EquipPageButton(index, static_cast<int>(b), s); });
  };
  // The equipment page lacks the picture of slot 65.
  std::vector<std::string> equipSlots;
  // These are 39 ids, indexes 0 to 38; "30_2", pushed after them, becomes slot index 39.
  for (int id : {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 15, 16, 17, 21, 22, 23, 26,
                 27, 28, 29, 30, 31, 33, 34, 35, 36, 37, 38, 50, 51, 52, 53, 54, 55, 56, 61})
    equipSlots.push_back(std::to_string(id));
  equipSlots.push_back("30_2");
  page(0, "Equip", equipSlots, {"BtSlot", "BtZeroCash", "BtZeroWp"});
  // The cash page has a picture for 114 too, which the window leaves out.
  std::vector<std::string> cashSlots;
  // Ids 101 to 128 fill slot indexes 0 to 27, and "150", "151", "face" and "hair" take 28 to 31.
  for (int j = 101; j <= 128; ++j) cashSlots.push_back(std::to_string(j));
  for (const char* name : {"150", "151", "face", "hair"}) cashSlots.push_back(name);
  page(1, "Cash", cashSlots, {"BtShop"});
  // The pet page's pictures lie in three folders: food, item root and slots.
  ImgNode& pet = equip.Property("Pet");
  // The pet page is built here rather than through page because its pictures lie in three folders;
  // it still uses page art index 2.
  w.Add(pet, "Equip/Pet", "backgrnd", sample_art::EquipPageBack(2), kUi);
  w.Add(pet.Property("PetFood"), "Equip/Pet/PetFood", "0", sample_art::EquipSlot(2, 0), kUi);
  w.Add(pet.Property("ItemRoot"), "Equip/Pet/ItemRoot", "0", sample_art::EquipSlot(2, 1), kUi);
  ImgNode& petSlots = pet.Property("Slots");
  // Cells 0 and 1 went to PetFood and ItemRoot, so the 18 slot names take cells 2 to 19 in order,
  // "114" being cell 2.
  int cell = 2;
  for (const char* name : {"114", "121", "122", "123", "124", "125", "126", "130", "138", "200", "201", "202", "Pet1",
                           "Pet2", "Pet3", "Skill1", "Skill2", "Skill3"})
    w.Add(petSlots, "Equip/Pet/Slots", name, sample_art::EquipSlot(2, cell++), kUi);
  const char* const petButtons[] = {"BtConsumeSetting", "BtException"};
  for (int b = 0; b < 2; ++b)
    Button(w, pet, "Equip/Pet", petButtons[b], [b](int s) { return sample_art::EquipPageButton(2, b, s); });
  std::vector<std::string> androidSlots;
  // Seven slots, 1200 to 1206, for page index 3.
  for (int j = 1200; j <= 1206; ++j) androidSlots.push_back(std::to_string(j));
  page(3, "Android", androidSlots, {"BtShop"});
}

// Each of the two cash items gets only an info node holding its icon pair.
void AddInventoryCashIcons(const Edition& e, ImgNode& cash0501) {
  Icons(e, cash0501.Property("05010000").Property("info"), sample_art::StarBadgeIcon());
  Icons(e, cash0501.Property("05010001").Property("info"), sample_art::GiftIcon());
}

// Writes Consume/0201.img with one item, 02010009: its icons, a price of 10, up to 100 per slot,
// and a spec restoring 30 hp.
void AddInventoryItems(const Edition& e, xqwrite::WriterDir& itemRoot) {
  ImgNode fruit;
  ImgNode& apple = fruit.Property("02010009");
  ImgNode& info = apple.Property("info");
  Icons(e, info, sample_art::AppleIcon());
  info.Int("price", 10).Int("slotMax", 100);
  apple.Property("spec").Int("hp", 30);
  itemRoot.Dir("Consume").AddFile("0201.img", e.Img(fruit));
}

// The sword's image holds only an info node with its icons.
void AddInventoryCharacter(const Edition& e, xqwrite::WriterDir& characterRoot) {
  ImgNode sword;
  Icons(e, sword.Property("info"), sample_art::SwordIcon());
  characterRoot.Dir("Weapon").AddFile("01302001.img", e.Img(sword));
}

}  // namespace sample_game::detail

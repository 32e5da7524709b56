#pragma once
// The inventory and equipment windows' pictures and the items the inventory starts with.
#include "Builders.h"

namespace sample_game::detail {

// UIWindow2.img's "Item" and UIWindow4.img's "Equip".
void AddItemWindowSkins(PictureWriter& w, xqwrite::ImgNode& window2);
void AddEquipWindowSkins(PictureWriter& w, xqwrite::ImgNode& window4);
// The two cash items of the Cash folder's "0501.img", the consumable of "Consume/0201.img" and the
// sword of the Character archive's "Weapon" folder, each with its icon.
void AddInventoryCashIcons(const Edition& e, xqwrite::ImgNode& cash0501);
void AddInventoryItems(const Edition& e, xqwrite::WriterDir& itemRoot);
void AddInventoryCharacter(const Edition& e, xqwrite::WriterDir& characterRoot);

}  // namespace sample_game::detail

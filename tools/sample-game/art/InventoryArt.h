#pragma once
// Pictures of the inventory and equipment windows and of the items shown in the inventory. Drawn
// with QPainter only, like every picture of the library.
#include <string>

#include "SampleArt.h"

namespace sample_art {

// Item window (172 x 332): the frame, the slot cells of the six rows in view with the money strip,
// and the coin marks beside the two amounts; the last two placed by their origins.
Picture ItemWindowBack();
Picture ItemWindowCells();
Picture ItemWindowCoins();
// One of the five 30 x 18 tabs (0 equipment, 1 consumables, 2 etc, 3 install, 4 cash), placed on the
// tab row by its origin; Enabled is the tab in front.
Picture ItemTab(int index, bool enabled);
// One of the 13 small 12 x 14 buttons along the window's bottom, placed by its origin; State 0
// normal, 1 hover, 2 pressed, 3 disabled.
Picture ItemWindowButton(int index, int state);

// Equipment window (232 x 340): frame, the rim around the page area, the four 50 x 18 page tabs, the tab bar under them,
// a page background for page 0 to 3, a 32 x 32 empty-slot picture placed at cell Cell of the page's
// six-column grid, and a 40 x 16 page button placed at Place along the bottom.
Picture EquipWindowBack();
Picture EquipWindowRim();
Picture EquipTab(int index, bool enabled);
Picture EquipTabBar();
Picture EquipPageBack(int page);
Picture EquipSlot(int page, int cell);
Picture EquipPageButton(int page, int place, int state);

// 32 x 32 item icons with origin (0, 32): a star badge, a ribboned gift, a red apple, a short sword.
Picture StarBadgeIcon();
Picture GiftIcon();
Picture AppleIcon();
Picture SwordIcon();

}  // namespace sample_art

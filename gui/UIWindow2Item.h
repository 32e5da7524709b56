#pragma once
// The game-style inventory window: five tabs, each with its own grid of 96 item slots in four
// columns, a scroll bar whose thumb scrolls the grid of the tab shown, and a few demonstration items
// whose icons come from the game data. Clicking a slot with an item picks the item up (its icon then
// follows the mouse, drawn by the scene draw through DrawDraggedItem); clicking another slot of the
// same grid puts it down there, the two slots trading places.
#include <array>
#include <cstdint>
#include <string>

#include "gui/AButton.h"

class TAForm;

// One inventory grid: the slot images in grid order (index i is row i div 4, column i mod 4). Each
// slot keeps its index in Tag, its item's icon node as picture (none when empty) and the item id in
// its ID.
class TSlots {
public:
  static constexpr int kCount = 96;
  static constexpr int kColumns = 4;
  static constexpr int kRows = kCount / kColumns;
  // Rows shown at once between the clip limits.
  static constexpr int kVisibleRows = 6;

  std::array<TAImage*, kCount> FSlots{};

  // Makes the 96 empty slot images on Form, every slot's mouse-down going to the item window's slot
  // click; then shows the rows in view.
  void Create(TAForm& Form);
  void Hide();
  // Shows exactly the slots whose Top lies strictly between 20 and 250.
  void ClipVisible();
  // Places the grid scrolled by Rows rows (negative: scrolled down).
  void Move(int Rows);
  // Puts the item into the first empty slot; nothing when its icon is missing or the grid is full.
  void AddItem(const std::string& ID);
  // The two slots trade their array places, positions and Tags; the rows in view are shown again.
  void SwapPlace(TAImage* A, TAImage* B);
  // The slot image at Place of the grid (by array index), or none.
  TAImage* At(int Place) const { return Place >= 0 && Place < kCount ? FSlots[Place] : nullptr; }
  // This grid holds the image.
  bool Holds(const TAImage* Slot) const;
};

inline constexpr const char* kItemFormPath = "UI.xq/UIWindow2.img/Item/backgrnd";
inline constexpr const char* kItemThumbKey = "ItemSlotVScr/thumb0";
// The thumb's highest and lowest Top.
inline constexpr int kItemThumbMin = 58;
inline constexpr int kItemThumbMax = 223;

// Tab 0 equipment, 1 consumables, 2 etc items, 3 install items, 4 cash items.
extern std::array<TSlots, 5> InventoryGrids;
extern std::array<int, 5> ItemThumbTops;
extern int CurrentItemTab;
extern bool ItemDragging;
extern TAImage* DragSourceSlot;

// Builds the window the first time and shows it again later.
void CreateItemForm();
// Puts an item into the grid of its tab by its id.
void AddInventoryItem(const std::string& ID);
// Switches the window to tab N (0 to 4); an item being carried goes back to its slot.
void SelectInventoryTab(int N);
// The rows a grid is scrolled by for a thumb Top: (Top - 50) div 10, so 0 for Tops up to 59 and 17
// at the bottom of the track, where rows 17 to 22 are in view and the last row stays below them.
int ItemScrollRows(int ThumbTop);
// Hides the item window; an item being carried goes back to its slot.
void CloseItemForm();
// Draws the carried item's icon at the mouse, in logical display coordinates, on the engine's canvas.
void DrawDraggedItem();
// The item window is built on the current engine.
bool ItemFormBuilt();

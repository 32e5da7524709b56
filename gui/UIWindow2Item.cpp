/*
 * Runs the inventory window. CreateItemForm builds five TSlots grids of slot images on one window,
 * and later calls only give the scroll thumb fresh drag state. A slot's mouse-down goes to
 * SlotClick, which either picks an item up into the shared drag state (ItemDragging,
 * DragSourceSlot, DraggedItemEntry) or swaps two slots and clears that state. Thumb drags clamp
 * the thumb, store its Top per tab in ItemThumbTops and scroll the grid of CurrentItemTab. Grid
 * and tab calls only act while ItemFormBuilt holds, that is while the registered item window is
 * the one the grids were made on.
 */
#include "gui/UIWindow2Item.h"

#include <charconv>

#include "core/XQIMGFile.h"
#include "core/XqUtils.h"
#include "gui/UI_Utils.h"
#include "world/MobDrop.h"
#include "world/TolloCharacter.h"

std::array<TSlots, 5> InventoryGrids;
std::array<int, 5> ItemThumbTops{};
int CurrentItemTab = 0;
bool ItemDragging = false;
TAImage* DragSourceSlot = nullptr;

namespace {

constexpr const char* kItemPath = "UI.xq/UIWindow2.img/Item/";
constexpr const char* kScrollPath = "UI.xq/Basic.img/VScr9/enabled/";
constexpr const char* kDemoItems[] = {"05010000", "05010001", "05010000", "02010009",
                                      "02000005", "02000001", "01302001"};

// The window the grids were made on; the grids belong to it and go with it.
TAForm* GridsForm = nullptr;

// Drag state of the scroll thumb; a re-open gives the handlers a new one.
struct TThumbDrag {
  bool OnDrag = false;
  std::int32_t MouseDownY = 0;
};

TAForm* ItemForm() {
  const auto it = UIFormDict.find(kItemFormPath);
  return it == UIFormDict.end() ? nullptr : it->second;
}

TAImage* Image(const std::string& Key) {
  const auto it = UIImageDict.find(Key);
  return it == UIImageDict.end() ? nullptr : it->second;
}

// The leading number of an id's text; 0 when it has none.
long long IdNumber(const std::string& ID) {
  // from_chars leaves n at 0 when the text starts with no digit; "05010000" gives 5010000, leading
  // zeros and all.
  long long n = 0;
  std::from_chars(ID.data(), ID.data() + ID.size(), n);
  return n;
}

// Place 5 is row 1, column 1, so Left 46 and Top 85 with Rows 0; each row adds 35, each column 36,
// and Rows shifts the whole grid by whole rows.
int PlaceTop(int Place, int Rows) { return 50 + 35 * (Place / TSlots::kColumns) + 35 * Rows; }
int PlaceLeft(int Place) { return 10 + 36 * (Place % TSlots::kColumns); }

// The item never leaves its source slot while carried, so clearing these three globals is all it
// takes to put it back.
void DropCarriedItem() {
  ItemDragging = false;
  DraggedItemEntry = nullptr;
  DragSourceSlot = nullptr;
}

TSlots* GridOf(const TAImage* Slot) {
  for (TSlots& grid : InventoryGrids)
    if (grid.Holds(Slot)) return &grid;
  return nullptr;
}

// A first click picks up only from a slot with an icon. The next click on any slot ends the carry,
// and the two slots are swapped only when the same grid holds both.
void SlotClick(TAControl* Sender) {
  auto* slot = dynamic_cast<TAImage*>(Sender);
  if (!slot) return;
  if (!ItemDragging) {
    if (!slot->ImageEntry()) return;
    DragSourceSlot = slot;
    DraggedItemEntry = slot->ImageEntry();
    ItemDragging = true;
    return;
  }
  // The carried item always comes from the grid shown (a tab switch puts it back).
  if (TSlots* grid = GridOf(slot); grid && grid->Holds(DragSourceSlot)) grid->SwapPlace(DragSourceSlot, slot);
  DropCarriedItem();
}

// SetUIImageTop places the thumb from Y and the offset taken on mouse-down, and the Top is then
// clamped to 58..223. For example, Top 223 gives ItemScrollRows 17, so Move(-17) brings rows 17 to
// 22 into the clip band.
void ScrollStep(int Y, const TThumbDrag& Drag) {
  TAImage* thumb = Image(kItemThumbKey);
  if (!thumb) return;
  SetUIImageTop(kItemThumbKey, Y, Drag.MouseDownY);
  const int top = std::clamp(thumb->Top(), kItemThumbMin, kItemThumbMax);
  thumb->SetBounds(thumb->Left(), top, thumb->Width(), thumb->Height());
  ItemThumbTops[CurrentItemTab] = top;
  InventoryGrids[CurrentItemTab].Move(-ItemScrollRows(top));
}

// All three handlers share one TThumbDrag, so the offset taken on mouse-down is the one mouse-move
// uses. A fresh one starts with OnDrag false, so a drag left hanging is not continued.
void WireThumb() {
  TAImage* thumb = Image(kItemThumbKey);
  if (!thumb) return;
  auto drag = std::make_shared<TThumbDrag>();
  thumb->OnMouseDown = [drag](TAControl*, TMouseButton, TShiftState, int, int Y) {
    drag->MouseDownY = GetUIImageDeltaY(kItemThumbKey, Y);
    drag->OnDrag = true;
  };
  thumb->OnMouseUp = [drag](TAControl*, TMouseButton, TShiftState, int, int) { drag->OnDrag = false; };
  thumb->OnMouseMove = [drag](TAControl*, TShiftState, int, int Y) {
    if (drag->OnDrag) ScrollStep(Y, *drag);
  };
}

}  // namespace

// --- grids ------------------------------------------------------------------------------------

void TSlots::Create(TAForm& Form) {
  for (int i = 0; i < kCount; ++i) {
    auto* slot = NewControl<TAImage>(&Form);
    slot->SetBorderWidth(0);
    slot->SetCanMoveHandle(false);
    slot->SetBounds(PlaceLeft(i), PlaceTop(i, 0), 35, 35);
    slot->Tag = i;
    slot->OnMouseDown = [](TAControl* Sender, TMouseButton, TShiftState, int, int) { SlotClick(Sender); };
    FSlots[i] = slot;
  }
  ClipVisible();
}

void TSlots::Hide() {
  for (TAImage* slot : FSlots)
    if (slot) slot->SetVisible(false);
}

void TSlots::ClipVisible() {
  for (TAImage* slot : FSlots)
    if (slot) slot->SetVisible(slot->Top() > 20 && slot->Top() < 250);
}

void TSlots::Move(int Rows) {
  for (int i = 0; i < kCount; ++i)
    if (TAImage* slot = FSlots[i]) slot->SetBounds(slot->Left(), PlaceTop(i, Rows), slot->Width(), slot->Height());
  ClipVisible();
}

void TSlots::AddItem(const std::string& ID) {
  // Ids with a category folder read their icon from the item data under the id's first four
  // characters, for example "02000005" under 0200.img; others are looked up as character
  // equipment.
  const std::string folder = ItemCategoryDir(ID);
  std::string path;
  if (!folder.empty())
    path = "Item.xq/" + folder + "/" + ID.substr(0, 4) + ".img/" + ID + "/info/icon";
  else
    path = "Character.xq/" + GetEquipFolder(ID) + ID + ".img/info/icon";
  TXQIMGEntry* icon = CacheUISkin(path);
  if (!icon) return;
  // The scan runs in array order, so the item lands in the lowest empty place, whichever slot
  // image sits there after earlier swaps.
  for (TAImage* slot : FSlots) {
    if (!slot || slot->ImageEntry()) continue;
    slot->SetImageEntry(icon);
    const TXQIMGEntry* parent = icon->ParentNode();
    // When the icon's parent yields an icon canvas, the slot takes that canvas's size instead of
    // 35 x 35.
    const TXQIMGEntry* canvas = parent && parent->Get("icon") ? parent->Get2("icon") : nullptr;
    if (canvas && canvas->Canvas())
      slot->SetBounds(slot->Left(), slot->Top(), canvas->Canvas()->Width(), canvas->Canvas()->Height());
    slot->ID = ID;
    return;
  }
}

void TSlots::SwapPlace(TAImage* A, TAImage* B) {
  if (!A || !B || A == B || !Holds(A) || !Holds(B)) return;
  const int a = A->Tag, b = B->Tag;
  FSlots[a] = B;
  FSlots[b] = A;
  // A takes B's place and B takes A's. For example, Tags 0 and 5 become 5 and 0 when unscrolled, A
  // moving to (46, 85) and B to (10, 50).
  const int aLeft = A->Left(), aTop = A->Top();
  A->SetBounds(B->Left(), B->Top(), A->Width(), A->Height());
  B->SetBounds(aLeft, aTop, B->Width(), B->Height());
  A->Tag = b;
  B->Tag = a;
  // The source may have been scrolled out of view while its item was carried.
  ClipVisible();
}

bool TSlots::Holds(const TAImage* Slot) const {
  if (!Slot || Slot->Tag < 0 || Slot->Tag >= kCount) return false;
  return FSlots[Slot->Tag] == Slot;
}

// --- window -----------------------------------------------------------------------------------

int ItemScrollRows(int ThumbTop) {
  // Integer division truncates toward zero, as the grid's move expects.
  return -((50 - std::clamp(ThumbTop, kItemThumbMin, kItemThumbMax)) / 10);
}

// False before the first build, and false once the registered item window is no longer the one the
// grids point into.
bool ItemFormBuilt() { return GridsForm && ItemForm() == GridsForm; }

void AddInventoryItem(const std::string& ID) {
  if (!ItemFormBuilt()) return;
  // The tab follows the id's millions, and the grid order is not the number order: 2 goes to grid
  // 1, 3 to grid 3, 4 to grid 2 and 5 to grid 4. Anything else, unreadable ids included, goes to
  // grid 0.
  switch (IdNumber(ID) / 1000000) {
    case 2: InventoryGrids[1].AddItem(ID); break;
    case 3: InventoryGrids[3].AddItem(ID); break;
    case 4: InventoryGrids[2].AddItem(ID); break;
    case 5: InventoryGrids[4].AddItem(ID); break;
    default: InventoryGrids[0].AddItem(ID); break;
  }
}

void SelectInventoryTab(int N) {
  if (N < 0 || N > 4 || !ItemFormBuilt()) return;
  const std::string tabs = std::string(kItemPath) + "Tab/enabled/";
  for (int i = 0; i < 5; ++i)
    if (TAImage* tab = Image(tabs + std::to_string(i))) tab->SetVisible(i == N);
  // Every grid is hidden before N's is shown, so exactly one grid is visible. N's slots kept the
  // places of their last scroll, which matches the thumb Top restored from ItemThumbTops[N].
  for (TSlots& grid : InventoryGrids) grid.Hide();
  if (TAImage* thumb = Image(kItemThumbKey))
    thumb->SetBounds(thumb->Left(), ItemThumbTops[N], thumb->Width(), thumb->Height());
  CurrentItemTab = N;
  DropCarriedItem();
  InventoryGrids[N].ClipVisible();
}

void CloseItemForm() {
  // The carried icon belongs to the window: it must not follow the mouse once the window is gone.
  if (ItemDragging) DropCarriedItem();
  if (TAForm* form = ItemForm()) form->SetVisible(false);
}

void CreateItemForm() {
  if (!UIEngine) return;
  const std::string I = kItemPath;
  const bool built = ItemFormBuilt();
  CreateUIForm(kItemFormPath, 417, 200);
  TAForm* form = ItemForm();
  if (!form) return;  // no skin: no window, and nothing goes onto another one
  if (built) {
    // Grids, items and the chosen tab stay as they were left.
    WireThumb();
    return;
  }
  CreateUIButtonAs("ItemFormClose", "UI.xq/Basic.img/BtClose3", 150, 5);
  if (const auto close = UIButtonDict.find("ItemFormClose"); close != UIButtonDict.end())
    close->second->OnMouseDown = [](TAControl*, TMouseButton, TShiftState, int, int) { CloseItemForm(); };

  CreateUIImage(I + "backgrnd2", 0, 0);
  CreateUIImage(I + "backgrnd3", 0, 0);
  for (int i = 0; i < 5; ++i) {
    CreateUIImage(I + "Tab/disabled/" + std::to_string(i), 0, 0);
    CreateUIImage(I + "Tab/enabled/" + std::to_string(i), 0, 0);
  }

  // A new window: the grids of an earlier one went with it.
  GridsForm = form;
  DropCarriedItem();
  ItemThumbTops.fill(kItemThumbMin);
  for (TSlots& grid : InventoryGrids) {
    grid.FSlots.fill(nullptr);
    grid.Create(*form);
  }
  SelectInventoryTab(0);
  // Grid 4 gets three slots, "05010000" taking two because a repeat takes the next empty place.
  // Grid 1 gets three items and grid 0 gets one.
  for (const char* id : kDemoItems) AddInventoryItem(id);

  for (const char* name : {"BtCoin3", "BtFull3", "BtSmall3", "BtPoint0", "BtBits3", "BtDisassemble3", "BtExtract3",
                           "BtGather3", "BtSort3", "BtToad3", "BtUpgrade3", "BtAppraise3", "BtPot3"})
    CreateUIButton(I + name, 0, 0);

  CreateUIImageAs("ItemSlotVScr", std::string(kScrollPath) + "base", 153, 47, 1.0f, 17.7f);
  CreateUIImageAs("ItemSlotVScr/prev0", std::string(kScrollPath) + "prev0", 153, 47);
  CreateUIImageAs("ItemSlotVScr/next0", std::string(kScrollPath) + "next0", 153, 247);
  CreateUIImageAs(kItemThumbKey, std::string(kScrollPath) + "thumb0", 153, kItemThumbMin);
  if (TAImage* thumb = Image(kItemThumbKey)) thumb->SetBounds(thumb->Left(), thumb->Top(), 11, 26);
  WireThumb();

  for (int i = 0; i < 5; ++i)
    if (TAImage* tab = Image(I + "Tab/disabled/" + std::to_string(i)))
      tab->OnMouseDown = [i](TAControl*, TMouseButton, TShiftState, int, int) { SelectInventoryTab(i); };

  CreateUILabel("ItemQuil", "991,332,550", 52, 268, 0);
  CreateUILabel("ItemTolloPoints", "601,888", 97, 285, 0);
}

void DrawDraggedItem() {
  // Draws nothing unless a carry is on, the engine has a canvas and a parent, and the icon's
  // texture is already in the cache.
  if (!DraggedItemEntry || !UIEngine || !UIEngine->Canvas() || !UIEngine->Parent()) return;
  const auto texture = UITextureCache.find(DraggedItemEntry);
  if (texture == UITextureCache.end() || !texture->second) return;
  const TPointI client = UIEngine->Parent()->CursorClientPos();
  const TPointI at = UIEngine->ScaleToDisplay(client.X, client.Y);
  UIEngine->Canvas()->Draw(texture->second, static_cast<float>(at.X), static_cast<float>(at.Y), gfx::kBlendNormal);
}

/*
 * Implements the check box, progress bar and drop panel. Each constructor sets csCreating so that
 * position and size setters skip parent clamping while defaults are applied, and clears it at the
 * end. Progress bars drag their window through the shared HandleDrag helpers and the one
 * ProgressGrab point. Drop panels share one DragSource across all panels. A left press on a filled
 * cell records it, a move with the left button held marks the drag and its drawing position, and
 * the release swaps the source item with the cell under the pointer. The drag is then cleared.
 */
#include "gui/ACheckBox.h"

#include <algorithm>
#include <utility>

#include "gui/AForm.h"
#include "gui/AListBox.h"
#include "gui/ControlEngine.h"

namespace {

// The one grab point that every progress bar passes to the drag helpers on press, move and
// release.
TPointI ProgressGrab;
// At most one drag exists across all drop panels. It is cleared after each release that completes
// a drop, when its panel rebuilds its cells, and when its panel is destroyed.
TDragSource DragSource;
// Where the dragged picture is drawn, 4 pixels up and left of the pointer of the last qualifying
// move.
TPointI DragPosition;

// Returns an empty texture when there is no engine, no image library, no entry, or no texture for
// the entry, so callers test the result.
TTexture Lookup(const TCustomEngine* Engine, const TXQIMGEntry* Entry) {
  const TTextureDict* lib = Engine ? Engine->ImageLib() : nullptr;
  if (!lib || !Entry) return {};
  const auto it = lib->find(Entry);
  return it == lib->end() ? TTexture{} : it->second;
}

// Converts edges to position and size, e.g. Rect(10, 20, 26, 36) gives {10, 20, 16, 16}.
gfx::RectF Rect(float L, float T, float R, float B) { return {L, T, R - L, B - T}; }

}  // namespace

// Returns a copy of the drag as it stands at the time of the call.
TDragSource DropPanelDragSource() { return DragSource; }

// --- check box ---------------------------------------------------------------------------------

TCustomACheckBox::TCustomACheckBox() {
  ControlState |= csCreating;
  SetBounds(0, 0, 120, 24);
  SetBorderColor(0x80FFFFFFu);
  SetBorderWidth(0);
  SetFont("tahoma10b");
  SetFontColor({0xFFFFFFFFu, 0xFFFFFFFFu});
  SetMargin(3);
  SetTabStop(true);
  BoxColor.SetFillColor(0xFFBBBBBBu, 0xFFBBBBBBu, 0xFFEEEEEEu, 0xFFEEEEEEu);
  // The complement is cast to 8 bits so that only the csCreating flag is cleared from the state.
  ControlState &= static_cast<std::uint8_t>(~csCreating);
}

void TCustomACheckBox::SetBoxImageChecked(TXQIMGEntry* Value) {
  FBoxImageChecked = Value;
  // The cached texture is refreshed only while an engine is attached.
  if (AEngine()) FAImageChecked = Lookup(AEngine(), Value);
}

void TCustomACheckBox::SetBoxImageUnChecked(TXQIMGEntry* Value) {
  FBoxImageUnChecked = Value;
  if (AEngine()) FAImageUnChecked = Lookup(AEngine(), Value);
}

// The box sits inside the border and margin on the left, centred in the inner height. With Height
// 24, border 0, margin 3 and BoxSize 16, the top is ClientTop + 3 + 9 - 8 = ClientTop + 4.
TPointI TCustomACheckBox::BoxOrigin() const {
  const int b = BorderWidth(), m = Margin();
  return {ClientLeft() + b + m, ClientTop() + b + m + (Height() - 2 * b - 2 * m) / 2 - BoxSize / 2};
}

void TCustomACheckBox::KeyDown(std::uint16_t& Key, TShiftState Shift) {
  // Space toggles unless ReadOnly; the base class then handles Tab navigation and OnKeyDown.
  if (Key == vk::Space && !ReadOnly) Checked = !Checked;
  TWControl::KeyDown(Key, Shift);
}

void TCustomACheckBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const TPointI box = BoxOrigin();
  // Only a release inside the box square toggles, not one on the caption. X and Y are absolute,
  // like BoxOrigin. The toggle runs before the base call, so OnMouseUp sees the new state.
  if (!ReadOnly && X >= box.X && X < box.X + BoxSize && Y >= box.Y && Y < box.Y + BoxSize) Checked = !Checked;
  TWControl::MouseUp(Button, Shift, X, Y);
}

void TCustomACheckBox::Paint() {
  TGuiCanvas* canvas = Canvas();
  if (!canvas) return;
  PaintBorderStrips(*this, *canvas);
  // Transparent skips only the inner image; the border strips are still drawn.
  if (!Transparent) PaintInnerImage(*this, *canvas);
  const TPointI box = BoxOrigin();
  const auto bx = static_cast<float>(box.X), by = static_cast<float>(box.Y), size = static_cast<float>(BoxSize);
  // The focused check box gets a faint additive frame one pixel outside its box.
  if (AEngine() && AEngine()->ActiveControl() == this)
    canvas->FrameRect(Rect(bx - 1, by - 1, bx + size + 1, by + size + 1), 0x20000000u, gfx::kBlendAdd);
  // When either image is set, the drawn box is skipped entirely. If the current state has no
  // texture, nothing is drawn in the box.
  const bool images = FBoxImageChecked || FBoxImageUnChecked;
  if (images) {
    // The picture of the state fills the box.
    if (const TTexture texture = Checked ? FAImageChecked : FAImageUnChecked)
      canvas->DrawStretchRegion(texture, {0, 0, canvas->TextureWidth(texture), canvas->TextureHeight(texture)},
                                Rect(bx, by, bx + size, by + size), gfx::kWhite4, gfx::kBlendNormal);
    return;
  }
  canvas->FrameRect(Rect(bx, by, bx + size, by + size), BoxBorderColor, gfx::kBlendNormal);
  canvas->FillRect(Rect(bx + 1, by + 1, bx + size - 1, by + size - 1), BoxColor.Corners(), gfx::kBlendNormal);
  if (!Checked) return;
  // The check mark is built from the inner bounds. For a 16 pixel box at (0,0): L 2, R 14, T 1, B
  // 14, giving corners (3,6.5), (7,11), (7,15) and (2,9.5).
  const float L = bx + 2, R = bx + size - 2, T = by + 1, B = by + size - 2;
  canvas->FillQuad({gfx::PointF{L + 1, T + (B - T) / 2 - 1}, gfx::PointF{L + (R - L) / 2 - 1, B - 3},
                    gfx::PointF{L + (R - L) / 2 - 1, B + 1}, gfx::PointF{L, T + (B - T) / 2 + 2}},
                   BoxCheckColor, gfx::kBlendNormal);
}

// --- progress bar ------------------------------------------------------------------------------

TCustomAProgressBar::TCustomAProgressBar() {
  ControlState |= csCreating;
  SetBounds(0, 0, 102, 26);
  SetBorderWidth(1);
  SetBorderColor(0x80FFFFFFu);
  SetFont("tahoma10b");
  SetFontColor({0xFFFFFFFFu, 0xFFFFFFFFu});
  SetMargin(1);
  ProgressColor.SetFillColor(0xFFFFD040u, 0xFFFFD040u, 0xFFFF8020u, 0xFFFF8020u);
  ControlState &= static_cast<std::uint8_t>(~csCreating);
}

void TCustomAProgressBar::SetMax(std::uint16_t Value) {
  // A maximum of zero becomes 1 so that Paint never divides by zero. Min and position are then
  // pulled down so that neither exceeds the maximum.
  FMax = Value == 0 ? 1 : Value;
  FMin = std::min(FMin, FMax);
  FPosition = std::min(FPosition, FMax);
}

void TCustomAProgressBar::SetMin(std::uint16_t Value) {
  // The minimum is capped at the maximum, and the position is raised to stay at or above it.
  FMin = std::min(Value, FMax);
  FPosition = std::max(FPosition, FMin);
}

void TCustomAProgressBar::SetPosition(std::int32_t Value) {
  // Clamping happens in 32 bits before the narrowing cast, so -5 becomes FMin and 70000 becomes
  // FMax instead of wrapping.
  FPosition = static_cast<std::uint16_t>(std::clamp<std::int32_t>(Value, FMin, FMax));
}

void TCustomAProgressBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // With CanMoveHandle the bar drags its window; the base call still runs focus handling and
  // OnMouseDown.
  if (CanMoveHandle) HandleDragDown(*this, Button, X, Y, ProgressGrab);
  TAControl::MouseDown(Button, Shift, X, Y);
}

void TCustomAProgressBar::MouseMove(TShiftState Shift, int X, int Y) {
  if (CanMoveHandle) HandleDragMove(*this, X, Y, ProgressGrab);
  TAControl::MouseMove(Shift, X, Y);
}

void TCustomAProgressBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (CanMoveHandle) HandleDragUp(*this, Button);
  TAControl::MouseUp(Button, Shift, X, Y);
}

void TCustomAProgressBar::Paint() {
  TGuiCanvas* canvas = Canvas();
  if (!canvas) return;
  PaintBorderStrips(*this, *canvas);
  PaintInnerImage(*this, *canvas);
  const int x = ClientLeft(), y = ClientTop(), b = BorderWidth(), m = Margin();
  // The fill width is proportional to position over maximum and rounded by RoundEven. With
  // Position 50, Max 100, Width 102, border 1 and margin 1, f = 50 and the fill spans x+2 to x+50.
  // Nothing is filled until f passes the inner left edge.
  const std::int32_t f = RoundEven(static_cast<double>(FPosition) / FMax * (Width() - b - m));
  if (f > 0 && f > b + m)
    canvas->FillRect(Rect(static_cast<float>(x + b + m), static_cast<float>(y + b + m), static_cast<float>(x + f),
                          static_cast<float>(y + Height() - b - m)),
                     ProgressColor.Corners(), gfx::kBlendNormal);
}

// --- drop panel --------------------------------------------------------------------------------

TCustomADropPanel::TCustomADropPanel() {
  ControlState |= csCreating;
  // The current size is kept here; the real size is fitted below once the grid exists.
  SetBounds(10, 10, Width(), Height());
  SetBorderColor(0x80FFFFFFu);
  // The base setters are called directly, so the panel's overrides, which refit the size, are not
  // triggered; FitSize runs once below.
  TWControl::SetBorderWidth(0);
  SetFont("tahoma10b");
  SetFontColor({0xFFFFFFFFu, 0xFFFFFFFFu});
  TWControl::SetMargin(1);
  ItemColor.SetFillColor(0xFF4090F0u, 0xFF4090F0u, 0xFF4090F0u, 0xFF4090F0u);
  ResizeCells();
  FitSize();
  ControlState &= static_cast<std::uint8_t>(~csCreating);
}

TCustomADropPanel::~TCustomADropPanel() {
  // Forgetting the drag here means no later drop reads cells of a destroyed panel.
  if (DragSource.Panel == this) DragSource = {};
}

void TCustomADropPanel::ResizeCells() {
  // A drag from this panel cannot outlive its cells.
  if (DragSource.Panel == this) DragSource = {};
  // Every cell is reset to an empty item, so resizing loses all items. Cells are row-major: index
  // = column + Columns * row.
  FItems.assign(static_cast<std::size_t>(FColumns) * static_cast<std::size_t>(FRows), TItem{});
}

void TCustomADropPanel::FitSize() {
  // Both overrides ignore their argument and recompute from the grid.
  SetWidth(0);
  SetHeight(0);
}

void TCustomADropPanel::SetWidth(std::int32_t) {
  // A margin lies before each column and after the last. For example, 100 columns of 32 with
  // border 0 and margin 1 give 3200 + 0 + 101 = 3301.
  TWControl::SetWidth(FRowWidth * FColumns + 2 * BorderWidth() + Margin() * (FColumns + 1));
}

void TCustomADropPanel::SetHeight(std::int32_t) {
  TWControl::SetHeight(FRowHeight * FRows + 2 * BorderWidth() + Margin() * (FRows + 1));
}

void TCustomADropPanel::SetColumns(std::int32_t Value) {
  // At least one column; the items are cleared because the cells are rebuilt.
  FColumns = std::max(1, Value);
  ResizeCells();
  SetWidth(0);
}

void TCustomADropPanel::SetRows(std::int32_t Value) {
  FRows = std::max(1, Value);
  ResizeCells();
  SetHeight(0);
}

void TCustomADropPanel::SetRowWidth(std::int32_t Value) {
  // A cell is at least 8 pixels wide.
  FRowWidth = std::max(8, Value);
  SetWidth(0);
}

void TCustomADropPanel::SetRowHeight(std::int32_t Value) {
  FRowHeight = std::max(8, Value);
  SetHeight(0);
}

void TCustomADropPanel::SetMargin(std::uint16_t Value) {
  // A margin of 0 becomes 1, so neighbouring cells never touch.
  TWControl::SetMargin(Value == 0 ? 1 : Value);
  FitSize();
}

void TCustomADropPanel::SetBorderWidth(std::uint16_t Value) {
  TWControl::SetBorderWidth(Value);
  FitSize();
}

TItem* TCustomADropPanel::GetItem(std::int32_t Index) {
  // Returns null for any index outside the grid, including the -1 from CellAt.
  return Index >= 0 && Index < static_cast<std::int32_t>(FItems.size()) ? &FItems[static_cast<std::size_t>(Index)]
                                                                        : nullptr;
}

void TCustomADropPanel::ClearItem(std::int32_t Index) {
  if (TItem* item = GetItem(Index)) *item = TItem{};
}

void TCustomADropPanel::ClearAll() {
  for (TItem& item : FItems) item = TItem{};
}

// Columns and rows are matched separately in absolute coordinates. With ClientLeft 0, border 0,
// margin 1 and RowWidth 32, column 0 spans 1 to 32 and column 1 spans 34 to 65, so X = 33 gives
// -1.
std::int32_t TCustomADropPanel::CellAt(int X, int Y) const {
  const int x = ClientLeft(), y = ClientTop(), b = BorderWidth(), m = Margin();
  std::int32_t column = -1, row = -1;
  for (std::int32_t c = 0; c < FColumns; ++c) {
    const int left = x + b + m + c * (m + FRowWidth);
    if (X >= left && X < left + FRowWidth) {
      column = c;
      break;
    }
  }
  for (std::int32_t r = 0; r < FRows; ++r) {
    const int top = y + b + m + r * (m + FRowHeight);
    if (Y >= top && Y < top + FRowHeight) {
      row = r;
      break;
    }
  }
  return column < 0 || row < 0 ? -1 : column + FColumns * row;
}

void TCustomADropPanel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  BringToFront();
  if (Button == TMouseButton::mbLeft) {
    const std::int32_t cell = CellAt(X, Y);
    const TItem* item = GetItem(cell);
    // A drag can start only from a left press on a filled cell. Any other left press cancels a
    // pending source, even one in another panel.
    DragSource = item && item->ID != -1 ? TDragSource{this, cell} : TDragSource{};
  }
  TWControl::MouseDown(Button, Shift, X, Y);
}

void TCustomADropPanel::MouseMove(TShiftState Shift, int X, int Y) {
  // Movement starts the drag only while the left button alone is held (the double-click flag is
  // ignored) and CanDrag is set.
  if (DragSource.Panel && (Shift & ~ssDouble) == ssLeft && CanDrag) {
    FDragItem = true;
    DragPosition = {X - 4, Y - 4};
  }
  TWControl::MouseMove(Shift, X, Y);
}

void TCustomADropPanel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // The base call comes first, so OnMouseUp handlers see the items before the swap.
  TWControl::MouseUp(Button, Shift, X, Y);
  if (!FDragItem) {
    // A release outside the dragging panel arrives here, so the engine's previous control tells
    // whether another drop panel was dragging.
    auto* origin = AEngine() ? dynamic_cast<TCustomADropPanel*>(AEngine()->PreviousControl()) : nullptr;
    if (!origin || !origin->DragItem()) return;
  }
  const std::int32_t cell = CellAt(X, Y);
  TItem* target = GetItem(cell);
  TItem* source = DragSource.Panel ? DragSource.Panel->GetItem(DragSource.Index) : nullptr;
  // Dropping on the source cell, on a margin, or with no source moves nothing; the drag is cleared
  // in every case.
  if (target && source && target != source) std::swap(*target, *source);
  DragSource = {};
  FDragItem = false;
}

void TCustomADropPanel::Paint() {
  TGuiCanvas* canvas = Canvas();
  if (!canvas) return;
  PaintBorderStrips(*this, *canvas);
  PaintInnerImage(*this, *canvas);
  // Empty cells are filled with ItemColor only when the panel has its own background image.
  const bool ownImage = static_cast<bool>(AImage());
  const int x = ClientLeft(), y = ClientTop(), b = BorderWidth(), m = Margin();
  for (std::int32_t r = 0; r < FRows; ++r) {
    for (std::int32_t c = 0; c < FColumns; ++c) {
      const std::int32_t index = c + FColumns * r;
      const TItem& item = FItems[static_cast<std::size_t>(index)];
      const auto left = static_cast<float>(x + b + m + c * (m + FRowWidth));
      const auto top = static_cast<float>(y + b + m + r * (m + FRowHeight));
      const gfx::RectF cell{left, top, static_cast<float>(FRowWidth), static_cast<float>(FRowHeight)};
      // A cell with ID -1 draws nothing, even if it still holds an image.
      const TTexture texture = item.ID != -1 ? Lookup(AEngine(), item.Image) : TTexture{};
      if (texture) {
        // The source cell is dimmed while its item is being dragged.
        const bool dragged = FDragItem && DragSource.Panel == this && DragSource.Index == index;
        canvas->DrawStretchRegion(texture, {0, 0, canvas->TextureWidth(texture), canvas->TextureHeight(texture)}, cell,
                                  dragged ? gfx::SameColor4(0xFFBBBBBBu) : gfx::kWhite4, gfx::kBlendNormal);
      } else if (ownImage) {
        canvas->FillRect(cell, ItemColor.Corners(), gfx::kBlendNormal);
      }
    }
  }
  // The dragged picture is drawn last, on top of the cells, at cell size, and only by a panel
  // whose own drag flag is set.
  if (DragSource.Panel && FDragItem) {
    const TItem* source = DragSource.Panel->GetItem(DragSource.Index);
    if (const TTexture texture = source ? Lookup(AEngine(), source->Image) : TTexture{})
      canvas->DrawStretchRegion(texture, {0, 0, canvas->TextureWidth(texture), canvas->TextureHeight(texture)},
                                {static_cast<float>(DragPosition.X), static_cast<float>(DragPosition.Y),
                                 static_cast<float>(FRowWidth), static_cast<float>(FRowHeight)},
                                gfx::kWhite4, gfx::kBlendNormal);
  }
}

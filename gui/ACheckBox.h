#pragma once
// A check box (toggles with a release on its box or the space bar), a progress bar (filled in
// proportion to a 16-bit position; also drags its window) and a drop panel (a grid of item cells
// whose items can be dragged to a cell of the same or another drop panel).
#include <cstdint>
#include <vector>

#include "gui/AControls.h"

class TCustomACheckBox : public TWControl {
public:
  TCustomACheckBox();
  const char* KindName() const override { return "CheckBox"; }

  gfx::Color BoxBorderColor = 0xFF666666u;
  gfx::Color BoxCheckColor = 0xFF4090F0u;
  TFillColor BoxColor;
  gfx::Color BoxImageAlpha = 0xFFFFFFFFu;
  std::uint8_t BoxSize = 16;
  bool Checked = true;
  bool ReadOnly = false;
  bool Transparent = true;

  TXQIMGEntry* BoxImageChecked() const { return FBoxImageChecked; }
  TXQIMGEntry* BoxImageUnChecked() const { return FBoxImageUnChecked; }
  void SetBoxImageChecked(TXQIMGEntry* Value);
  void SetBoxImageUnChecked(TXQIMGEntry* Value);
  TTexture AImageChecked() const { return FAImageChecked; }
  TTexture AImageUnChecked() const { return FAImageUnChecked; }
  // The top-left corner of the box.
  TPointI BoxOrigin() const;

  void KeyDown(std::uint16_t& Key, TShiftState Shift) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Paint() override;

protected:
  void Created() override { SetText(Name()); }

private:
  TTexture FAImageChecked, FAImageUnChecked;
  TXQIMGEntry* FBoxImageChecked = nullptr;
  TXQIMGEntry* FBoxImageUnChecked = nullptr;
};

class TACheckBox : public TCustomACheckBox {};

class TCustomAProgressBar : public TAControl {
public:
  TCustomAProgressBar();
  const char* KindName() const override { return "ProgressBar"; }

  bool CanMoveHandle = true;
  TFillColor ProgressColor;
  bool ShowPercentage = true;
  std::uint16_t Max() const { return FMax; }
  std::uint16_t Min() const { return FMin; }
  std::uint16_t Position() const { return FPosition; }
  void SetMax(std::uint16_t Value);
  void SetMin(std::uint16_t Value);
  void SetPosition(std::int32_t Value);

  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Paint() override;

private:
  std::uint16_t FMax = 100;
  std::uint16_t FMin = 0;
  std::uint16_t FPosition = 0;
};

class TAProgressBar : public TCustomAProgressBar {};

struct TItem {
  std::int32_t ID = -1;  // -1: an empty cell
  TXQIMGEntry* Image = nullptr;
  std::uint16_t Quantity = 0;
};
using TItems = std::vector<TItem>;

class TCustomADropPanel : public TWControl {
public:
  TCustomADropPanel();
  ~TCustomADropPanel() override;
  const char* KindName() const override { return "DropPanel"; }

  bool CanDrag = true;
  TFillColor ItemColor;
  bool DragItem() const { return FDragItem; }
  void SetDragItem(bool Value) { FDragItem = Value; }
  std::int32_t Columns() const { return FColumns; }
  std::int32_t Rows() const { return FRows; }
  std::int32_t RowWidth() const { return FRowWidth; }
  std::int32_t RowHeight() const { return FRowHeight; }
  void SetColumns(std::int32_t Value);
  void SetRows(std::int32_t Value);
  void SetRowWidth(std::int32_t Value);
  void SetRowHeight(std::int32_t Value);
  void SetMargin(std::uint16_t Value) override;
  void SetBorderWidth(std::uint16_t Value) override;
  // The size follows from the cells: the given value is ignored.
  void SetWidth(std::int32_t Value) override;
  void SetHeight(std::int32_t Value) override;

  TItem* GetItem(std::int32_t Index);
  void ClearItem(std::int32_t Index);
  void ClearAll();
  // The cell index under (X, Y), or -1 (margins between cells hit nothing).
  std::int32_t CellAt(int X, int Y) const;

  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Paint() override;

private:
  void ResizeCells();
  void FitSize();

  std::int32_t FColumns = 100;
  TItems FItems;
  std::int32_t FRows = 100;
  std::int32_t FRowHeight = 32;
  std::int32_t FRowWidth = 32;
  bool FDragItem = false;
};

class TADropPanel : public TCustomADropPanel {};

// The item being dragged between drop panels: its panel and cell, or none.
struct TDragSource {
  TCustomADropPanel* Panel = nullptr;
  std::int32_t Index = -1;
};
TDragSource DropPanelDragSource();

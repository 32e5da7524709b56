#pragma once
// The "Chair" picker: seats the standing avatar on a chair of the Install items, with the chair's
// effect layers, its item effect and, for chairs that have one, its mount; the "Dye" page
// recolours the chair. The avatar leaves the chair by walking.
#include <string>

#include "app/PickerForm.h"
#include "core/ColorUtils.h"

class QLineEdit;
class QTabWidget;
class TDyeGrid;

class TChairForm : public TPickerForm {
public:
  explicit TChairForm(QWidget* Parent = nullptr);

  TPickerGrid* ChairGrid() const { return FChairGrid; }
  TDyeGrid* DyeGrid() const { return FDyeGrid; }
  const std::string& ChairID() const { return FChairID; }

  void ChairGridClickCell(int Row);
  void DyeGridClickCell(int Row);
  void Edit1Change();

protected:
  void Fill() override;

private:
  // Chair, its mount and its item effect made again with the dye row's colour effect.
  void Seat(TColorEffect ColorEffect, int Value);

  TPickerGrid* FChairGrid = nullptr;
  TDyeGrid* FDyeGrid = nullptr;
  QLineEdit* FEdit1 = nullptr;
  QTabWidget* FPageControl1 = nullptr;
  std::string FChairID;
};

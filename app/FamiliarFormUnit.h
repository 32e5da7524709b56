#pragma once
// The "Familiar" picker: choosing a familiar card puts its monster beside the avatar with a name
// tag; the "Dye" page recolours it; "Remove" takes familiar and tag away.
#include <string>

#include "app/PickerForm.h"

class QLineEdit;
class QPushButton;
class QTabWidget;
class TDyeGrid;

class TFamiliarForm : public TPickerForm {
public:
  explicit TFamiliarForm(QWidget* Parent = nullptr);

  TPickerGrid* FamiliarGrid() const { return FFamiliarGrid; }
  TDyeGrid* DyeGrid() const { return FDyeGrid; }
  QPushButton* RemoveButton() const { return FButton1; }
  bool IsZRA() const { return FIsZRA; }
  const std::string& FamiliarID() const { return FFamiliarID; }

  void FamiliarGridClickCell(int Row);
  void DyeGridClickCell(int Row);
  void Button1Click();
  void Edit1Change();

protected:
  void Fill() override;

private:
  TPickerGrid* FFamiliarGrid = nullptr;
  TDyeGrid* FDyeGrid = nullptr;
  QLineEdit* FEdit1 = nullptr;
  QPushButton* FButton1 = nullptr;
  QTabWidget* FPageControl1 = nullptr;
  bool FIsZRA = false;
  std::string FFamiliarID;
};

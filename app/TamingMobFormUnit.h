#pragma once
// The "Mount" picker: choosing a mount seats the avatar on it (off any chair), the "Dye" page
// recolours it, "Remove" ends the ride.
#include <string>

#include "app/PickerForm.h"

class QLineEdit;
class QPushButton;
class QTabWidget;
class TDyeGrid;

class TTamingMobForm : public TPickerForm {
public:
  explicit TTamingMobForm(QWidget* Parent = nullptr);

  TPickerGrid* TamingMobGrid() const { return FTamingMobGrid; }
  TDyeGrid* DyeGrid() const { return FDyeGrid; }
  QPushButton* RemoveButton() const { return FButton1; }
  const std::string& TamingMobID() const { return FTamingMobID; }

  void TamingMobGridClickCell(int Row);
  void DyeGridClickCell(int Row);
  void Button1Click();
  void Edit1Change();

protected:
  void Fill() override;

private:
  TPickerGrid* FTamingMobGrid = nullptr;
  TDyeGrid* FDyeGrid = nullptr;
  QLineEdit* FEdit1 = nullptr;
  QPushButton* FButton1 = nullptr;
  QTabWidget* FPageControl1 = nullptr;
  std::string FTamingMobID;
};

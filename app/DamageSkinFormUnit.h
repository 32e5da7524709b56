#pragma once
// The "Damage Skin" picker: the damage skins of the Effect archive by number and digit set, with a
// sample digit; a click makes the damage numbers use that skin.
#include "app/PickerForm.h"

class QLabel;

class TDamageSkinForm : public TPickerForm {
public:
  explicit TDamageSkinForm(QWidget* Parent = nullptr);
  ~TDamageSkinForm() override;

  TPickerGrid* DamageGrid() const { return FDamageGrid; }
  QLabel* Image1() const { return FImage1; }
  QLabel* Label1() const { return FLabel1; }

  void DamageGridClickCell(int Row);

protected:
  void Fill() override;

private:
  TPickerGrid* FDamageGrid = nullptr;
  QLabel* FImage1 = nullptr;
  QLabel* FLabel1 = nullptr;
};

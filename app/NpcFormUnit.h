#pragma once
// The "Npc" picker: every NPC the String archive names, by id and name; the chosen one's standing
// picture; the NPC dropped beside the avatar; the ids dropped this way removed again; and the
// NPC's pictures recoloured with the dye rows.
#include <string>

#include <QImage>

#include "app/PickerForm.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TXQArchive;

class TAddNpcForm : public TPickerForm {
public:
  explicit TAddNpcForm(QWidget* Parent = nullptr);

  // Controls.
  QLabel* Image1() const { return FImage1; }
  QPushButton* Button1() const { return FButton1; }
  QPushButton* Button2() const { return FButton2; }
  QLineEdit* Edit2() const { return FEdit2; }
  QTabWidget* PageControl() const { return FPageControl; }
  TPickerGrid* NpcGrid() const { return FNpcGrid; }
  TDyeGrid* DyeGrid() const { return FDyeGrid; }

  // Handlers (the controls call them; Row is a row index among all rows of the list).
  void Edit2Change();
  void NpcGridClickCell(int Row);
  void Button1Click();
  void Button2Click();
  void DyeGridClickCell(int Row);

  // State.
  const std::string& NpcID() const { return FNpcID; }
  int SelectRow() const { return FSelectRow; }
  int NpcSelectRow() const { return FNpcSelectRow; }

protected:
  void Activated() override;
  void Fill() override;

private:
  void ApplyDye(int Row);

  QLabel* FImage1 = nullptr;
  QPushButton* FButton1 = nullptr;
  QPushButton* FButton2 = nullptr;
  QLineEdit* FEdit2 = nullptr;
  QTabWidget* FPageControl = nullptr;
  TPickerGrid* FNpcGrid = nullptr;
  TDyeGrid* FDyeGrid = nullptr;

  std::string FNpcID;
  TXQArchive* FXQ = nullptr;
  int FSelectRow = 0;
  int FNpcSelectRow = 0;
  QImage FPreview;
};

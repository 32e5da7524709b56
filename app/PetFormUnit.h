#pragma once
// The "Pet" picker: choosing a pet puts it with its name tag beside the avatar and lists the pet
// equipment made for it; choosing a piece of equipment dresses the pet; the "Dye" page recolours
// the pet; "Remove" takes pet, tag and equipment away. Also the dyeing of a node's pictures that
// every dye page uses.
#include <string>

#include "app/PickerForm.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TDyeGrid;
class TXQIMGEntry;

// Applies dye row Row (0 = the plain pictures; rows above 18 do nothing) to Entry's pictures: into
// the character-layer caches (ImageEntries, ImageTextures) when CharacterLayer is set, else into
// the map-layer caches (MapImageEntries, MapTextures). Nothing for a missing node.
void DyeEntry(TXQIMGEntry* Entry, unsigned Row, bool CharacterLayer);

class TPetForm : public TPickerForm {
public:
  explicit TPetForm(QWidget* Parent = nullptr);

  TPickerGrid* PetGrid() const { return FPetGrid; }
  TPickerGrid* PetEquipGrid() const { return FPetEquipGrid; }
  TDyeGrid* DyeGrid() const { return FDyeGrid; }
  QLineEdit* Edit2() const { return FEdit2; }
  QPushButton* RemoveButton() const { return FButton1; }

  void PetGridClickCell(int Row);
  void PetEquipGridClickCell(int Row);
  void DyeGridClickCell(int Row);
  void Button1Click();
  void Edit2Change();

  // The current pet's id (empty before the first choice).
  const std::string& PetID() const;
  int SelectRow() const { return FSelectRow; }
  int PetSelectRow() const { return FPetSelectRow; }

protected:
  void Fill() override;

private:
  TPickerGrid* FPetGrid = nullptr;
  TPickerGrid* FPetEquipGrid = nullptr;
  TDyeGrid* FDyeGrid = nullptr;
  QLineEdit* FEdit2 = nullptr;
  QPushButton* FButton1 = nullptr;
  QTabWidget* FPageControl1 = nullptr;
  int FSelectRow = 0;
  int FPetSelectRow = -1;
};

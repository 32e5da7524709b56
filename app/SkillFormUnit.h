#pragma once
// The "Skill" picker: the skills of a fixed list that the Skill archives hold ("Use List") and the
// keys bound to them ("Hotkey Settings"). Choosing a key for a listed skill binds it (a key holds
// one skill and a skill one key); the avatar casts a bound skill while its key is held.
#include <string>
#include <vector>

#include "app/PickerForm.h"

class QComboBox;

// The scan code of a key name of the key list ("A" to "Z", "insert", "home", "PgUp", "delete",
// "end", "PgDn"); 0 for any other name.
int HotkeyNameToDIK(const std::string& Name);

class TSkillForm : public TPickerForm {
public:
  // The skills the form offers, in list order.
  static const std::vector<std::string>& IDs();

  explicit TSkillForm(QWidget* Parent = nullptr);
  ~TSkillForm() override;

  TPickerGrid* SelectGrid() const { return FSelectGrid; }
  TPickerGrid* SkillGrid() const { return FSkillGrid; }
  QComboBox* ComBobox1() const { return FComBobox1; }
  int SelectRow() const { return FSelectRow; }

  // Handlers (Row is a row index among all rows of the list).
  void SelectGridClickCell(int Row);
  // Binds the skill of SelectRow to the key list's item Index (the empty last item binds nothing).
  void ComBobox1CloseUp(int Index);

protected:
  void Fill() override;

private:
  void AddBinding(const std::string& ID, const QString& Name, const QString& Key);

  TPickerGrid* FSelectGrid = nullptr;
  TPickerGrid* FSkillGrid = nullptr;
  QComboBox* FComBobox1 = nullptr;
  int FSelectRow = -1;
};

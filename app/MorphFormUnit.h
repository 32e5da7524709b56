#pragma once
// The "Morph" picker: lists the morph potions of the Consume items with the morph each one turns
// the avatar into (its file and its first walking picture); choosing one turns the standing avatar
// into that morph, "Remove" turns it back.
#include <string>

#include "app/PickerForm.h"

class QPushButton;

// A morph number four characters long: one to three characters get zeros in front, four stay;
// an empty value and a longer one give no number.
std::string PadMorphID(const std::string& Value);

class TMorphForm : public TPickerForm {
public:
  explicit TMorphForm(QWidget* Parent = nullptr);

  TPickerGrid* MorphGrid() const { return FMorphGrid; }
  QPushButton* RemoveButton() const { return FButton1; }

  void MorphGridClickCell(int Row);
  void Button1Click();

protected:
  void Fill() override;

private:
  TPickerGrid* FMorphGrid = nullptr;
  QPushButton* FButton1 = nullptr;
};

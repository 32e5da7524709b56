#pragma once
// The "Reactor" picker: every reactor of the Reactor archive by id and name, the chosen reactor's
// first picture, and reactors spawned on the ground below the avatar or removed again.
#include <string>

#include "app/PickerForm.h"

class QLabel;
class QPushButton;

class TReactorForm : public TPickerForm {
public:
  explicit TReactorForm(QWidget* Parent = nullptr);
  ~TReactorForm() override;

  // Controls.
  QLabel* Image1() const { return FImage1; }
  QPushButton* Button1() const { return FButton1; }
  QPushButton* Button2() const { return FButton2; }
  TPickerGrid* ReactorGrid() const { return FReactorGrid; }

  // Handlers (the controls call them; Row is a row index among all rows of the list).
  void ReactorGridClickCell(int Row);
  void Button1Click();
  void Button2Click();

  // State.
  const std::string& ReactorID() const { return FReactorID; }

protected:
  void Fill() override;

private:
  QLabel* FImage1 = nullptr;
  QPushButton* FButton1 = nullptr;
  QPushButton* FButton2 = nullptr;
  TPickerGrid* FReactorGrid = nullptr;

  std::string FReactorID;
};

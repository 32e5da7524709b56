#pragma once
// The pickers that decorate the avatar's name: "Medal" (a medal under the avatar), "Title" (a title
// above its head), "LabelRing" (a label ring's tag in place of the plain name box) and "ChatRing"
// (the skin of the avatar's chat balloons). Each lists only items whose skin the UI archive holds
// (titles are checked at the choice).
#include "app/ListPickerForm.h"

class QLabel;

class TMedalTagForm : public TListPickerForm {
public:
  explicit TMedalTagForm(QWidget* Parent = nullptr);

protected:
  void AddRows(TPickerGridModel& Model) override;
  void Choose(int Row) override;
  void Remove() override;
};

class TNickNameForm : public TListPickerForm {
public:
  explicit TNickNameForm(QWidget* Parent = nullptr);

protected:
  void AddRows(TPickerGridModel& Model) override;
  void Choose(int Row) override;
  void Remove() override;
};

class TLabelRingForm : public TListPickerForm {
public:
  explicit TLabelRingForm(QWidget* Parent = nullptr);

protected:
  void AddRows(TPickerGridModel& Model) override;
  void Choose(int Row) override;
  void Remove() override;
};

class TChatRingForm : public TListPickerForm {
public:
  explicit TChatRingForm(QWidget* Parent = nullptr);
  // The name of the chosen ring.
  QLabel* Label3() const { return FLabel3; }

protected:
  void AddRows(TPickerGridModel& Model) override;
  void Choose(int Row) override;
  void Remove() override;

private:
  QLabel* FLabel3 = nullptr;
};

#pragma once
// The pickers that hang an item effect on the avatar: "Cash Effect", "TotemEffect", "SoulEffect"
// and "Effect Ring". Each keeps at most one effect of its kind: a choice first removes every effect
// of that kind, "Remove" removes them.
#include "app/ListPickerForm.h"

class TCashForm : public TListPickerForm {
public:
  explicit TCashForm(QWidget* Parent = nullptr);

protected:
  void AddRows(TPickerGridModel& Model) override;
  bool Sorted() const override { return false; }
  bool LockUpdates() const override { return false; }
  void Choose(int Row) override;
  void Remove() override;
};

class TTotemEffectForm : public TListPickerForm {
public:
  explicit TTotemEffectForm(QWidget* Parent = nullptr);

protected:
  void AddRows(TPickerGridModel& Model) override;
  void Choose(int Row) override;
  void Remove() override;
};

// Column 4 holds the soul's skill, whose effect a choice shows.
class TSoulEffectForm : public TListPickerForm {
public:
  explicit TSoulEffectForm(QWidget* Parent = nullptr);

protected:
  void AddRows(TPickerGridModel& Model) override;
  void Choose(int Row) override;
  void Remove() override;
};

// A ring's item effect (as an equipment effect that becomes a ring effect) and its set's effect. A
// choice or "Remove" also ends every set effect that worn equipment started.
class TEffectRingForm : public TListPickerForm {
public:
  explicit TEffectRingForm(QWidget* Parent = nullptr);

  // The four ring ids that are listed but do nothing when chosen.
  static bool IsInertRing(const std::string& ID);

protected:
  void AddRows(TPickerGridModel& Model) override;
  void Choose(int Row) override;
  void Remove() override;
};

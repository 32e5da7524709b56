#pragma once
// The "Obj Info" dialog: every picture of the loaded map that sits in the map-layer caches (tiles,
// objects, backgrounds; not the portal, mini-map and mark pictures, nor mobs and NPCs), path and
// picture side by side, rebuilt at every showing.
#include "app/PickerForm.h"

class TImageInfoForm : public TPickerForm {
public:
  explicit TImageInfoForm(QWidget* Parent = nullptr);

  TPickerGrid* ImageInfoGrid() const { return FGrid; }

  // FormShow: rebuilds the list from the caches as they are now.
  void FormShow();

protected:
  void showEvent(QShowEvent* Event) override;

private:
  TPickerGrid* FGrid = nullptr;
};

#pragma once
// The "Android" picker: puts an android beside the avatar, dressed by one of the game's android
// definitions (with the definition's name tag) or, on the "Custom" page, from a character saved by
// the avatar builder into the "Images" folder beside the program. "Remove" takes android and tag
// away.
#include <filesystem>
#include <optional>
#include <string>

#include "app/PickerForm.h"
#include "app/SavedCharacters.h"

class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

// One to three characters get zeros in front to make four; any other length stays.
std::string PadAndroidNumber(const std::string& Value);
// Four, five or seven characters get zeros in front to make eight; any other length stays.
std::string PadItemID8(const std::string& Value);
// One character gets a zero in front; any other length stays.
std::string PadTwoDigits(const std::string& Value);
// The item ids an android definition (Etc.xq/Android/<File>) dresses in, each followed by "-": the
// values of "basic", the first option of every "costume" category, and for every skin the head that
// belongs to it.
std::string AndroidIDList(const std::string& File);

class TAndroidForm : public TPickerForm {
public:
  explicit TAndroidForm(QWidget* Parent = nullptr);

  TPickerGrid* AndroidGrid() const { return FAndroidGrid; }
  // Made at the first activation; none before.
  QListWidget* AvatarView() const { return FAvatarView; }
  QTabWidget* PageControl1() const { return FPageControl1; }
  QPushButton* RemoveButton() const { return FButton1; }

  // Where the saved characters are read from; by default "Images" in the program's folder.
  void SetImagesFolder(const std::filesystem::path& Folder) { FImagesFolder = Folder; }
  std::filesystem::path ImagesFolder() const;

  void AndroidGridClickCell(int Row);
  // Fills AvatarView anew from the saved characters when the "Custom" page is shown.
  void PageControl1Change();
  void AvatarViewImageSelect(int Index);
  void Button1Click();
  void Edit1Change();

protected:
  void Fill() override;

private:
  void CreateAvatarView();

  TPickerGrid* FAndroidGrid = nullptr;
  QListWidget* FAvatarView = nullptr;
  QWidget* FCustomPage = nullptr;
  QLineEdit* FEdit1 = nullptr;
  QPushButton* FButton1 = nullptr;
  QTabWidget* FPageControl1 = nullptr;
  std::filesystem::path FImagesFolder;
};

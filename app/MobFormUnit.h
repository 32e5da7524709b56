#pragma once
// The "Mob" picker: every mob the String archive names, by id and name; the chosen mob's standing
// picture; a number of them dropped around the avatar; the dropped kinds removed again; a mob kind
// recoloured with the dye rows; and every value of its image file on the "Info" page.
#include <string>
#include <vector>

#include <QImage>

#include "app/PickerForm.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TXQArchive;
class TXQIMGEntry;

class TAddMobForm : public TPickerForm {
public:
  // The most mobs one "Drop" places; a larger count drops this many.
  static constexpr int MaxDropCount = 100;

  explicit TAddMobForm(QWidget* Parent = nullptr);
  ~TAddMobForm() override;

  // Controls.
  QLabel* Image1() const { return FImage1; }
  QPushButton* Button1() const { return FButton1; }
  QLineEdit* Edit1() const { return FEdit1; }
  QPushButton* Button2() const { return FButton2; }
  QTabWidget* PageControl1() const { return FPageControl1; }
  QLineEdit* Edit2() const { return FEdit2; }
  TPickerGrid* MobGrid() const { return FMobGrid; }
  TDyeGrid* DyeGrid() const { return FDyeGrid; }
  QPlainTextEdit* Memo1() const { return FMemo1; }

  // Handlers (the controls call them; Row is a row index among all rows of the list).
  void Edit2Change();
  void MobGridClickCell(int Row);
  void Button1Click();
  void Button2Click();
  void DyeGridClickCell(int Row);
  void PageControl1Change();

  // State.
  const std::string& MobID() const { return FMobID; }
  const std::string& SpriteID() const { return FSpriteID; }
  const std::string& Path() const { return FPath; }
  const std::string& MobName() const { return FMobName; }
  int SelectRow() const { return FSelectRow; }
  const std::vector<std::string>& RowList() const { return FRowList; }

  // How many mobs a count text drops: none for an empty text or one that is no number; a number
  // with a fraction counts its whole part; at most MaxDropCount.
  static int DropCount(const std::string& Text);

protected:
  void Activated() override;
  void Fill() override;

private:
  void ShowPreview();
  void ApplyDye(int Row);
  void DumpEntryRows(const TXQIMGEntry* Entry);

  QLabel* FImage1 = nullptr;
  QPushButton* FButton1 = nullptr;
  QLineEdit* FEdit1 = nullptr;
  QPushButton* FButton2 = nullptr;
  QTabWidget* FPageControl1 = nullptr;
  QLineEdit* FEdit2 = nullptr;
  TPickerGrid* FMobGrid = nullptr;
  TDyeGrid* FDyeGrid = nullptr;
  QPlainTextEdit* FMemo1 = nullptr;

  std::string FMobID;
  TXQArchive* FXQ = nullptr;
  int FSelectRow = 0;
  std::string FPath;
  std::string FSpriteID;
  std::string FMobName;
  std::vector<std::string> FRowList;
  QImage FPreview;
};

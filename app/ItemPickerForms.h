#pragma once
// The item pickers "Consume", "Cash" and "Etc": an icon wall of the items of one directory of the
// Item archive (read from a private copy of the archive), a "Search" page of ids and names from the
// String archive, and a header panel with the chosen item's id, name and icon and "Drop", which
// throws the item at the avatar's feet. The consumable form also places consumable effects on the
// avatar ("Consume Effect") and owns the routines the three forms share.
#include <memory>
#include <string>
#include <vector>

#include "app/PickerForm.h"

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class TXQArchive;
struct TBmpEx;

using TIconList = std::vector<std::unique_ptr<TBmpEx>>;

class TItemWallForm : public TPickerForm {
public:
  // Directory: the Item archive's directory ("Consume", "Cash", "Etc"); NamesImg: the String file.
  TItemWallForm(const QString& Caption, const QString& PageCaption, std::string Directory, std::string NamesImg,
                bool IsEtc, QWidget* Parent);
  ~TItemWallForm() override;

  QListView* ImageGrid() const { return FImageGrid; }
  QStandardItemModel* ImageModel() const { return FImageModel; }
  TPickerGrid* SearchGrid() const { return FSearchGrid; }
  QLineEdit* Edit1() const { return FEdit1; }
  QLabel* IDLabel() const { return FIDLabel; }
  QLabel* NameLabel() const { return FNameLabel; }
  QLabel* Image1() const { return FImage1; }
  QPushButton* Button1() const { return FButton1; }
  QTabWidget* PageControl1() const { return FPageControl1; }
  const TIconList& IconList() const { return FIconList; }
  // The form's own copy of the Item archive; none before the first fill.
  const TXQArchive* Archive() const { return FArchive.get(); }

  // The wall's selection (the thumbnail's info text is the id), a click on a Search row, "Drop".
  void ImageGridSelect(int Index);
  void SearchGridClickCell(int Row);
  void Button1Click();
  void Edit1Change();
  // A page shows (fills the Search page at its first showing).
  virtual void PageControl1Change();

protected:
  void Activated() override;
  void Fill() override;
  void keyPressEvent(QKeyEvent* Event) override;

  QTabWidget* FPageControl1 = nullptr;

private:
  void FillSearchGrid();

  std::string FDirectory;
  std::string FNamesImg;
  bool FIsEtc;
  bool FHasShowImageGrid = false;
  std::unique_ptr<TXQArchive> FArchive;
  TIconList FIconList;
  QListView* FImageGrid = nullptr;
  QStandardItemModel* FImageModel = nullptr;
  TPickerGrid* FSearchGrid = nullptr;
  QLineEdit* FEdit1 = nullptr;
  QLabel* FIDLabel = nullptr;
  QLabel* FNameLabel = nullptr;
  QLabel* FImage1 = nullptr;
  QPushButton* FButton1 = nullptr;
};

class TConsumeForm : public TItemWallForm {
public:
  explicit TConsumeForm(QWidget* Parent = nullptr);

  TPickerGrid* ConsumeEffectGrid() const { return FConsumeEffectGrid; }
  QPushButton* Button2() const { return FButton2; }

  void ConsumeEffectGridClickCell(int Row);
  void Button2Click();
  void PageControl1Change() override;

  // The shared routines. CreateImageGrid: a new icon wall in Parent (35 x 35 thumbnails, single
  // selection). DumpIcons: opens Item.xq of the game folder into Archive and fills the wall with
  // every numeric item of Directory that has "info/icon", sorted by id. ImageAssignIcon: shows one
  // item's id, name and icon.
  static QListView* CreateImageGrid(QWidget* Parent, QStandardItemModel*& Model);
  static void DumpIcons(QListView& View, QStandardItemModel& Model, const std::string& Directory,
                        std::unique_ptr<TXQArchive>& Archive, TIconList& Icons);
  static void ImageAssignIcon(const std::string& ID, const std::string& Directory, QLabel& IDLabel, QLabel& NameLabel,
                              QLabel& Image, bool IsEtc);

private:
  bool FHasShowEffectGrid = false;
  TPickerGrid* FConsumeEffectGrid = nullptr;
  QPushButton* FButton2 = nullptr;
};

class TCashForm2 : public TItemWallForm {
public:
  explicit TCashForm2(QWidget* Parent = nullptr);
};

class TEtcForm : public TItemWallForm {
public:
  explicit TEtcForm(QWidget* Parent = nullptr);
};

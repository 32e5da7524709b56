#pragma once
// The "Avatar" form: dresses the local avatar with any equipment of the opened game. Equipment is
// offered by category as thumbnail grids read from a private copy of the Character archive; the
// worn items stand in an inventory grid with a remove button each; single items are dyed; all
// equipment is searched by name; the outfit is saved as a portrait and loaded back onto the avatar
// or as an extra wandering avatar; the worn items' "info" values are listed; the face expression is
// chosen. The "Export" page writes single animation frames, or the whole fixed list of frames, cut
// by an adjustable crop from the avatar preview target.
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QImage>
#include <QString>

#include "app/PickerForm.h"
#include "platform/gfx/Types.h"

class QCloseEvent;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QShowEvent;
class QSlider;
class QTabWidget;
class QTableWidget;
class TPickerGrid;
class TPreviewPanel;
class TXQArchive;
class TXQIMGEntry;

class TAvatarForm : public TPickerForm {
public:
  // One category button: its Tag (1..20), caption, Character folder ("" for the archive root) and
  // thumbnail list key.
  struct TCategory {
    int Tag;
    const char* Caption;
    const char* Folder;
    const char* Key;
  };
  static const std::array<TCategory, 20> Categories;
  // The eight items the avatar wears from its first spawn, in inventory order before sorting.
  static const std::array<const char*, 8> DefaultItems;
  static const std::array<const char*, 24> Expressions;

  // Page indexes of PageControl1.
  enum TPage { pgEquip, pgLoadCharacter, pgDye, pgSearch, pgSpawn, pgExport, pgInfo };

  // One row of the inventory.
  struct TInventoryRow {
    std::string ID;
    QImage Icon;
    std::string Name;
  };
  // One thumbnail of a category.
  struct TThumbnail {
    std::string ID;
    std::string Name;
    QImage Picture;
  };

  explicit TAvatarForm(QWidget* Parent = nullptr);
  ~TAvatarForm() override;

  // The folder beside the program where portraits ("Images") and frames ("Export") go; the
  // program's own folder unless set.
  void SetProgramFolder(const std::string& Folder);
  std::filesystem::path ProgramFolder() const;
  std::filesystem::path ImagesFolder() const { return ProgramFolder() / "Images"; }
  std::filesystem::path ExportFolder() const { return ProgramFolder() / "Export"; }

  // --- Dressing -----------------------------------------------------------------------------------
  // Wears one item in the worn list, the effects and the inventory; the avatar's sprites are not
  // touched, so every caller re-dresses afterwards.
  void AddEqps(const std::string& EqpID);
  // Sorts the inventory, builds the avatar again from it and refreshes the dye grid.
  void ReDress();
  // A category button (Tag 1..20).
  void SpeedButton9Click(int Tag);
  // A thumbnail of category Tag chosen: wears the item and re-dresses.
  void CategoryImageSelect(int Tag, const std::string& ID);
  // The "X" of the inventory row holding ID: the item comes off.
  void InventoryButtonClick(const std::string& ID);
  void PageControl1Change(int Index);
  // A saved character chosen on the "Load Character" or "Spawn" page (file name without folder).
  void AvatarViewImageSelect(const std::string& FileName);
  // A dye cell: grid row Row (inventory row Row - 1), column Col (dye variant).
  void ColorGridClickCell(int Row, int Col);
  void TabSheet4Show();
  void SearchGridClickCell(int Row);
  void Edit1Change(const QString& Text);
  void Button1Click();
  void ExpressionListBoxChange();

  // --- Pictures of the avatar ---------------------------------------------------------------------
  // "Save Character": the portrait of the worn items; the path written (and said), "" when nothing
  // was (an error message names the file and the reason).
  std::string SaveButtonClick();
  void AllFrameListBoxClick(int Row);
  // "Save": the picked frame at once; the path written, "" when nothing was (an error message names
  // the file and the reason, and the status label is emptied).
  std::string SaveSingleButtonClick();
  void SaveAllButtonClick();
  void TrackBarWChange(int Tag);

  // The portrait's file name for the worn ids: each id (cleaned into one file name piece) followed
  // by "-", then ".png".
  static std::string SavedCharacterName(const std::vector<std::string>& IDs);
  // The 97 entries of the export list.
  static std::vector<std::string> BuildAllFrames();

  // --- What the frame loop reads ------------------------------------------------------------------
  // The avatar preview target is wanted: the form is the active window, an export is running or
  // holding a frame, or a frame it could not write is still to be reported.
  bool PreviewWanted() const;
  int PageIndex() const;
  TPreviewPanel* Panel1() const { return FPanel1; }
  TPreviewPanel* Panel2() const { return FPanel2; }
  // Shows the export state the avatar parts wrote: the status label, and a frame that could not be
  // written as an error message.
  void SyncExportStatus();

  // --- Controls and state (for checks) ------------------------------------------------------------
  QTabWidget* PageControl1() const { return FPageControl1; }
  QPushButton* CategoryButton(int Tag) const;
  QListWidget* ImageGrid(int Tag) const;
  QListWidget* AvatarView() const { return FAvatarView; }
  // The form's own copy of the Character archive, opened by the last first load of a category.
  const TXQArchive* CategoryArchive() const { return FArchive.get(); }
  QTableWidget* Inventory() const { return FInventory; }
  QTableWidget* ColorGrid() const { return FColorGrid; }
  TPickerGrid* SearchGrid() const { return FSearchGrid; }
  QTableWidget* InfoGrid() const { return FInfoGrid; }
  QLineEdit* Edit1() const { return FEdit1; }
  QLabel* IDLabel() const { return FIDLabel; }
  QLabel* NameLabel() const { return FNameLabel; }
  QLabel* Image1() const { return FImage1; }
  QComboBox* ExpressionListBox() const { return FExpressionListBox; }
  QListWidget* AllFrameListBox() const { return FAllFrameListBox; }
  QPushButton* SaveSingleButton() const { return FSaveSingleButton; }
  QPushButton* SaveAllButton() const { return FSaveAllButton; }
  QPushButton* SaveButton() const { return FSaveButton; }
  QLabel* Label2() const { return FLabel2; }
  QSlider* TrackBar(int Tag) const { return FTrackBars[static_cast<std::size_t>(Tag)]; }
  const std::vector<TInventoryRow>& InventoryRows() const { return FRows; }
  const std::vector<TThumbnail>* Thumbnails(const std::string& Key) const;
  int PartIndex() const { return FPartIndex; }

protected:
  void showEvent(QShowEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;

private:
  void BuildControls();
  void FormShow();
  void LoadCategory(const TCategory& Category);
  void SetInventoryRow(std::size_t Row, const std::string& ID, const QImage& Picture, const std::string& Name);
  void SortInventory();
  void ShowInventory();
  void FillDyeGrid();
  void FillSearchGrid(TXQIMGEntry* Node);
  void FillSavedCharacters(int Page);
  // Writes the crop of the avatar preview target to Path, making Folder first; a failure is reported
  // as an error message naming the file and the reason.
  bool SavePicture(const std::filesystem::path& Folder, const std::string& Path, const gfx::RectI& Crop);
  void ReportExportError(const std::string& Text);
  void FillInfoGrid();
  std::string CollectInfoLines(TXQIMGEntry* Node) const;
  std::string BuildInfoText(TXQIMGEntry* Info) const;
  void WriteTrackBars();

  // Form state.
  bool FHasShow = false;
  bool FHasShowSearchGrid = false;
  std::string FSearchEqpID;
  std::unique_ptr<TXQArchive> FArchive;
  std::map<std::string, std::vector<TThumbnail>> FIconList;
  std::vector<int> FHasLoaded;
  int FPartIndex = 0;
  std::string FDeleteID;
  std::vector<TInventoryRow> FRows;
  std::string FProgramFolder;

  // Controls.
  QTabWidget* FPageControl1 = nullptr;
  std::array<QPushButton*, 20> FCategoryButtons{};
  std::array<QListWidget*, 20> FImageGrids{};
  QListWidget* FAvatarView = nullptr;
  QWidget* FLoadPage = nullptr;
  QWidget* FSpawnPage = nullptr;
  QTableWidget* FInventory = nullptr;
  QTableWidget* FColorGrid = nullptr;
  TPickerGrid* FSearchGrid = nullptr;
  QTableWidget* FInfoGrid = nullptr;
  QLineEdit* FEdit1 = nullptr;
  QLabel* FIDLabel = nullptr;
  QLabel* FNameLabel = nullptr;
  QLabel* FImage1 = nullptr;
  QPushButton* FButton1 = nullptr;
  QComboBox* FExpressionListBox = nullptr;
  QPushButton* FSaveButton = nullptr;
  QListWidget* FAllFrameListBox = nullptr;
  QPushButton* FSaveSingleButton = nullptr;
  QPushButton* FSaveAllButton = nullptr;
  QLabel* FLabel2 = nullptr;
  std::array<QSlider*, 4> FTrackBars{};
  std::array<QLabel*, 4> FTrackLabels{};
  TPreviewPanel* FPanel1 = nullptr;
  TPreviewPanel* FPanel2 = nullptr;
};

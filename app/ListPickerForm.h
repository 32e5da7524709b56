#pragma once
// The list pickers that choose a decoration of the avatar (medal, title, label ring, chat ring) or
// an effect on it (cash, totem, soul, effect ring): a list grid of ids, icons and names filled at
// the first activation, an optional "Search" box, and "Remove". A click on a row is the choice.
#include <string>
#include <vector>

#include <QImage>
#include <QPoint>
#include <QString>

#include "app/PickerForm.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class TXQArchive;

struct TListPickerLayout {
  QString Caption;
  QString ObjectName;
  bool HasSearch = true;
  std::vector<int> ColumnWidths{10, 81, 61, 148};
  int FixedRows = 0;  // 1: the first entry stays in the grid's fixed first row
  QPoint LoadingAt{60, 0};
  int OffsetX = 0;  // placement right of the screen's centre
  bool StaysOnTop = true;
};

class TListPickerForm : public TPickerForm {
public:
  explicit TListPickerForm(const TListPickerLayout& Layout, QWidget* Parent = nullptr);

  TPickerGrid* Grid() const { return FGrid; }
  QLineEdit* Edit1() const { return FEdit1; }
  QPushButton* Button1() const { return FButton1; }

  // A click on row Row (index among all rows) and "Remove"; each ends with focus back.
  void GridClickCell(int Row);
  void Button1Click();
  void Edit1Change();

protected:
  // The rows of the first fill, in the order they are to stay when Sorted is false.
  virtual void AddRows(TPickerGridModel& Model) = 0;
  virtual bool Sorted() const { return true; }
  virtual bool LockUpdates() const { return true; }
  virtual void Choose(int Row) = 0;
  virtual void Remove() = 0;

  void Fill() override;
  QVBoxLayout* Column() const { return FColumn; }

private:
  TPickerGrid* FGrid = nullptr;
  QLineEdit* FEdit1 = nullptr;
  QPushButton* FButton1 = nullptr;
  QVBoxLayout* FColumn = nullptr;
  TListPickerLayout FLayout;
};

// Picture of the canvas at a full archive path, links followed; a null image when there is none.
QImage PickerIcon(const std::string& Path);
// The text of the node at a full archive path (child names match without regard to case); empty
// when it is missing.
QString PickerText(const std::string& Path);
// The id without its leading zeros; empty for a text that is no integer.
std::string PlainID(const std::string& ID);
// A row of id, icon and name.
int AddPickerRow(TPickerGridModel& Model, const std::string& ID, const QImage& Icon, const QString& Name);
// File names without their extension of the files of Dir in the archive (none without it).
std::vector<std::string> ArchiveFileIDs(TXQArchive* Archive, const std::string& Dir);

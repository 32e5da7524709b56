/*
 * Implements the base list picker. The constructor sizes the form from its column widths and
 * builds the optional search row, the grid and Remove. Fill passes the subclass's AddRows to
 * FillPickerList, while row clicks and Remove go to the subclass's Choose and Remove, each
 * followed by FocusBack. The free helpers below read icons, names and file ids from the archives
 * for the subclasses' rows.
 */
#include "app/ListPickerForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Global.h"
#include "core/PNGTolloCanvasEx.h"
#include "core/XQArchive.h"
#include "core/XQIMGFile.h"
#include "core/XqUtils.h"

TListPickerForm::TListPickerForm(const TListPickerLayout& Layout, QWidget* Parent)
    : TPickerForm(Layout.Caption, Parent, Layout.StaysOnTop), FLayout(Layout) {
  setObjectName(Layout.ObjectName);
  // The form is 20 pixels wider than its columns: the default widths 10+81+61+148 give 320.
  int width = 20;
  for (int w : Layout.ColumnWidths) width += w;
  SetClientSize(width, 620, width + 40);

  FColumn = new QVBoxLayout(this);
  FColumn->setContentsMargins(4, 4, 4, 4);
  if (Layout.HasSearch) {
    auto* row = new QHBoxLayout();
    row->addWidget(new QLabel(QStringLiteral("Search"), this));
    // Without HasSearch, FEdit1 stays null, which Edit1Change checks.
    FEdit1 = new QLineEdit(this);
    FEdit1->setObjectName(QStringLiteral("Edit1"));
    row->addWidget(FEdit1);
    FColumn->addLayout(row);
    QObject::connect(FEdit1, &QLineEdit::textChanged, this, [this] { Guard([this] { Edit1Change(); }); });
  }
  // One grid column per width; AddPickerRow fills columns 1 to 3 and leaves column 0 empty.
  FGrid = new TPickerGrid(static_cast<int>(Layout.ColumnWidths.size()), this);
  FGrid->setObjectName(QStringLiteral("Grid"));
  FGrid->SetColumnWidths(Layout.ColumnWidths);
  FGrid->SetDefaultRowHeight(35);
  FGrid->Model().SetFixedRows(Layout.FixedRows);
  FColumn->addWidget(FGrid, 1);
  FButton1 = new QPushButton(QStringLiteral("Remove"), this);
  FButton1->setObjectName(QStringLiteral("Button1"));
  FColumn->addWidget(FButton1);

  FGrid->OnClickCell = [this](int Row, int) { Guard([this, Row] { GridClickCell(Row); }); };
  FGrid->OnClick = [this] { FocusBack(); };
  QObject::connect(FButton1, &QPushButton::clicked, this, [this] { Guard([this] { Button1Click(); }); });

  PreviewKeys();
  CentreOnScreen(Layout.OffsetX);
}

void TListPickerForm::Fill() {
  // Sorted() maps to sort argument 1, and an unsorted form passes -1.
  FillPickerList(*FGrid, FLayout.LoadingAt, LockUpdates(), Sorted() ? 1 : -1,
                 [this](TPickerGridModel& Model) { AddRows(Model); });
}

void TListPickerForm::GridClickCell(int Row) {
  // Rows outside the grid are ignored, but focus still returns.
  if (Row >= 0 && Row < FGrid->Model().AllRowCount()) Choose(Row);
  FocusBack();
}

void TListPickerForm::Button1Click() {
  Remove();
  FocusBack();
}

void TListPickerForm::Edit1Change() {
  if (FEdit1) NarrowPickerList(*FGrid, FEdit1->text());
}

QImage PickerIcon(const std::string& Path) {
  // The existence check comes first; an entry that is not a canvas, or that holds none, also gives
  // a null image.
  if (!HasImgEntry(Path)) return {};
  const TXQIMGEntry* canvas = GetImgEntry(Path, true);
  if (!canvas || canvas->DataType() != tdtCanvas || !canvas->Canvas()) return {};
  return canvas->Canvas()->DumpBmp();
}

QString PickerText(const std::string& Path) {
  const TXQIMGEntry* node = GetImgEntry(Path, false);
  return node ? QString::fromStdString(node->AsString()) : QString();
}

std::string PlainID(const std::string& ID) {
  try {
    // NormalizeIntText throws on a text that is no integer; any exception becomes an empty id.
    return NormalizeIntText(ID);
  } catch (...) {
    return {};
  }
}

int AddPickerRow(TPickerGridModel& Model, const std::string& ID, const QImage& Icon, const QString& Name) {
  const int row = Model.AddRow();
  Model.SetText(row, 1, QString::fromStdString(ID));
  // A null icon leaves column 2 empty.
  if (!Icon.isNull()) Model.SetPicture(row, 2, Icon);
  Model.SetText(row, 3, Name);
  return row;
}

std::vector<std::string> ArchiveFileIDs(TXQArchive* Archive, const std::string& Dir) {
  std::vector<std::string> ids;
  const TXQEntry* entry = Archive ? Archive->Root().GetEntry(Dir) : nullptr;
  const auto* dir = dynamic_cast<const TXQDirectory*>(entry);
  if (!dir) return ids;
  for (const TXQFile* file : dir->Files()) {
    const std::string& name = file->Name();
    const std::size_t dot = name.rfind('.');
    // Only the last extension is cut: "a.b.img" gives "a.b", and a name without a dot is kept
    // whole.
    ids.push_back(dot == std::string::npos ? name : name.substr(0, dot));
  }
  return ids;
}

/*
 * Keeps every row in FRows and the indices of the rows that pass the search in FShown; Qt only
 * ever sees shown rows, so each view index is mapped through RowOfShown to a row among all rows
 * before a cell is read. Every setter ends in Changed, which does one of three things. Inside a
 * BeginUpdate/EndUpdate lock it marks a reset as pending. For a single cell it emits dataChanged
 * for that one row if the row is shown. Otherwise it rebuilds FShown in a full model reset. The
 * grid reapplies row heights after each reset, and TDyeGrid fills its rows under one lock.
 */
#include "app/widgets/PickerGrid.h"

#include <algorithm>

#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Paints the picture of a picture cell over the cell's usual background.
class TPictureDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // The base paint draws the background, the selection and the text first, so the picture lands on
  // top. A 300x100 picture that is ScaledToFit in a 200x100 cell becomes 200x66 (QSize::scaled
  // rounds down) and is centred. A Centred picture keeps 300x100, and the clip cuts its sides.
  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    QStyledItemDelegate::paint(Painter, Option, Index);
    const QVariant value = Index.data(TPickerGridModel::PictureRole);
    if (!value.isValid()) return;
    const QImage picture = value.value<QImage>();
    if (picture.isNull()) return;
    const auto fit = static_cast<TCellPictureFit>(Index.data(TPickerGridModel::PictureFitRole).toInt());
    const QRect cell = Option.rect;
    QRect target(QPoint(0, 0), picture.size());
    if (fit == TCellPictureFit::ScaledToFit) target.setSize(picture.size().scaled(cell.size(), Qt::KeepAspectRatio));
    target.moveCenter(cell.center());
    // save/restore keeps the clip and the render hint from leaking into the cells painted after
    // this one.
    Painter->save();
    Painter->setClipRect(cell);
    Painter->setRenderHint(QPainter::SmoothPixmapTransform, fit == TCellPictureFit::ScaledToFit);
    Painter->drawImage(target, picture);
    Painter->restore();
  }
};

}  // namespace

// ===================================================================================== model

TPickerGridModel::TPickerGridModel(int ColumnCount, QObject* Parent)
    : QAbstractTableModel(Parent), FColumnCount(std::max(1, ColumnCount)) {}

// The table is flat, so a valid parent has no children.
int TPickerGridModel::rowCount(const QModelIndex& Parent) const {
  return Parent.isValid() ? 0 : static_cast<int>(FShown.size());
}

int TPickerGridModel::columnCount(const QModelIndex& Parent) const { return Parent.isValid() ? 0 : FColumnCount; }

QVariant TPickerGridModel::data(const QModelIndex& Index, int Role) const {
  if (!Index.isValid()) return {};
  // A shown row outside FShown maps to -1, which FindCell turns into nullptr.
  const TCell* cell = FindCell(RowOfShown(Index.row()), Index.column());
  if (!cell) return {};
  switch (Role) {
    // An empty text yields a null variant, so the view draws nothing rather than an empty string.
    case Qt::DisplayRole: return cell->Text.isEmpty() ? QVariant() : QVariant(cell->Text);
    case Qt::TextAlignmentRole: return QVariant(cell->Alignment);
    case PictureRole: return cell->Picture.isNull() ? QVariant() : QVariant(cell->Picture);
    case PictureFitRole: return static_cast<int>(cell->Fit);
    default: return {};
  }
}

QVariant TPickerGridModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
  if (Orientation != Qt::Horizontal) return {};
  // Columns beyond the end of FHeaders get no caption.
  if (Role == Qt::DisplayRole && Section >= 0 && Section < FHeaders.size()) return FHeaders[Section];
  if (Role == Qt::TextAlignmentRole) return QVariant(Qt::AlignCenter);
  return {};
}

void TPickerGridModel::BeginUpdate() {
  // Only the outermost BeginUpdate clears the pending flag, so inner pairs cannot drop a reset
  // that an outer change requested.
  if (FUpdateLock++ == 0) FResetPending = false;
}

void TPickerGridModel::EndUpdate() {
  // An unmatched EndUpdate is ignored. Only the outermost one resets the model, and only if
  // something changed while locked.
  if (FUpdateLock == 0) return;
  if (--FUpdateLock > 0 || !FResetPending) return;
  FResetPending = false;
  beginResetModel();
  Refilter();
  endResetModel();
}

void TPickerGridModel::Clear() {
  FRows.clear();
  Changed(-1, -1);
}

int TPickerGridModel::AddRow() {
  // A new row holds FColumnCount default cells and has no height of its own, so it takes the
  // grid's default.
  FRows.push_back(TRow{std::vector<TCell>(static_cast<std::size_t>(FColumnCount)), std::nullopt});
  Changed(-1, -1);
  return static_cast<int>(FRows.size()) - 1;
}

// at() throws std::out_of_range for a bad Row or Column, unlike FindCell, which returns nullptr.
TPickerGridModel::TCell& TPickerGridModel::Cell(int Row, int Column) {
  return FRows.at(static_cast<std::size_t>(Row)).Cells.at(static_cast<std::size_t>(Column));
}

const TPickerGridModel::TCell* TPickerGridModel::FindCell(int Row, int Column) const {
  if (Row < 0 || Row >= static_cast<int>(FRows.size()) || Column < 0 || Column >= FColumnCount) return nullptr;
  return &FRows[static_cast<std::size_t>(Row)].Cells[static_cast<std::size_t>(Column)];
}

void TPickerGridModel::SetText(int Row, int Column, const QString& Text) {
  Cell(Row, Column).Text = Text;
  // A new text can change whether the row passes the search.
  Changed(FNarrowText.isEmpty() ? Row : -1, Column);
}

QString TPickerGridModel::Text(int Row, int Column) const {
  const TCell* cell = FindCell(Row, Column);
  return cell ? cell->Text : QString();
}

void TPickerGridModel::SetPicture(int Row, int Column, const QImage& Picture, TCellPictureFit Fit) {
  TCell& cell = Cell(Row, Column);
  cell.Picture = Picture;
  cell.Fit = Fit;
  Changed(Row, Column);
}

QImage TPickerGridModel::Picture(int Row, int Column) const {
  const TCell* cell = FindCell(Row, Column);
  return cell ? cell->Picture : QImage();
}

void TPickerGridModel::SetAlignment(int Row, int Column, Qt::Alignment Alignment) {
  Cell(Row, Column).Alignment = Alignment;
  Changed(Row, Column);
}

void TPickerGridModel::SetRowHeight(int Row, int Height) {
  // Negative heights become 0. The full reset makes the grid rerun ApplyRowHeights.
  FRows.at(static_cast<std::size_t>(Row)).Height = std::max(0, Height);
  Changed(-1, -1);
}

std::optional<int> TPickerGridModel::RowHeight(int Row) const {
  if (Row < 0 || Row >= static_cast<int>(FRows.size())) return std::nullopt;
  return FRows[static_cast<std::size_t>(Row)].Height;
}

void TPickerGridModel::SetHeaders(const QStringList& Headers) {
  FHeaders = Headers;
  // Outside a lock the view is told at once that every column caption may have changed.
  if (FUpdateLock == 0) emit headerDataChanged(Qt::Horizontal, 0, FColumnCount - 1);
}

void TPickerGridModel::SetFixedRows(int Count) {
  FFixedRows = std::max(0, Count);
  Changed(-1, -1);
}

void TPickerGridModel::SortByText(int Column) {
  if (Column < 0 || Column >= FColumnCount) return;
  // min stops the start from passing the end: with 3 fixed rows and only 2 rows, nothing is
  // sorted.
  const auto first = FRows.begin() + std::min<std::ptrdiff_t>(FFixedRows, static_cast<std::ptrdiff_t>(FRows.size()));
  std::stable_sort(first, FRows.end(), [Column](const TRow& A, const TRow& B) {
    const auto column = static_cast<std::size_t>(Column);
    // A case-sensitive compare orders by UTF-16 code units, so "Zed" sorts before "apple".
    return QString::compare(A.Cells[column].Text, B.Cells[column].Text, Qt::CaseSensitive) < 0;
  });
  Changed(-1, -1);
}

void TPickerGridModel::NarrowDown(const QString& Text) {
  FNarrowText = Text;
  Changed(-1, -1);
}

int TPickerGridModel::RowOfShown(int ShownRow) const {
  if (ShownRow < 0 || ShownRow >= static_cast<int>(FShown.size())) return -1;
  return FShown[static_cast<std::size_t>(ShownRow)];
}

int TPickerGridModel::ShownRowOf(int Row) const {
  // This is a linear search over the shown rows, run on every single-cell change.
  const auto it = std::find(FShown.begin(), FShown.end(), Row);
  return it == FShown.end() ? -1 : static_cast<int>(it - FShown.begin());
}

void TPickerGridModel::Refilter() {
  FShown.clear();
  FShown.reserve(FRows.size());
  for (int row = 0; row < static_cast<int>(FRows.size()); ++row) {
    // Fixed rows and an empty search pass without looking at any cells. Otherwise the row passes
    // at its first cell containing the text, ignoring case; "oak" matches "Oak Tree".
    bool shown = row < FFixedRows || FNarrowText.isEmpty();
    for (const TCell& cell : FRows[static_cast<std::size_t>(row)].Cells) {
      if (shown) break;
      shown = cell.Text.contains(FNarrowText, Qt::CaseInsensitive);
    }
    if (shown) FShown.push_back(row);
  }
}

// A Row of -1 means the rows, their order or the filter may have changed, so only a refilter
// inside a reset is correct.
void TPickerGridModel::Changed(int Row, int Column) {
  if (FUpdateLock > 0) {
    FResetPending = true;
    return;
  }
  if (Row >= 0) {
    const int shown = ShownRowOf(Row);
    // A row hidden by the search gets no signal; the next refilter picks up its new data.
    if (shown >= 0) emit dataChanged(index(shown, Column), index(shown, Column));
    return;
  }
  beginResetModel();
  Refilter();
  endResetModel();
}

// ===================================================================================== grid

TPickerGrid::TPickerGrid(int ColumnCount, QWidget* Parent)
    : QTableView(Parent), FModel(new TPickerGridModel(ColumnCount, this)) {
  // The model is parented to the grid, so it is deleted with the grid.
  setModel(FModel);
  setItemDelegate(new TPictureDelegate(this));
  horizontalHeader()->hide();
  verticalHeader()->hide();
  // A minimum section size of 0 lets a row be 0 pixels high, as row 0 of the dye grid is.
  verticalHeader()->setMinimumSectionSize(0);
  verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->setMinimumSectionSize(0);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setWordWrap(false);
  // A model reset discards the header's section sizes, so the rows' own heights must be applied
  // again.
  QObject::connect(FModel, &QAbstractItemModel::modelReset, this, [this] { ApplyRowHeights(); });
  QObject::connect(this, &QTableView::clicked, this, [this](const QModelIndex& Index) {
    // clicked reports the shown row; callers get the index among all rows instead.
    const int row = FModel->RowOfShown(Index.row());
    if (row >= 0 && OnClickCell) OnClickCell(row, Index.column());
  });
}

void TPickerGrid::SetColumnWidths(const std::vector<int>& Widths) {
  for (std::size_t i = 0; i < Widths.size(); ++i) setColumnWidth(static_cast<int>(i), Widths[i]);
}

void TPickerGrid::SetDefaultRowHeight(int Height) {
  verticalHeader()->setDefaultSectionSize(std::max(0, Height));
  ApplyRowHeights();
}

void TPickerGrid::ShowHeaders(int Height) {
  horizontalHeader()->show();
  horizontalHeader()->setFixedHeight(Height);
}

void TPickerGrid::ShowLoading(QPoint Position, int PixelSize) {
  if (!FLoading) {
    // The label is created on first use and placed on the viewport. It ignores the mouse, so
    // clicks still reach the cells under it.
    FLoading = new QLabel(QStringLiteral("Loading..."), viewport());
    FLoading->setStyleSheet(QStringLiteral("color: black; background: transparent"));
    FLoading->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  QFont font = FLoading->font();
  font.setPixelSize(PixelSize);
  FLoading->setFont(font);
  // The label is resized after the font change so that it fits the text at the new pixel size.
  FLoading->adjustSize();
  FLoading->move(Position);
  FLoading->show();
  FLoading->raise();
  // The fill that follows blocks the event loop: paint the text now.
  if (isVisible()) FLoading->repaint();
}

void TPickerGrid::HideLoading() {
  if (FLoading) FLoading->hide();
}

bool TPickerGrid::LoadingShown() const { return FLoading && !FLoading->isHidden(); }

void TPickerGrid::ApplyRowHeights() {
  QHeaderView* header = verticalHeader();
  const int rows = FModel->ShownRowCount();
  for (int shown = 0; shown < rows; ++shown) {
    const std::optional<int> height = FModel->RowHeight(FModel->RowOfShown(shown));
    // Rows without their own height take the header's current default. A section is resized only
    // when its size differs.
    const int size = height.value_or(header->defaultSectionSize());
    if (header->sectionSize(shown) != size) header->resizeSection(shown, size);
  }
}

void TPickerGrid::mouseReleaseEvent(QMouseEvent* Event) {
  // The base handler runs first, so the selection is already updated when OnClick runs.
  QTableView::mouseReleaseEvent(Event);
  if (OnClick) OnClick();
}

// ===================================================================================== dye grid

TDyeGrid::TDyeGrid(QWidget* Parent) : TPickerGrid(1, Parent) {
  setObjectName(QStringLiteral("DyeGrid"));
  SetColumnWidths({228});
  TPickerGridModel& model = Model();
  // Under the lock, adding DyeRowCount rows and zeroing row 0 reach the view as one reset.
  model.BeginUpdate();
  for (int row = 0; row < DyeRowCount; ++row) model.AddRow();
  model.SetRowHeight(0, 0);
  model.EndUpdate();
}

void TDyeGrid::SetDefaultRowHeight(int Height) { TPickerGrid::SetDefaultRowHeight(Height); }

void TDyeGrid::SetFixedRowHeight(int Height) { Model().SetRowHeight(0, Height); }

void TDyeGrid::SetRowImage(int Row, const QImage& Image) {
  // The range check matters because SetPicture goes through Cell, which would throw for a bad row.
  if (Row < 0 || Row >= Model().AllRowCount()) return;
  Model().SetPicture(Row, 0, Image);
}

#pragma once
// The list grid of the picker forms: a table view over a model of text and picture cells. The
// model keeps every row and shows the rows that pass the search (filtering lives in the model, so
// lists of thousands of rows stay fast); rows can be sorted by the text of a column in plain
// character order, each row can carry its own height, and a number of leading fixed rows stays
// out of the sort and the search. Clicks are reported by the row's index among all rows.
#include <functional>
#include <optional>
#include <vector>

#include <QAbstractTableModel>
#include <QImage>
#include <QStringList>
#include <QTableView>

#include "core/ColorUtils.h"

class QLabel;

// How a picture cell shows its picture: centred at its own size (cut by the cell), or scaled to
// fit the cell with its aspect ratio kept, centred.
enum class TCellPictureFit { Centred, ScaledToFit };

class TPickerGridModel : public QAbstractTableModel {
public:
  // The role under which a cell hands its picture to the view.
  static constexpr int PictureRole = Qt::UserRole + 1;
  static constexpr int PictureFitRole = Qt::UserRole + 2;

  explicit TPickerGridModel(int ColumnCount, QObject* Parent = nullptr);

  // QAbstractTableModel: the shown rows.
  int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role = Qt::DisplayRole) const override;

  // Locked updates: changes made between BeginUpdate and EndUpdate reach the view once, at the end.
  // Calls nest.
  void BeginUpdate();
  void EndUpdate();

  void Clear();
  // A new empty row at the end; its index among all rows.
  int AddRow();
  int AllRowCount() const { return static_cast<int>(FRows.size()); }
  void SetText(int Row, int Column, const QString& Text);
  QString Text(int Row, int Column) const;
  void SetPicture(int Row, int Column, const QImage& Picture, TCellPictureFit Fit = TCellPictureFit::Centred);
  QImage Picture(int Row, int Column) const;
  // How the cell's text sits in the cell; left and vertically centred unless set.
  void SetAlignment(int Row, int Column, Qt::Alignment Alignment);
  // A height of the row's own; it moves with the row when the rows are sorted.
  void SetRowHeight(int Row, int Height);
  std::optional<int> RowHeight(int Row) const;
  void SetHeaders(const QStringList& Headers);

  // The first Count rows are fixed: always shown, never moved by a sort.
  void SetFixedRows(int Count);
  int FixedRows() const { return FFixedRows; }

  // Sorts the rows below the fixed ones by the text of Column, in plain character order (stable).
  void SortByText(int Column);
  // Shows only the rows that contain Text in the text of any column (the fixed rows stay); an empty
  // Text shows every row. Letter case does not count.
  void NarrowDown(const QString& Text);
  const QString& NarrowText() const { return FNarrowText; }

  int ShownRowCount() const { return static_cast<int>(FShown.size()); }
  // Index among all rows of shown row ShownRow; -1 outside.
  int RowOfShown(int ShownRow) const;
  // Shown row of the row at index Row among all rows; -1 when it is not shown.
  int ShownRowOf(int Row) const;

private:
  struct TCell {
    QString Text;
    QImage Picture;
    TCellPictureFit Fit = TCellPictureFit::Centred;
    Qt::Alignment Alignment = Qt::AlignLeft | Qt::AlignVCenter;
  };
  struct TRow {
    std::vector<TCell> Cells;
    std::optional<int> Height;
  };

  TCell& Cell(int Row, int Column);
  const TCell* FindCell(int Row, int Column) const;
  void Refilter();
  void Changed(int Row, int Column);

  int FColumnCount;
  std::vector<TRow> FRows;
  std::vector<int> FShown;
  QStringList FHeaders;
  QString FNarrowText;
  int FFixedRows = 0;
  int FUpdateLock = 0;
  bool FResetPending = false;
};

class TPickerGrid : public QTableView {
public:
  explicit TPickerGrid(int ColumnCount, QWidget* Parent = nullptr);

  TPickerGridModel& Model() { return *FModel; }
  const TPickerGridModel& Model() const { return *FModel; }

  void SetColumnWidths(const std::vector<int>& Widths);
  void SetDefaultRowHeight(int Height);
  // Shows the header row (column captions); hidden by default.
  void ShowHeaders(int Height);

  // "Loading..." in the given pixel size at Position of the list, painted at once; it stays until
  // HideLoading.
  void ShowLoading(QPoint Position, int PixelSize);
  void HideLoading();
  bool LoadingShown() const;

  // A click on a cell (row index among all rows, column) and any click on the grid, cell or not.
  std::function<void(int Row, int Column)> OnClickCell;
  std::function<void()> OnClick;

  // The row heights of the rows that have their own, applied to the shown rows.
  void ApplyRowHeights();

protected:
  void mouseReleaseEvent(QMouseEvent* Event) override;

private:
  TPickerGridModel* FModel;
  QLabel* FLoading = nullptr;
};

// The "Dye" page's grid: one column 228 wide with the 19 dye variants of a picture, row 0 zero
// high. Row r shows the picture in dye variant r; a click on row r reports r.
class TDyeGrid : public TPickerGrid, public TDyeGridSink {
public:
  explicit TDyeGrid(QWidget* Parent = nullptr);

  void SetDefaultRowHeight(int Height) override;
  void SetFixedRowHeight(int Height) override;
  void SetRowImage(int Row, const QImage& Image) override;
};

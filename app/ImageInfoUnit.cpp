/*
 * Lists every map picture held in MapTextures, with its full node path and the picture itself, in
 * a three-column grid. The grid is rebuilt from the cache each time the form is shown, so it
 * reflects whatever maps have been drawn so far. Rows are sorted by path.
 */
#include "app/ImageInfoUnit.h"

#include <QHeaderView>
#include <QVBoxLayout>

#include "core/Global.h"
#include "core/XQIMGFile.h"

TImageInfoForm::TImageInfoForm(QWidget* Parent) : TPickerForm(QStringLiteral("Obj Info"), Parent) {
  setObjectName(QStringLiteral("ImageInfoForm"));
  setFixedSize(589, 735);
  FGrid = new TPickerGrid(3, this);
  FGrid->setObjectName(QStringLiteral("ImageInfoGrid"));
  FGrid->SetDefaultRowHeight(200);
  FGrid->Model().SetHeaders({QString(), QStringLiteral("Path"), QStringLiteral("Pic")});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FGrid);
  PreviewKeys(TKeySwallow::All);
  CentreOnScreen();
}

void TImageInfoForm::showEvent(QShowEvent* Event) {
  TPickerForm::showEvent(Event);
  Guard([this] { FormShow(); });
}

void TImageInfoForm::FormShow() {
  TPickerGridModel& model = FGrid->Model();
  // BeginUpdate comes before Clear. The catch below pairs it with EndUpdate when reading an entry
  // throws, then rethrows.
  model.BeginUpdate();
  model.Clear();
  try {
    for (const auto& [node, texture] : MapTextures) {
      const std::string path = GetEntryFullPath(node);
      // The map archives' pictures, without the portal, mini-map and mark pictures.
      if (path.rfind("Map", 0) != 0 || path.compare(0, 16, "Map.xq/MapHelper") == 0) continue;
      const TXQIMGEntry* entry = GetImgEntry(path, true);
      if (!entry) continue;
      const int row = model.AddRow();
      model.SetText(row, 1, QString::fromStdString(entry->GetPath()));
      const QImage picture = entry->Canvas() ? entry->Canvas()->DumpBmp() : QImage();
      const int height = picture.isNull() ? 0 : picture.height();
      // A picture taller than 200 px is scaled into a 200 px row. One of 5..200 px gets a row of
      // its own height, centred, so 150 px gives 150. Anything shorter, or a missing picture
      // (height 0), gets a 120 px row.
      if (height > 200) {
        model.SetRowHeight(row, 200);
        model.SetPicture(row, 2, picture, TCellPictureFit::ScaledToFit);
      } else if (height >= 5) {
        model.SetRowHeight(row, height);
        model.SetPicture(row, 2, picture, TCellPictureFit::Centred);
      } else {
        model.SetRowHeight(row, 120);
        model.SetPicture(row, 2, picture, TCellPictureFit::ScaledToFit);
      }
    }
    // A width of 0 keeps the first column out of view.
    FGrid->SetColumnWidths({0, 200, 320});
    FGrid->ShowHeaders(20);
    // Set before sorting, so it applies to the row added first.
    if (model.AllRowCount() > 0) model.SetRowHeight(0, 53);
    model.SortByText(1);
  } catch (...) {
    model.EndUpdate();
    throw;
  }
  model.EndUpdate();
}

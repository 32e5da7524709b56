/*
 * Builds the Reactor picker: a framed preview label, Spawn and Remove buttons and a three-column
 * list, with each control's handler run through Guard. Fill lists the reactor archive's files that
 * have a "0/0" entry, putting the file name without its extension in column 1 and the reactor name
 * in column 2. A row click stores that column-1 text as FReactorID and shows the picture at
 * "Reactor.xq/<id>.img/0/0". Spawn uses the stored id; Remove takes none.
 */
#include "app/ReactorFormUnit.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "core/Global.h"
#include "core/XQIMGFile.h"
#include "world/Reactor.h"

namespace {

// Pictures this narrow that are no link are placeholders, not worth listing.
constexpr int PlaceholderWidth = 4;

// The width of the first picture of state "0": the canvas's own, or that of the picture a link
// node leads to; 0 without a picture.
int FirstPictureWidth(const TXQIMGEntry& Root, const TXQIMGEntry& First) {
  const TXQIMGEntry* picture = First.Canvas() ? &First : Root.Get2("0/0");
  return picture && picture->Canvas() ? picture->Canvas()->Width() : 0;
}

// The reactor's name: "info/info", else "info/viewName", else empty.
QString ReactorName(const TXQIMGEntry& Root) {
  for (const char* path : {"info/info", "info/viewName"}) {
    if (const TXQIMGEntry* name = Root.Get(path)) return QString::fromStdString(name->AsString());
  }
  return {};
}

std::string WithoutExtension(const std::string& Name) {
  const std::size_t dot = Name.rfind('.');
  // Only the last dot is cut: "a.b.img" gives "a.b", and a name with no dot comes back whole.
  return dot == std::string::npos ? Name : Name.substr(0, dot);
}

}  // namespace

TReactorForm::TReactorForm(QWidget* Parent) : TPickerForm(QStringLiteral("Reactor"), Parent) {
  setObjectName(QStringLiteral("ReactorForm"));
  SetClientSize(265, 645, 283);

  auto* panel1 = new QFrame(this);
  panel1->setFrameShape(QFrame::Panel);
  panel1->setGeometry(12, 8, 240, 160);
  FImage1 = new QLabel(panel1);
  FImage1->setObjectName(QStringLiteral("Image1"));
  FImage1->setGeometry(1, 1, 238, 158);
  FImage1->setAlignment(Qt::AlignCenter);

  FButton1 = new QPushButton(QStringLiteral("Spawn"), this);
  FButton1->setObjectName(QStringLiteral("Button1"));
  FButton1->setGeometry(12, 176, 75, 30);
  FButton2 = new QPushButton(QStringLiteral("Remove"), this);
  FButton2->setObjectName(QStringLiteral("Button2"));
  FButton2->setGeometry(177, 176, 75, 30);

  FReactorGrid = new TPickerGrid(3, this);
  FReactorGrid->setObjectName(QStringLiteral("ReactorGrid"));
  FReactorGrid->setGeometry(4, 214, 257, 427);
  FReactorGrid->SetColumnWidths({10, 90, 124});
  FReactorGrid->SetDefaultRowHeight(18);

  // The clicked column is ignored, so a click anywhere in a row picks that row.
  FReactorGrid->OnClickCell = [this](int Row, int) { Guard([this, Row] { ReactorGridClickCell(Row); }); };
  FReactorGrid->OnClick = [this] { FocusBack(); };
  QObject::connect(FButton1, &QPushButton::clicked, this, [this] { Guard([this] { Button1Click(); }); });
  QObject::connect(FButton2, &QPushButton::clicked, this, [this] { Guard([this] { Button2Click(); }); });

  PreviewKeys();
  CentreOnScreen();
}

TReactorForm::~TReactorForm() = default;

void TReactorForm::Fill() {
  // The lambda fills the model; without ReactorArchive it adds no rows.
  FillPickerList(*FReactorGrid, QPoint(60, 0), true, 1, [](TPickerGridModel& Model) {
    if (!ReactorArchive) return;
    for (TXQFile* file : ReactorArchive->Root().Files()) {
      const TXQIMGFile* img = ReactorArchive->ParseFile(*file);
      const TXQIMGEntry* root = img ? img->Root() : nullptr;
      const TXQIMGEntry* first = root ? root->Get("0/0") : nullptr;
      // Files that fail to parse or have no "0/0" entry are left out.
      if (!first) continue;
      // A link entry is always listed; any other entry is dropped when its first picture is 4
      // pixels wide or less, which includes 0 for no picture, so widths 0 to 4 are skipped and 5
      // is listed.
      if (!first->GetChild("_inlink") && FirstPictureWidth(*root, *first) <= PlaceholderWidth) continue;
      const int row = Model.AddRow();
      Model.SetText(row, 1, QString::fromStdString(WithoutExtension(file->Name())));
      Model.SetText(row, 2, ReactorName(*root));
    }
  });
}

void TReactorForm::ReactorGridClickCell(int Row) {
  const TPickerGridModel& model = FReactorGrid->Model();
  // Out-of-range rows, such as -1, change nothing.
  if (Row < 0 || Row >= model.AllRowCount()) return;
  // The id is stored before the picture lookups, so Spawn uses this row even when no picture can
  // be shown below.
  FReactorID = model.Text(Row, 1).toStdString();
  const std::string path = "Reactor.xq/" + FReactorID + ".img/0/0";
  if (!GetImgEntry(path, false)) return;
  const TXQIMGEntry* picture = GetImgEntry(path, true);
  if (!picture || !picture->Canvas()) return;
  const QImage image = picture->Canvas()->DumpBmp();
  // A null image leaves the previous picture in place.
  if (!image.isNull()) FImage1->setPixmap(QPixmap::fromImage(image));
}

void TReactorForm::Button1Click() {
  // Until a row has been clicked, the id is empty and Spawn is not called.
  if (!FReactorID.empty()) TReactor::Spawn(FReactorID);
  FocusBack();
}

void TReactorForm::Button2Click() {
  TReactor::Remove();
  FocusBack();
}

/*
 * Fills the "Damage Skin" picker and applies the chosen skin. Fill reads the skins from one of two
 * Effect paths, chosen by NewArchiveLayout. When that path is missing it shows a message and
 * leaves the grid empty. Each skin gives one row per NoCri1 or NoRed1 digit set, with the text
 * "skin/set" and the "5" digit as its picture. A click sets the globals UseDamageSkin and
 * DamageSkinName, loads that skin into the damage numbers, and shows the name and sample digit at
 * the top.
 */
#include "app/DamageSkinFormUnit.h"

#include <QLabel>
#include <QPixmap>

#include "app/ShellServices.h"
#include "core/Global.h"
#include "core/XQIMGFile.h"
#include "world/DamageNumber.h"
#include "world/TolloMap.h"

TDamageSkinForm::TDamageSkinForm(QWidget* Parent) : TPickerForm(QStringLiteral("Damage Skin"), Parent) {
  setObjectName(QStringLiteral("DamageSkinForm"));
  SetClientSize(250, 560, 270);

  FImage1 = new QLabel(this);
  FImage1->setObjectName(QStringLiteral("Image1"));
  FImage1->setGeometry(8, 8, 120, 60);
  FImage1->setScaledContents(true);
  auto* using_ = new QLabel(QStringLiteral("Using:"), this);
  using_->setGeometry(136, 14, 50, 18);
  FLabel1 = new QLabel(this);
  FLabel1->setObjectName(QStringLiteral("Label1"));
  FLabel1->setGeometry(136, 36, 110, 18);

  FDamageGrid = new TPickerGrid(3, this);
  FDamageGrid->setObjectName(QStringLiteral("DamageGrid"));
  FDamageGrid->setGeometry(4, 76, 242, 480);
  FDamageGrid->SetColumnWidths({10, 102, 124});
  FDamageGrid->SetDefaultRowHeight(55);
  // Row 0 is a fixed header row.
  FDamageGrid->Model().SetFixedRows(1);

  FDamageGrid->OnClickCell = [this](int Row, int) { Guard([this, Row] { DamageGridClickCell(Row); }); };
  FDamageGrid->OnClick = [this] { FocusBack(); };

  PreviewKeys();
  CentreOnScreen();
}

TDamageSkinForm::~TDamageSkinForm() = default;

void TDamageSkinForm::Fill() {
  // The new layout keeps the skins in their own image; the older one keeps them under the
  // damageSkin node of BasicEff.
  const std::string rootPath = NewArchiveLayout ? "Effect.xq/DamageSkin.img/" : "Effect.xq/BasicEff.img/damageSkin";
  const TXQIMGEntry* root = GetImgEntry(rootPath, false);
  if (!root) {
    if (IMessageBoxes* messages = Messages()) messages->Information(this, "Older versions of .xq are not supported");
    return;
  }
  FillPickerList(*FDamageGrid, QPoint(60, 0), true, -1, [root](TPickerGridModel& Model) {
    for (const auto& skin : root->Children())
      for (const auto& set : skin->Children()) {
        // Every other digit set of a skin is skipped, so each skin yields at most two rows.
        if (set->Name() != "NoCri1" && set->Name() != "NoRed1") continue;
        const int row = Model.AddRow();
        Model.SetText(row, 1, QString::fromStdString(skin->Name() + "/" + set->Name()));
        // Get2 is called only when a "5" child exists. A set without it, or whose "5" has no
        // canvas, gets a row with no picture.
        const TXQIMGEntry* five = set->GetChild("5") ? set->Get2("5") : nullptr;
        if (five && five->Canvas()) Model.SetPicture(row, 2, five->Canvas()->DumpBmp());
      }
  });
}

void TDamageSkinForm::DamageGridClickCell(int Row) {
  const TPickerGridModel& model = FDamageGrid->Model();
  if (Row < 0 || Row >= model.AllRowCount()) return;
  UseDamageSkin = true;
  // Column 1 holds the text "skin/set", for example "12/NoRed1", and that text is what
  // TDamageNumber::Load receives.
  DamageSkinName = model.Text(Row, 1).toStdString();
  TDamageNumber::Load(DamageSkinName);
  FLabel1->setText(QString::fromStdString(DamageSkinName));
  const QImage sample = model.Picture(Row, 2);
  // A row without a picture keeps the previous sample image.
  if (!sample.isNull()) FImage1->setPixmap(QPixmap::fromImage(sample));
  FocusBack();
}

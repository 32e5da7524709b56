/*
 * Fills the "Familiar" picker and shows the chosen familiar with a name tag. Fill sets FIsZRA when
 * Etc has a FamiliarInfo image. That flag decides whether card ids, and later mob ids, come from
 * FamiliarInfo or from each familiar's own info node. A familiar click recreates the monster from
 * the padded mob id, recreates the name tag with the ring skin and the mob's name, and loads the
 * icon's colours into the dye grid. The dye page then recolours the mob image, and Remove deletes
 * tag and familiar.
 */
#include "app/FamiliarFormUnit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "app/ListPickerForm.h"
#include "app/PetFormUnit.h"
#include "core/ColorUtils.h"
#include "core/Global.h"
#include "core/XQArchive.h"
#include "core/XQIMGFile.h"
#include "core/XqUtils.h"
#include "world/MonsterFamiliar.h"

namespace {

// The ring whose name-tag skin every familiar tag wears.
constexpr const char* kFamiliarRing = "01112146";

// Returns an empty string when the path is missing, so a missing card or mob id becomes "" instead
// of an error.
std::string ValueAt(const std::string& Path) {
  const TXQIMGEntry* node = GetImgEntry(Path, false);
  return node ? node->AsString() : std::string();
}

}  // namespace

TFamiliarForm::TFamiliarForm(QWidget* Parent) : TPickerForm(QStringLiteral("Familiar"), Parent) {
  setObjectName(QStringLiteral("FamiliarForm"));
  SetClientSize(330, 700, 330);

  FPageControl1 = new QTabWidget(this);
  FPageControl1->setObjectName(QStringLiteral("PageControl1"));
  FPageControl1->setGeometry(3, 3, 324, 650);
  auto* page = new QWidget();
  auto* search = new QLabel(QStringLiteral("Search"), page);
  search->move(40, 7);
  FEdit1 = new QLineEdit(page);
  FEdit1->setObjectName(QStringLiteral("Edit1"));
  FEdit1->setGeometry(90, 3, 180, 24);
  FFamiliarGrid = new TPickerGrid(4, page);
  FFamiliarGrid->setObjectName(QStringLiteral("FamiliarGrid"));
  FFamiliarGrid->SetColumnWidths({10, 81, 61, 148});
  FFamiliarGrid->SetDefaultRowHeight(PickerRowHeight);
  FFamiliarGrid->setGeometry(0, 30, 316, 590);
  FPageControl1->addTab(page, QStringLiteral("Familiar"));
  FDyeGrid = new TDyeGrid();
  FPageControl1->addTab(FDyeGrid, QStringLiteral("Dye"));

  FButton1 = AddRemoveButton();

  QObject::connect(FEdit1, &QLineEdit::textChanged, this, [this] { Guard([this] { Edit1Change(); }); });
  FFamiliarGrid->OnClickCell = [this](int Row, int) { Guard([this, Row] { FamiliarGridClickCell(Row); }); };
  FFamiliarGrid->OnClick = [this] { FocusBack(); };
  // The dye grid keeps the focus.
  FDyeGrid->OnClickCell = [this](int Row, int) { Guard([this, Row] { DyeGridClickCell(Row); }); };
  QObject::connect(FButton1, &QPushButton::clicked, this, [this] { Guard([this] { Button1Click(); }); });

  PreviewKeys();
  CentreOnScreen(400);
}

void TFamiliarForm::Fill() {
  FIsZRA = HasImgFile("Etc.xq/FamiliarInfo.img");
  // The flag is copied into a local so the fill lambda captures a plain bool rather than this.
  const bool zra = FIsZRA;
  FillPickerList(*FFamiliarGrid, QPoint(60, 0), true, 1, [zra](TPickerGridModel& Model) {
    for (const std::string& id : ArchiveFileIDs(CharacterArchive.get(), "Familiar")) {
      std::string card;
      if (zra) {
        // With FamiliarInfo present, familiar files that have no FamiliarInfo entry are left out.
        if (!HasImgEntry("Etc.xq/FamiliarInfo.img/" + id)) continue;
        card = ValueAt("Etc.xq/FamiliarInfo.img/" + id + "/consume");
      } else {
        card = ValueAt("Character.xq/Familiar/" + id + ".img/info/monsterCardID");
      }
      QImage icon;
      // The icon comes from the 0287 card's icon or, failing that, the 0238 card's iconRaw; with
      // neither, the row has no icon.
      if (HasImgEntry("Item.xq/Consume/0287.img/0" + card + "/info/icon"))
        icon = PickerIcon("Item.xq/Consume/0287.img/0" + card + "/info/icon");
      else if (HasImgEntry("Item.xq/Consume/0238.img/0" + card + "/info/iconRaw"))
        icon = PickerIcon("Item.xq/Consume/0238.img/0" + card + "/info/iconRaw");
      AddPickerRow(Model, id, icon, PickerText("String.xq/Consume.img/" + card + "/Name"));
    }
  });
}

void TFamiliarForm::Edit1Change() { NarrowPickerList(*FFamiliarGrid, FEdit1->text()); }

void TFamiliarForm::FamiliarGridClickCell(int Row) {
  const TPickerGridModel& model = FFamiliarGrid->Model();
  if (Row < 0 || Row >= model.AllRowCount()) return;
  const std::string id = model.Text(Row, 1).toStdString();
  const std::string mob = FIsZRA ? ValueAt("Etc.xq/FamiliarInfo.img/" + id + "/mob")
                                 : ValueAt("Character.xq/Familiar/" + id + ".img/info/MobID");
  TMonsterFamiliar::Delete();
  // The padded mob id is stored, because the dye page builds the mob image name from it.
  FFamiliarID = PadIDTo7(mob);
  TMonsterFamiliar::Create(FFamiliarID);

  TFamiliarNameTag::Delete();
  TFamiliarNameTag::Create(kFamiliarRing);
  // The name is set only when Create left a current tag; ReDraw runs in either case.
  if (CurrentFamiliarNameTag) {
    // Mob names are kept under the id without its leading zeros.
    CurrentFamiliarNameTag->MedalName = ValueAt("String.xq/Mob.img/" + PlainID(FFamiliarID) + "/name");
    CurrentFamiliarNameTag->InitData();
  }
  TFamiliarNameTag::ReDraw();

  const QImage icon = model.Picture(Row, 2);
  // The dye grid is left unchanged when the row has no icon.
  if (!icon.isNull()) TColorFunc::SetGridColor(icon, *FDyeGrid);
  FocusBack();
}

void TFamiliarForm::DyeGridClickCell(int Row) {
  // No familiar has been picked yet, so there is no mob image to dye.
  if (FFamiliarID.empty()) return;
  const std::string file = FFamiliarID + ".img";
  // Mob is checked first, then Mob001; when neither holds the file, the path falls back to Mob2.
  std::string root = "Mob2.xq/" + file + "/";
  if (MobArchive && MobArchive->GetImgFile(file))
    root = "Mob.xq/" + file + "/";
  else if (Mob001Archive && Mob001Archive->GetImgFile(file))
    root = "Mob001.xq/" + file + "/";
  DyeEntry(GetImgEntry(root, false), static_cast<unsigned>(Row), true);
}

void TFamiliarForm::Button1Click() {
  // The tag is deleted before the familiar, the reverse of the order in which they were created.
  TFamiliarNameTag::Delete();
  TMonsterFamiliar::Delete();
  FocusBack();
}

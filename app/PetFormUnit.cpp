/*
 * Holds the dyeing that all dye pages share and the "Pet" picker. The pet list is filled once from
 * the Item archive's Pet folder, with an icon and a name per id. A pet click replaces the current
 * pet, its name tag and its equipment with a new pet and tag for the chosen id. It then rebuilds
 * the equipment list from PetEquip files that have a node for that pet. The chosen id lives in the
 * global ::PetID, which the dye page and the PetID accessor read.
 */
#include "app/PetFormUnit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "app/ListPickerForm.h"
#include "core/ColorUtils.h"
#include "core/Global.h"
#include "core/XQIMGFile.h"
#include "core/XqUtils.h"
#include "world/Pet.h"

// DyeRowEffect gives no effect for rows without one, so such rows and a missing node change
// nothing.
void DyeEntry(TXQIMGEntry* Entry, unsigned Row, bool CharacterLayer) {
  const std::optional<TDyeEffect> effect = DyeRowEffect(Row);
  if (!effect || !Entry) return;
  if (CharacterLayer) {
    DumpData(Entry, ImageEntries, ImageTextures, effect->Effect, effect->Value);
  } else {
    DumpData(Entry, MapImageEntries, MapTextures, effect->Effect, effect->Value);
  }
}

namespace {

// Four columns: 0 is a narrow margin, 1 the id, 2 the icon and 3 the name; the click handlers read
// them by these indices.
TPickerGrid* NewListGrid(QWidget* Parent, const char* Name) {
  auto* grid = new TPickerGrid(4, Parent);
  grid->setObjectName(QString::fromLatin1(Name));
  grid->SetColumnWidths({10, 81, 61, 148});
  grid->SetDefaultRowHeight(PickerRowHeight);
  return grid;
}

}  // namespace

TPetForm::TPetForm(QWidget* Parent) : TPickerForm(QStringLiteral("Pet"), Parent) {
  setObjectName(QStringLiteral("PetForm"));
  SetClientSize(330, 760, 330);

  FPageControl1 = new QTabWidget(this);
  FPageControl1->setObjectName(QStringLiteral("PageControl1"));
  FPageControl1->setGeometry(3, 3, 324, 712);

  auto* petPage = new QWidget();
  auto* search = new QLabel(QStringLiteral("Search"), petPage);
  search->move(40, 7);
  FEdit2 = new QLineEdit(petPage);
  FEdit2->setObjectName(QStringLiteral("Edit2"));
  FEdit2->setGeometry(90, 3, 180, 24);
  FPetGrid = NewListGrid(petPage, "PetGrid");
  FPetGrid->setGeometry(0, 30, 316, 400);
  auto* equipLabel = new QLabel(QStringLiteral("Pet Equip"), petPage);
  equipLabel->move(8, 436);
  FPetEquipGrid = NewListGrid(petPage, "PetEquipGrid");
  FPetEquipGrid->setGeometry(0, 456, 316, 220);
  FPageControl1->addTab(petPage, QStringLiteral("Pet"));

  FDyeGrid = new TDyeGrid();
  FPageControl1->addTab(FDyeGrid, QStringLiteral("Dye"));

  FButton1 = new QPushButton(QStringLiteral("Remove"), this);
  FButton1->setObjectName(QStringLiteral("Button1"));
  FButton1->setGeometry(120, 722, 90, 30);

  QObject::connect(FEdit2, &QLineEdit::textChanged, this, [this] { Guard([this] { Edit2Change(); }); });
  FPetGrid->OnClickCell = [this](int Row, int) { Guard([this, Row] { PetGridClickCell(Row); }); };
  FPetGrid->OnClick = [this] { FocusBack(); };
  // The equipment list keeps the focus.
  FPetEquipGrid->OnClickCell = [this](int Row, int) { Guard([this, Row] { PetEquipGridClickCell(Row); }); };
  FDyeGrid->OnClickCell = [this](int Row, int) { Guard([this, Row] { DyeGridClickCell(Row); }); };
  FDyeGrid->OnClick = [this] { FocusBack(); };
  QObject::connect(FButton1, &QPushButton::clicked, this, [this] { Guard([this] { Button1Click(); }); });

  PreviewKeys();
  // Placed 400 pixels right of the screen centre.
  CentreOnScreen(400);
}

// Returns the global id, not a member, so every TPetForm reports the same pet.
const std::string& TPetForm::PetID() const { return ::PetID; }

void TPetForm::Fill() {
  // "Loading..." shows at (60, 0), updates are locked while rows are added, and the rows are
  // sorted by the id column.
  FillPickerList(*FPetGrid, QPoint(60, 0), true, 1, [](TPickerGridModel& Model) {
    for (const std::string& id : ArchiveFileIDs(ItemArchive.get(), "Pet")) {
      const std::string file = id + ".img";
      AddPickerRow(Model, id, PickerIcon("Item.xq/Pet/" + file + "/info/iconD"),
                   PickerText("String.xq/Pet.img/" + id + "/Name"));
    }
  });
}

void TPetForm::Edit2Change() { NarrowPickerList(*FPetGrid, FEdit2->text()); }

void TPetForm::PetGridClickCell(int Row) {
  const TPickerGridModel& model = FPetGrid->Model();
  if (Row < 0 || Row >= model.AllRowCount()) return;
  // A new pet starts from dye row 0.
  FSelectRow = 0;
  FPetSelectRow = Row;
  ::PetID = model.Text(Row, 1).toStdString();

  // All three are removed first, but only the pet and its tag are created, so the new pet starts
  // without equipment.
  TPetNameTag::Delete();
  TPet::Delete();
  TPetEquip::Delete();
  TPet::Create(::PetID);
  TPetNameTag::Create(::PetID);
  // If no tag was created, the medal name is skipped but ReDraw still runs.
  if (CurrentPetNameTag) {
    CurrentPetNameTag->MedalName = model.Text(Row, 3).toStdString();
    CurrentPetNameTag->InitData();
  }
  TPetNameTag::ReDraw();

  // The dye grid is coloured from the pet's icon in column 2.
  TColorFunc::SetGridColor(model.Picture(Row, 2), *FDyeGrid);

  const std::string petID = ::PetID;
  TPickerGridModel& equips = FPetEquipGrid->Model();
  equips.Clear();
  // The list is cleared even for an empty id, which leaves it empty. Painting stays off until the
  // rows are added and sorted by id.
  FPetEquipGrid->setUpdatesEnabled(false);
  if (!petID.empty())
    for (const std::string& id : ArchiveFileIDs(CharacterArchive.get(), "PetEquip")) {
      const std::string file = id + ".img";
      const TXQIMGEntry* root = GetImgEntry("Character.xq/PetEquip/" + file + "/", false);
      // Only equipment whose root has a child named exactly like the pet id is listed. For
      // example, a pet "P" needs the node ".../P" in the PetEquip file.
      if (!root || !root->GetChild(petID)) continue;
      AddPickerRow(equips, id, PickerIcon("Character.xq/PetEquip/" + file + "/info/icon"),
                   PickerText("String.xq/Eqp.img/Eqp/PetEquip/" + PlainID(id) + "/name"));
    }
  equips.SortByText(1);
  FPetEquipGrid->setUpdatesEnabled(true);
  FocusBack();
}

void TPetForm::PetEquipGridClickCell(int Row) {
  const TPickerGridModel& model = FPetEquipGrid->Model();
  if (Row < 0 || Row >= model.AllRowCount()) return;
  TPetEquip::Delete();
  // A pet wears one piece at a time: the previous piece is deleted before the new one is created.
  TPetEquip::Create(model.Text(Row, 1).toStdString());
}

void TPetForm::DyeGridClickCell(int Row) {
  FSelectRow = Row;
  // Dyes the pet's Item node into the character-layer caches. Without a chosen pet, only the row
  // is stored.
  if (!::PetID.empty())
    DyeEntry(GetImgEntry("Item.xq/Pet/" + ::PetID + ".img/", false), static_cast<unsigned>(Row), true);
  FocusBack();
}

void TPetForm::Button1Click() {
  // Remove takes away pet, tag and equipment without clearing ::PetID, so the dye page still
  // targets the last pet.
  TPet::Delete();
  TPetNameTag::Delete();
  TPetEquip::Delete();
  FocusBack();
}

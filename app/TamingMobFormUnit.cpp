/*
 * Runs the "Mount" picker: a searchable grid of mounts from the Character archive and a dye grid
 * that recolours the mount last chosen. Fill lists the mounts and, for a mount without a name of
 * its own, borrows the name of a Skill001 mount skill through MountSkills. A click on a mount
 * stores its id in FTamingMobID and recreates the mount undyed; a dye click needs that id and
 * recreates the mount with the row's effect. Both clicks clear any chair first and do nothing
 * while Morphed is set, and Remove drops mount and chair and returns the avatar to standing.
 */
#include "app/TamingMobFormUnit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <map>

#include "app/ListPickerForm.h"
#include "core/ColorUtils.h"
#include "core/Global.h"
#include "core/XQArchive.h"
#include "core/XQIMGFile.h"
#include "core/XqUtils.h"
#include "world/TamingMob.h"
#include "world/TolloChair.h"
#include "world/TolloCharacter.h"
#include "world/TolloEffect.h"

namespace {

// "0" + vehicle id to the id of the mount skill that names it, from the Skill001 archive's mount
// skill files (a later skill overwrites an earlier one).
std::map<std::string, std::string> MountSkills() {
  std::map<std::string, std::string> skills;
  if (!Skill001Archive) return skills;
  std::vector<std::string> files;
  // i = 11 gives "800011.img" and i = 26 gives "800026.img"; the next loop adds "800110.img" to
  // "800119.img".
  for (int i = 11; i <= 26; ++i) files.push_back("8000" + std::to_string(i) + ".img");
  for (int i = 0; i <= 9; ++i) files.push_back("80011" + std::to_string(i) + ".img");
  for (const std::string& file : files) {
    const TXQIMGEntry* skill = GetImgEntry("Skill001.xq/" + file + "/skill", false);
    if (!skill) continue;
    for (const auto& s : skill->Children())
      if (const TXQIMGEntry* vehicle = s->GetChild("vehicleID")) skills["0" + vehicle->AsString()] = s->Name();
  }
  return skills;
}

}  // namespace

TTamingMobForm::TTamingMobForm(QWidget* Parent) : TPickerForm(QStringLiteral("Mount"), Parent) {
  setObjectName(QStringLiteral("TamingMobForm"));
  SetClientSize(330, 700, 330);

  FEdit1 = AddSearchBox(180);

  FPageControl1 = AddPageControl(324, 620);
  FTamingMobGrid = new TPickerGrid(4);
  FTamingMobGrid->setObjectName(QStringLiteral("TamingMobGrid"));
  FTamingMobGrid->SetColumnWidths({10, 81, 61, 148});
  FTamingMobGrid->SetDefaultRowHeight(PickerRowHeight);
  FPageControl1->addTab(FTamingMobGrid, QStringLiteral("Mount"));
  FDyeGrid = new TDyeGrid();
  FPageControl1->addTab(FDyeGrid, QStringLiteral("Dye"));

  FButton1 = AddRemoveButton();

  QObject::connect(FEdit1, &QLineEdit::textChanged, this, [this] { Guard([this] { Edit1Change(); }); });
  // Each handler runs inside Guard; plain clicks only hand focus back.
  FTamingMobGrid->OnClickCell = [this](int Row, int) { Guard([this, Row] { TamingMobGridClickCell(Row); }); };
  FTamingMobGrid->OnClick = [this] { FocusBack(); };
  FDyeGrid->OnClickCell = [this](int Row, int) { Guard([this, Row] { DyeGridClickCell(Row); }); };
  FDyeGrid->OnClick = [this] { FocusBack(); };
  QObject::connect(FButton1, &QPushButton::clicked, this, [this] { Guard([this] { Button1Click(); }); });

  PreviewKeys();
  CentreOnScreen();
}

void TTamingMobForm::Fill() {
  FillPickerList(*FTamingMobGrid, QPoint(60, 0), true, 1, [](TPickerGridModel& Model) {
    for (const std::string& id : ArchiveFileIDs(CharacterArchive.get(), "TamingMob")) {
      // Ids with these two prefixes are never listed.
      if (id.starts_with("0191") || id.starts_with("0198")) continue;
      AddPickerRow(Model, id, PickerIcon("Character.xq/TamingMob/" + id + ".img/info/icon"),
                   PickerText("String.xq/Eqp.img/Eqp/Taming/" + PlainID(id) + "/Name"));
    }
    if (!Skill001Archive) return;
    const std::map<std::string, std::string> skills = MountSkills();
    for (int row = 0; row < Model.AllRowCount(); ++row) {
      // Only rows whose name came up empty are filled from a skill name; rows that have their own
      // name keep it.
      if (!Model.Text(row, 3).isEmpty()) continue;
      const auto it = skills.find(Model.Text(row, 1).toStdString());
      if (it != skills.end()) Model.SetText(row, 3, PickerText("String.xq/Skill.img/" + it->second + "/name"));
    }
  });
}

void TTamingMobForm::Edit1Change() { NarrowPickerList(*FTamingMobGrid, FEdit1->text()); }

void TTamingMobForm::TamingMobGridClickCell(int Row) {
  const TPickerGridModel& model = FTamingMobGrid->Model();
  // Clicks are ignored while Morphed is set, and a Row outside the list is ignored as well.
  if (Morphed || Row < 0 || Row >= model.AllRowCount()) return;
  FTamingMobID = model.Text(Row, 1).toStdString();
  // A mount takes the avatar off its chair: chair, chair effect and chair mount go.
  TTamingMob::Delete();
  TTolloChair::Delete();
  TItemEffect::Delete(TEffectType::Chair);
  ChairMount = false;
  // A fresh choice is always created undyed (ceNone, 0); dyes come only from the dye grid.
  TTamingMob::Create(FTamingMobID, ceNone, 0);
  IsRiding = true;
  // The dye grid is recoloured from the row's picture in column 2, so its swatches follow the
  // chosen mount.
  TColorFunc::SetGridColor(model.Picture(Row, 2), *FDyeGrid);
  FocusBack();
}

void TTamingMobForm::DyeGridClickCell(int Row) {
  // A dye needs a mount chosen on this form first, since it rebuilds that mount by FTamingMobID.
  if (Morphed || FTamingMobID.empty()) return;
  const std::optional<TDyeEffect> effect = DyeRowEffect(static_cast<unsigned>(Row));
  // Rows that DyeRowEffect yields nothing for change nothing, and the current mount stays.
  if (!effect) return;
  TTamingMob::Delete();
  TTolloChair::Delete();
  TItemEffect::Delete(TEffectType::Chair);
  ChairMount = false;
  IsRiding = true;
  TTamingMob::Create(FTamingMobID, effect->Effect, effect->Value);
  FocusBack();
}

void TTamingMobForm::Button1Click() {
  TTamingMob::Delete();
  TItemEffect::Delete(TEffectType::Chair);
  TTolloChair::Delete();
  if (LocalPlayer) {
    LocalPlayer->ResetAction = true;
    // The avatar is made to take its standing action on its next update, now that it is off the
    // mount.
    LocalPlayer->NewAction = LocalPlayer->StandType;
  }
  FocusBack();
}

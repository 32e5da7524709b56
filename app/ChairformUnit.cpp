/*
 * Fills the "Chair" picker and seats the avatar on the chosen chair. Fill lists the Install item
 * images whose file ids begin with 0301 or 0302, and names each entry from the String Ins entries.
 * A chair click stores the row's id, calls Seat and loads the chair icon's colours into the dye
 * grid. A dye click calls Seat again with that row's colour effect, and only once a chair has been
 * picked. Seat always deletes the chair, its mount and the chair item effect before it creates
 * them again, so each click replaces what was there.
 */
#include "app/ChairformUnit.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include <algorithm>
#include <map>
#include <utility>

#include "app/ListPickerForm.h"
#include "core/Global.h"
#include "core/XQArchive.h"
#include "core/XQIMGFile.h"
#include "core/XqUtils.h"
#include "world/TamingMob.h"
#include "world/TolloChair.h"
#include "world/TolloCharacter.h"
#include "world/TolloEffect.h"

TChairForm::TChairForm(QWidget* Parent) : TPickerForm(QStringLiteral("Chair"), Parent) {
  setObjectName(QStringLiteral("ChairForm"));
  SetClientSize(350, 700, 350);

  FEdit1 = AddSearchBox(200);

  FPageControl1 = AddPageControl(344, 660);
  FChairGrid = new TPickerGrid(4);
  FChairGrid->setObjectName(QStringLiteral("ChairGrid"));
  FChairGrid->SetColumnWidths({10, 81, 56, 172});
  FChairGrid->SetDefaultRowHeight(PickerRowHeight);
  FPageControl1->addTab(FChairGrid, QStringLiteral("Chair"));
  FDyeGrid = new TDyeGrid();
  FPageControl1->addTab(FDyeGrid, QStringLiteral("Dye"));

  QObject::connect(FEdit1, &QLineEdit::textChanged, this, [this] { Guard([this] { Edit1Change(); }); });
  FChairGrid->OnClickCell = [this](int Row, int) { Guard([this, Row] { ChairGridClickCell(Row); }); };
  FChairGrid->OnClick = [this] { FocusBack(); };
  // The dye grid keeps the focus.
  FDyeGrid->OnClickCell = [this](int Row, int) { Guard([this, Row] { DyeGridClickCell(Row); }); };

  PreviewKeys();
  CentreOnScreen();
}

void TChairForm::Fill() {
  FillPickerList(*FChairGrid, QPoint(60, 0), true, 1, [](TPickerGridModel& Model) {
    // Names and descriptions by the String node's name, for this fill only.
    std::map<std::string, std::pair<std::string, std::string>> names;
    // Only String nodes starting with 301 or 302 are kept, each as a (desc, name) pair; only the
    // name is used below.
    if (const TXQIMGEntry* ins = GetImgEntry("String.xq/Ins.img/", false))
      for (const auto& child : ins->Children())
        if (child->Name().starts_with("301") || child->Name().starts_with("302"))
          names[child->Name()] = {child->Get("desc", ""), child->Get("name", "")};
    // Every Install file is scanned; any file id without the 0301 or 0302 prefix is skipped before
    // its image is loaded.
    for (const std::string& file : ArchiveFileIDs(ItemArchive.get(), "Install")) {
      if (!file.starts_with("0301") && !file.starts_with("0302")) continue;
      const std::string img = "Item.xq/Install/" + file + ".img/";
      const TXQIMGEntry* root = GetImgEntry(img, false);
      if (!root) continue;
      for (const auto& child : root->Children()) {
        const std::string& id = child->Name();
        // This one child id is left out of the list.
        if (id == "03018051") continue;
        // The String look-up uses PlainID(id). A chair with no String entry still gets a row, with
        // an empty name.
        const auto named = names.find(PlainID(id));
        AddPickerRow(Model, id, PickerIcon(img + id + "/info/icon"),
                     named == names.end() ? QString() : QString::fromStdString(named->second.second));
      }
    }
  });
}

void TChairForm::Edit1Change() { NarrowPickerList(*FChairGrid, FEdit1->text()); }

// Chair, mount and chair effect are deleted first so no earlier seat stays drawn. The item effect
// is recreated only when the chair id is listed in ItemEffectIDs.
void TChairForm::Seat(TColorEffect ColorEffect, int Value) {
  TTolloChair::Delete();
  TTamingMob::Delete();
  TItemEffect::Delete(TEffectType::Chair);
  TTolloChair::Create(FChairID, ColorEffect, Value);
  if (std::find(ItemEffectIDs.begin(), ItemEffectIDs.end(), FChairID) != ItemEffectIDs.end())
    TItemEffect::Create(FChairID, TEffectType::Chair);
  IsSitting = true;
}

void TChairForm::ChairGridClickCell(int Row) {
  const TPickerGridModel& model = FChairGrid->Model();
  // A click is ignored while morphed, while sitting is not allowed, or when the row is outside the
  // model.
  if (Morphed || !CanSit || Row < 0 || Row >= model.AllRowCount()) return;
  FChairID = model.Text(Row, 1).toStdString();
  Seat(ceNone, 0);
  // Column 2 holds the row's icon; its colours become the dye grid's rows.
  TColorFunc::SetGridColor(model.Picture(Row, 2), *FDyeGrid);
  FocusBack();
}

void TChairForm::DyeGridClickCell(int Row) {
  // No chair has been picked yet, so there is nothing to recolour.
  if (FChairID.empty()) return;
  // Rows that carry no colour effect give nothing and leave the seat as it is.
  const std::optional<TDyeEffect> effect = DyeRowEffect(static_cast<unsigned>(Row));
  if (!effect) return;
  Seat(effect->Effect, effect->Value);
}

/*
 * Runs the morph picker. Fill lists every item under Item.xq/Consume/0221.img with its icon and
 * its String.xq name. For an item whose spec/morph number matches a file in the Morph archive,
 * Fill also adds that file name and the file's first walking picture. A row click replaces the
 * avatar's morph with the one named in its file column and sets Morphed; Remove deletes the morph
 * and clears Morphed. The file column is the only thing that links the fill to the click handler.
 */
#include "app/MorphFormUnit.h"

#include <QPushButton>

#include <map>
#include <set>
#include <utility>

#include "app/ListPickerForm.h"
#include "core/Global.h"
#include "core/XQArchive.h"
#include "core/XQIMGFile.h"
#include "world/Morph.h"
#include "world/TolloCharacter.h"

namespace {

// The tallest a row gets; walking pictures taller than this are scaled down to it.
constexpr int kRowHeight = 100;
// Column 4 holds the morph file name, which is empty for items with no morph file; column 5 holds
// its picture.
constexpr int kFileColumn = 4, kPictureColumn = 5;

}  // namespace

// Left-pads a morph number to the four characters Fill compares against file names, so "12" gives
// "0012". An empty value or one longer than four gives empty, which Fill treats as no morph.
std::string PadMorphID(const std::string& Value) {
  if (Value.empty() || Value.size() > 4) return {};
  return std::string(4 - Value.size(), '0') + Value;
}

TMorphForm::TMorphForm(QWidget* Parent) : TPickerForm(QStringLiteral("Morph"), Parent) {
  setObjectName(QStringLiteral("MorphForm"));
  SetClientSize(480, 700, 480);

  FMorphGrid = new TPickerGrid(6, this);
  FMorphGrid->setObjectName(QStringLiteral("MorphGrid"));
  FMorphGrid->SetColumnWidths({10, 71, 53, 154, 77, 105});
  FMorphGrid->SetDefaultRowHeight(kRowHeight);
  // One fixed row stays at the top of the grid.
  FMorphGrid->Model().SetFixedRows(1);
  FMorphGrid->setGeometry(3, 3, 474, 650);

  FButton1 = new QPushButton(QStringLiteral("Remove"), this);
  FButton1->setObjectName(QStringLiteral("Button1"));
  FButton1->setGeometry(195, 662, 90, 30);

  FMorphGrid->OnClickCell = [this](int Row, int) { Guard([this, Row] { MorphGridClickCell(Row); }); };
  FMorphGrid->OnClick = [this] { FocusBack(); };
  QObject::connect(FButton1, &QPushButton::clicked, this, [this] { Guard([this] { Button1Click(); }); });

  PreviewKeys();
  CentreOnScreen();
}

void TMorphForm::Fill() {
  FillPickerList(*FMorphGrid, QPoint(60, 0), true, -1, [](TPickerGridModel& Model) {
    // Names by the String node's name, for this fill only.
    std::map<std::string, std::pair<std::string, std::string>> names;
    if (const TXQIMGEntry* consume = GetImgEntry("String.xq/Consume.img/", false))
      for (const auto& child : consume->Children())
        names[child->Name()] = {child->Get("desc", ""), child->Get("name", "")};
    // The morphs that have a file: "1000.img" gives 1000.
    std::set<std::string> morphFiles;
    if (MorphArchive)
      for (const TXQFile* file : MorphArchive->Root().Files()) morphFiles.insert(file->Name().substr(0, 4));

    const std::string img = "Item.xq/Consume/0221.img/";
    const TXQIMGEntry* potions = GetImgEntry(img, false);
    if (!potions) return;
    for (const auto& child : potions->Children()) {
      const std::string& id = child->Name();
      const auto named = names.find(PlainID(id));
      const int row = AddPickerRow(Model, id, PickerIcon(img + id + "/info/icon"),
                                   named == names.end() ? QString() : QString::fromStdString(named->second.second));
      const std::string number = PadMorphID(child->Get("spec/morph", ""));
      // Items without a morph number or a matching file stay listed but get no file, so clicking
      // them changes nothing.
      if (number.empty() || !morphFiles.contains(number)) continue;
      // The file chooses the morph; a walking picture that is missing or cannot be decoded only
      // leaves the picture cell empty.
      Model.SetText(row, kFileColumn, QString::fromStdString(number + ".img"));
      const QImage walk = PickerIcon("Morph.xq/" + number + ".img/walk/0");
      if (walk.isNull()) continue;
      // Worked: a 60-pixel-tall picture sets its row to 60, while a 140-pixel one is scaled to fit
      // a 100-pixel row.
      if (walk.height() <= kRowHeight) {
        Model.SetPicture(row, kPictureColumn, walk);
        Model.SetRowHeight(row, walk.height());
      } else {
        Model.SetPicture(row, kPictureColumn, walk, TCellPictureFit::ScaledToFit);
        Model.SetRowHeight(row, kRowHeight);
      }
    }
  });
}

void TMorphForm::MorphGridClickCell(int Row) {
  const TPickerGridModel& model = FMorphGrid->Model();
  // No morph changes while the avatar is sitting or riding.
  if (IsSitting || IsRiding || Row < 0 || Row >= model.AllRowCount()) return;
  const std::string file = model.Text(Row, kFileColumn).toStdString();
  if (!file.empty()) {
    // The morph in use is deleted before the new one is created.
    TMorph::Delete();
    TMorph::Create(file);
    Morphed = true;
  }
  FocusBack();
}

void TMorphForm::Button1Click() {
  TMorph::Delete();
  Morphed = false;
  FocusBack();
}

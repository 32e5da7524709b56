/*
 * Implements four list pickers that put one kind of item effect on the avatar. Each one fills its
 * grid in AddRows from an archive image, and the TListPickerForm base calls Choose for a picked
 * row and Remove for the remove action. Every Choose deletes the effects of its own TEffectType
 * before it creates a new one. The effect-ring picker also ends every live set effect.
 * EffectLayout gives the shared layout, and each constructor's lambda changes only what differs.
 */
#include "app/EffectPickerForms.h"

#include <algorithm>

#include "core/Global.h"
#include "core/XQArchive.h"
#include "core/XQIMGFile.h"
#include "core/XqUtils.h"
#include "world/TolloEffect.h"

namespace {

// The layout starts with no search box and without staying on top; the cash picker turns both on.
TListPickerLayout EffectLayout(const char* Caption, const char* Name) {
  TListPickerLayout layout;
  layout.Caption = QString::fromLatin1(Caption);
  layout.ObjectName = QString::fromLatin1(Name);
  layout.HasSearch = false;
  layout.StaysOnTop = false;
  return layout;
}

// Column 1 holds the item id in every picker; the soul picker reads its skill from column 4.
std::string RowID(TPickerGrid& Grid, int Row, int Column = 1) { return Grid.Model().Text(Row, Column).toStdString(); }

// A null archive or a missing image gives null, and then AddRows returns without adding rows.
TXQIMGEntry* ImgRoot(TXQArchive* Archive, const std::string& Img) {
  TXQIMGFile* file = Archive ? Archive->GetImgFile(Img) : nullptr;
  return file ? file->Root() : nullptr;
}

// Every live set effect is ended (a copy of the ids is walked, as each deletion changes the table).
void DeleteAllSetEffects() {
  std::vector<std::string> ids;
  for (const auto& [id, sprite] : SetEffects) ids.push_back(id);
  for (const std::string& id : ids) TSetEffect::Delete(id);
}

}  // namespace

// --- Cash effect -----------------------------------------------------------------------------------

TCashForm::TCashForm(QWidget* Parent)
    : TListPickerForm(
          [] {
            TListPickerLayout layout = EffectLayout("Cash Effect", "CashForm");
            layout.HasSearch = true;
            layout.StaysOnTop = true;
            return layout;
          }(),
          Parent) {}

void TCashForm::AddRows(TPickerGridModel& Model) {
  const TXQIMGEntry* root = ImgRoot(ItemArchive.get(), "Cash/0501.img");
  if (!root) return;
  for (const auto& child : root->Children()) {
    const std::string& id = child->Name();
    // These four cash ids are never listed.
    if (id == "05010044" || id == "05012000" || id == "05012001" || id == "05010099") continue;
    AddPickerRow(Model, id, PickerIcon("Item.xq/Cash/0501.img/" + id + "/info/icon"),
                 PickerText("String.xq/Cash.img/" + PlainID(id) + "/Name"));
  }
}

void TCashForm::Choose(int Row) {
  TItemEffect::Delete(TEffectType::Cash);
  TItemEffect::Create(RowID(*Grid(), Row), TEffectType::Cash);
}

void TCashForm::Remove() { TItemEffect::Delete(TEffectType::Cash); }

// --- Totem -----------------------------------------------------------------------------------------

TTotemEffectForm::TTotemEffectForm(QWidget* Parent)
    : TListPickerForm(
          [] {
            TListPickerLayout layout = EffectLayout("TotemEffect", "TotemEffectForm");
            layout.FixedRows = 1;
            return layout;
          }(),
          Parent) {}

void TTotemEffectForm::AddRows(TPickerGridModel& Model) {
  const TXQIMGEntry* root = ImgRoot(EffectArchive.get(), "ItemEff.img");
  if (!root) return;
  for (const auto& child : root->Children()) {
    // rfind with position 0 is a prefix test; a leading "0" is then added to the ItemEff name to
    // form the row's id.
    if (child->Name().rfind("12", 0) != 0) continue;
    const std::string id = "0" + child->Name();
    AddPickerRow(Model, id, PickerIcon("Character.xq/Totem/" + id + ".img/info/icon"),
                 PickerText("String.xq/Eqp.img/Eqp/Accessory/" + PlainID(id) + "/name"));
  }
}

void TTotemEffectForm::Choose(int Row) {
  TItemEffect::Delete(TEffectType::Totem);
  TItemEffect::Create(RowID(*Grid(), Row), TEffectType::Totem);
}

void TTotemEffectForm::Remove() { TItemEffect::Delete(TEffectType::Totem); }

// --- Soul ------------------------------------------------------------------------------------------

TSoulEffectForm::TSoulEffectForm(QWidget* Parent)
    : TListPickerForm(
          [] {
            TListPickerLayout layout = EffectLayout("SoulEffect", "SoulEffectForm");
            layout.FixedRows = 1;
            layout.ColumnWidths = {10, 81, 61, 148, 70};
            return layout;
          }(),
          Parent) {}

void TSoulEffectForm::AddRows(TPickerGridModel& Model) {
  const TXQIMGEntry* root = ImgRoot(EtcArchive.get(), "SoulCollection.img");
  if (!root) return;
  for (const auto& child : root->Children()) {
    // An entry without its soul is skipped.
    const TXQIMGEntry* soulNode = child->Get("soulList/0/0");
    if (!soulNode) continue;
    const std::string soul = soulNode->AsString();
    const std::string id = "0" + soul;
    const QImage icon = PickerIcon("Item.xq/Consume/0259.img/" + id + "/info/icon");
    // The name is looked up only when the consume icon exists, so a soul without an icon gets a
    // row with neither icon nor name.
    const QString name = icon.isNull() ? QString() : PickerText("String.xq/Consume.img/" + soul + "/name");
    const int row = AddPickerRow(Model, id, icon, name);
    // Column 4 stays empty when there is no soulSkill node.
    if (const TXQIMGEntry* skill = child->GetChild("soulSkill"))
      Model.SetText(row, 4, QString::fromStdString(skill->AsString()));
  }
}

void TSoulEffectForm::Choose(int Row) {
  TItemEffect::Delete(TEffectType::Soul);
  const std::string skill = RowID(*Grid(), Row, 4);
  // With an empty skill, the old soul effect is deleted and nothing replaces it.
  if (!skill.empty()) TItemEffect::Create(skill, TEffectType::Soul);
}

void TSoulEffectForm::Remove() { TItemEffect::Delete(TEffectType::Soul); }

// --- Effect ring -----------------------------------------------------------------------------------

TEffectRingForm::TEffectRingForm(QWidget* Parent)
    : TListPickerForm(
          [] {
            TListPickerLayout layout = EffectLayout("Effect Ring", "EffectRingForm");
            layout.LoadingAt = QPoint(90, 100);
            return layout;
          }(),
          Parent) {}

bool TEffectRingForm::IsInertRing(const std::string& ID) {
  return ID == "01112127" || ID == "01112804" || ID == "01113021" || ID == "01113228";
}

void TEffectRingForm::AddRows(TPickerGridModel& Model) {
  // Ring ids are collected from ItemEff names starting with 111 and from values starting with 111
  // under each set's info. No duplicates are removed, so an id found in both places gets two rows.
  std::vector<std::string> ids;
  if (const TXQIMGEntry* items = ImgRoot(EffectArchive.get(), "ItemEff.img"))
    for (const auto& child : items->Children())
      if (child->Name().rfind("111", 0) == 0) ids.push_back("0" + child->Name());
  if (const TXQIMGEntry* sets = ImgRoot(EffectArchive.get(), "SetEff.img"))
    for (const auto& set : sets->Children())
      if (const TXQIMGEntry* info = set->GetChild("info"))
        for (const auto& n : info->Children())
          for (const auto& k : n->Children())
            if (const std::string value = k->AsString(); value.rfind("111", 0) == 0) ids.push_back("0" + value);
  for (const std::string& id : ids) {
    const std::string file = "Character.xq/Ring/" + id + ".img";
    // Only ids that have a Character Ring image are listed.
    if (!HasImgFile(file)) continue;
    AddPickerRow(Model, id, PickerIcon(file + "/info/icon"),
                 PickerText("String.xq/Eqp.img/Eqp/Ring/" + PlainID(id) + "/Name"));
  }
}

void TEffectRingForm::Choose(int Row) {
  const std::string id = RowID(*Grid(), Row);
  // An inert ring returns before any deletion, so the effects already worn stay.
  if (IsInertRing(id)) return;
  DeleteAllSetEffects();
  TItemEffect::Delete(TEffectType::Ring);
  // The effect is created with the Equip type, not Ring, and only when the id is in ItemEffectIDs.
  if (std::find(ItemEffectIDs.begin(), ItemEffectIDs.end(), id) != ItemEffectIDs.end())
    TItemEffect::Create(id, TEffectType::Equip);
  // The set effect starts only when the ring id belongs to a known item set.
  if (ItemSetIDs.contains(id)) TSetEffect::Create(id);
}

void TEffectRingForm::Remove() {
  DeleteAllSetEffects();
  TItemEffect::Delete(TEffectType::Ring);
}

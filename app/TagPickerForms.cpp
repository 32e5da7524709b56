/*
 * Builds the four pickers that decorate the avatar's name: each form fills its list through
 * AddRows, applies a row through Choose and undoes it through Remove, all on the framework that
 * TListPickerForm supplies. Medal, label ring and chat ring rows come from Character archive files
 * and pass a skin check through AddSkinnedRows, while title rows are listed unfiltered and checked
 * when chosen. Choose reads the row's id back from grid column 1 through RowID. The choices take
 * effect through shared globals (ShowNameBox, UseChatRing, ChatRingStyle) and the tag classes'
 * static Create and Delete.
 */
#include "app/TagPickerForms.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/Global.h"
#include "core/XQArchive.h"
#include "core/XQIMGFile.h"
#include "core/XqUtils.h"
#include "world/ChatBalloon.h"
#include "world/NameTag.h"

namespace {

// Only the chat ring form passes false for StaysOnTop; the other three keep the default.
TListPickerLayout TagLayout(const char* Caption, const char* Name, bool StaysOnTop = true) {
  TListPickerLayout layout;
  layout.Caption = QString::fromLatin1(Caption);
  layout.ObjectName = QString::fromLatin1(Name);
  layout.LoadingAt = QPoint(90, 100);
  layout.OffsetX = 400;
  layout.StaysOnTop = StaysOnTop;
  return layout;
}

// Matches when ID starts with any prefix, since rfind from position 0 can only hit there:
// "01142000" matches {"0114"}, "0115" does not. An empty prefix list matches nothing.
bool HasPrefix(const std::string& ID, std::initializer_list<const char*> Prefixes) {
  for (const char* prefix : Prefixes)
    if (ID.rfind(prefix, 0) == 0) return true;
  return false;
}

// The value of a node; empty when it is missing.
std::string ValueAt(const std::string& Path) {
  const TXQIMGEntry* node = GetImgEntry(Path, false);
  return node ? node->AsString() : std::string();
}

// Rows for the files of Dir in the Character archive whose id has one of the prefixes and whose
// "info/" + Key value names a node under SkinRoot; names from the String archive's Eqp.img under
// NameDir.
void AddSkinnedRows(TPickerGridModel& Model, const std::string& Dir, std::initializer_list<const char*> Prefixes,
                    const std::string& Key, const std::string& SkinRoot, const std::string& NameDir) {
  for (const std::string& id : ArchiveFileIDs(CharacterArchive.get(), Dir)) {
    if (!HasPrefix(id, Prefixes)) continue;
    // For Dir "Accessory" and id "01142000" this is "Character.xq/Accessory/01142000.img/info/",
    // the base of both the skin key and the icon path.
    const std::string item = "Character.xq/" + Dir + "/" + id + ".img/info/";
    const std::string skin = ValueAt(item + Key);
    // Items without a skin value, or whose skin names no node under SkinRoot, never become rows,
    // so every listed item can be drawn.
    if (skin.empty() || !HasImgEntry(SkinRoot + skin)) continue;
    AddPickerRow(Model, id, PickerIcon(item + "icon"),
                 PickerText("String.xq/Eqp.img/Eqp/" + NameDir + "/" + PlainID(id) + "/Name"));
  }
}

// Column 1 holds the row's id, as AddPickerRow stores it.
std::string RowID(TPickerGrid& Grid, int Row) { return Grid.Model().Text(Row, 1).toStdString(); }

}  // namespace

// --- Medal -----------------------------------------------------------------------------------------

TMedalTagForm::TMedalTagForm(QWidget* Parent) : TListPickerForm(TagLayout("Medal", "MedalTagForm"), Parent) {}

void TMedalTagForm::AddRows(TPickerGridModel& Model) {
  AddSkinnedRows(Model, "Accessory", {"0114"}, "medalTag", "UI.xq/NameTag.img/medal/", "Accessory");
}

void TMedalTagForm::Choose(int Row) {
  // The current medal is deleted first, so a new choice replaces it.
  TMedalTag::Delete();
  TMedalTag::Create(RowID(*Grid(), Row));
}

void TMedalTagForm::Remove() { TMedalTag::Delete(); }

// --- Title -----------------------------------------------------------------------------------------

TNickNameForm::TNickNameForm(QWidget* Parent) : TListPickerForm(TagLayout("Title", "NickNameForm"), Parent) {}

void TNickNameForm::AddRows(TPickerGridModel& Model) {
  // Titles come from the children of one image file rather than from a directory of files, so a
  // missing Item archive or an unreadable file leaves the list empty.
  TXQIMGFile* titles = ItemArchive ? ItemArchive->GetImgFile("Install/0370.img") : nullptr;
  if (!titles || !titles->Root()) return;
  for (const auto& child : titles->Root()->Children()) {
    const std::string& id = child->Name();
    AddPickerRow(Model, id, PickerIcon("Item.xq/Install/0370.img/" + id + "/info/icon"),
                 PickerText("String.xq/Ins.img/" + PlainID(id) + "/Name"));
  }
}

void TNickNameForm::Choose(int Row) {
  TNickNameTag::Delete();
  const std::string id = RowID(*Grid(), Row);
  const std::string nickTag = ValueAt("Item.xq/Install/0370.img/" + id + "/info/nickTag");
  // The old title is deleted before the check, so choosing a title without a nickTag skin leaves
  // the avatar with no title at all.
  if (!nickTag.empty() && HasImgEntry("UI.xq/NameTag.img/nick/" + nickTag)) TNickNameTag::Create(id);
}

void TNickNameForm::Remove() { TNickNameTag::Delete(); }

// --- Label ring ------------------------------------------------------------------------------------

TLabelRingForm::TLabelRingForm(QWidget* Parent) : TListPickerForm(TagLayout("LabelRing", "LabelRingForm"), Parent) {}

void TLabelRingForm::AddRows(TPickerGridModel& Model) {
  AddSkinnedRows(Model, "Ring", {"011121", "011151", "011153"}, "nameTag", "UI.xq/NameTag.img/", "Ring");
}

void TLabelRingForm::Choose(int Row) {
  // The plain name box stays hidden while a label ring is worn; Remove turns it back on.
  ShowNameBox = false;
  TLabelRingTag::Delete();
  TLabelRingTag::Create(RowID(*Grid(), Row));
}

void TLabelRingForm::Remove() {
  ShowNameBox = true;
  TLabelRingTag::Delete();
}

// --- Chat ring -------------------------------------------------------------------------------------

TChatRingForm::TChatRingForm(QWidget* Parent) : TListPickerForm(TagLayout("ChatRing", "ChatRingForm", false), Parent) {
  // Adds a "Using:" row at index 1 of the form's column, and Label3 stretches to fill the rest of
  // that row.
  auto* row = new QHBoxLayout();
  row->addWidget(new QLabel(QStringLiteral("Using:"), this));
  FLabel3 = new QLabel(this);
  FLabel3->setObjectName(QStringLiteral("Label3"));
  row->addWidget(FLabel3, 1);
  Column()->insertLayout(1, row);
}

void TChatRingForm::AddRows(TPickerGridModel& Model) {
  AddSkinnedRows(Model, "Ring", {"011122", "011150", "011152"}, "chatBalloon", "UI.xq/ChatBalloon.img/", "Ring");
}

void TChatRingForm::Choose(int Row) {
  UseChatRing = true;
  // The chosen style is the ring's chatBalloon value, the same value AddSkinnedRows checked under
  // the ChatBalloon skins.
  ChatRingStyle = ValueAt("Character.xq/Ring/" + RowID(*Grid(), Row) + ".img/info/chatBalloon");
  // Column 3 holds the ring's name text, which is shown as the ring in use.
  FLabel3->setText(Grid()->Model().Text(Row, 3));
}

void TChatRingForm::Remove() {
  UseChatRing = false;
  FLabel3->clear();
}

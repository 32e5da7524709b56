/*
 * Runs the mob picker. The list fills from Mob.img, and a row click finds which of the Mob, Mob001
 * and Mob2 archives holds the mob, follows its info/link to the image that carries the pictures,
 * and shows its stand or fly picture. Drop places copies of the chosen mob around the local
 * player, records their id and re-applies the chosen dye row. Remove kills every sprite-engine mob
 * whose id was recorded. The drop, dye and Info handlers all read FMobID, FXQ, FPath, FSpriteID
 * and FSelectRow, which a row click sets, so until a row is chosen they have no mob to act on.
 */
#include "app/MobFormUnit.h"

#include <algorithm>
#include <cmath>

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "app/PetFormUnit.h"
#include "core/Global.h"
#include "core/XQIMGFile.h"
#include "world/Mob2.h"
#include "world/MobInfo.h"
#include "world/TolloMap.h"

namespace {

// An archive together with the path prefix its entries are read under: "Mob/", "Mob001/" or
// "Mob2/".
struct TMobArchive {
  TXQArchive* XQ = nullptr;
  std::string Path;
};

// True only for an archive that exists, a non-empty id and an ID.img file in that archive, so
// callers never look inside an absent archive.
bool Holds(TXQArchive* XQ, const std::string& ID) { return XQ && !ID.empty() && XQ->GetImgFile(ID + ".img"); }

// The archive holding ID's image: Mob, else Mob001, else Mob2 (which then need not hold it).
TMobArchive MobArchiveOf(const std::string& ID) {
  if (Holds(MobArchive.get(), ID)) return {MobArchive.get(), "Mob/"};
  if (Holds(Mob001Archive.get(), ID)) return {Mob001Archive.get(), "Mob001/"};
  return {Mob2Archive.get(), "Mob2/"};
}

// The root of ID's image in the first mob archive that holds it; none when none does.
TXQIMGEntry* MobImageRoot(const std::string& ID) {
  const TMobArchive archive = MobArchiveOf(ID);
  // MobArchiveOf falls back to Mob2 without checking it, so its result is checked again here.
  if (!Holds(archive.XQ, ID)) return nullptr;
  return archive.XQ->GetImgFile(ID + ".img")->Root();
}

// Removes every occurrence of What from Text and inserts nothing. An empty What returns Text
// unchanged, because finding an empty string would match at the same place forever. After each
// erase the search resumes at the erase point.
std::string ReplaceAll(std::string Text, const std::string& What) {
  if (What.empty()) return Text;
  for (std::size_t at = Text.find(What); at != std::string::npos; at = Text.find(What, at)) Text.erase(at, What.size());
  return Text;
}

}  // namespace

TAddMobForm::TAddMobForm(QWidget* Parent) : TPickerForm(QStringLiteral("Mob"), Parent) {
  setObjectName(QStringLiteral("AddMobForm"));
  QFont tahoma = font();
  tahoma.setFamily(QStringLiteral("Tahoma"));
  setFont(tahoma);
  SetClientSize(272, 805, 290);

  auto* panel1 = new QFrame(this);
  panel1->setFrameShape(QFrame::Panel);
  panel1->setGeometry(15, 13, 240, 160);
  FImage1 = new QLabel(panel1);
  FImage1->setObjectName(QStringLiteral("Image1"));
  FImage1->setGeometry(1, 1, 238, 158);
  FImage1->setAlignment(Qt::AlignCenter);

  FButton1 = new QPushButton(QStringLiteral("Drop"), this);
  FButton1->setObjectName(QStringLiteral("Button1"));
  FButton1->setGeometry(15, 179, 58, 30);
  auto* label1 = new QLabel(QStringLiteral("X"), this);
  label1->move(76, 185);
  // The drop count starts at 5.
  FEdit1 = new QLineEdit(QStringLiteral("5"), this);
  FEdit1->setObjectName(QStringLiteral("Edit1"));
  FEdit1->setGeometry(89, 181, 52, 26);
  FEdit1->setAlignment(Qt::AlignRight);
  FButton2 = new QPushButton(QStringLiteral("Remove"), this);
  FButton2->setObjectName(QStringLiteral("Button2"));
  FButton2->setGeometry(184, 179, 69, 30);

  FPageControl1 = new QTabWidget(this);
  FPageControl1->setObjectName(QStringLiteral("PageControl1"));
  FPageControl1->setGeometry(3, 220, 266, 582);

  auto* mobPage = new QWidget();
  auto* label4 = new QLabel(QStringLiteral("Search"), mobPage);
  label4->move(40, 7);
  FEdit2 = new QLineEdit(mobPage);
  FEdit2->setObjectName(QStringLiteral("Edit2"));
  FEdit2->setGeometry(82, 3, 173, 24);
  FMobGrid = new TPickerGrid(3, mobPage);
  FMobGrid->setObjectName(QStringLiteral("MobGrid"));
  FMobGrid->setGeometry(0, 30, 256, 521);
  FMobGrid->SetColumnWidths({10, 90, 124});
  FMobGrid->SetDefaultRowHeight(18);
  FPageControl1->addTab(mobPage, QStringLiteral("Mob"));

  FDyeGrid = new TDyeGrid();
  FPageControl1->addTab(FDyeGrid, QStringLiteral("Dye"));

  FMemo1 = new QPlainTextEdit();
  FMemo1->setObjectName(QStringLiteral("Memo1"));
  FMemo1->setReadOnly(true);
  FMemo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  FMemo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  FMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  FPageControl1->addTab(FMemo1, QStringLiteral("Info"));

  // Every handler runs inside Guard; a plain click on either grid only gives focus back.
  QObject::connect(FEdit2, &QLineEdit::textChanged, this, [this] { Guard([this] { Edit2Change(); }); });
  FMobGrid->OnClickCell = [this](int Row, int) { Guard([this, Row] { MobGridClickCell(Row); }); };
  FMobGrid->OnClick = [this] { FocusBack(); };
  FDyeGrid->OnClickCell = [this](int Row, int) { Guard([this, Row] { DyeGridClickCell(Row); }); };
  FDyeGrid->OnClick = [this] { FocusBack(); };
  QObject::connect(FButton1, &QPushButton::clicked, this, [this] { Guard([this] { Button1Click(); }); });
  QObject::connect(FButton2, &QPushButton::clicked, this, [this] { Guard([this] { Button2Click(); }); });
  QObject::connect(FPageControl1, &QTabWidget::currentChanged, this,
                   [this] { Guard([this] { PageControl1Change(); }); });

  PreviewKeys();
  CentreOnScreen();
}

TAddMobForm::~TAddMobForm() = default;

void TAddMobForm::Activated() {
  // The whole list shows again.
  FEdit2->clear();
}

void TAddMobForm::Fill() { FillIdNameList(*FMobGrid, "Mob.img"); }

void TAddMobForm::Edit2Change() { NarrowPickerList(*FMobGrid, FEdit2->text()); }

void TAddMobForm::MobGridClickCell(int Row) {
  const TPickerGridModel& model = FMobGrid->Model();
  // Row indexes all rows of the list, not only those the search shows, so AllRowCount bounds it.
  if (Row < 0 || Row >= model.AllRowCount()) return;
  // A newly chosen mob starts at dye row 0, which the next drop applies. Columns 1 and 2 hold the
  // id and the name.
  FSelectRow = 0;
  FMobID = model.Text(Row, 1).toStdString();
  FMobName = model.Text(Row, 2).toStdString();
  ShowPreview();
  // The dye grid takes its colours from the new preview, which is null when no picture was found.
  TColorFunc::SetGridColor(FPreview, *FDyeGrid);
}

void TAddMobForm::ShowPreview() {
  // The preview is cleared first, so a mob with no picture leaves it empty instead of showing the
  // previous mob.
  FImage1->clear();
  FPreview = QImage();
  const TMobArchive archive = MobArchiveOf(FMobID);
  // FXQ keeps the Mob2 fallback even when Mob2 lacks the image; Button1Click then fails its Holds
  // check and drops nothing.
  FXQ = archive.XQ;
  FPath = archive.Path;
  if (!Holds(FXQ, FMobID)) return;
  // A linked mob takes its pictures from the link target's image, which may sit in another of the
  // three archives, so the path follows the target.
  if (const TXQIMGEntry* link = GetImgEntry(FPath + FMobID + ".img/info/link", false)) {
    FSpriteID = link->AsString();
    FPath = MobArchiveOf(FSpriteID).Path;
  } else {
    FSpriteID = FMobID;
  }
  // A mob with no stand/0 falls back to fly/0; with neither, the preview stays empty.
  std::string picture = FPath + FSpriteID + ".img/stand/0";
  if (!GetImgEntry(picture, false)) {
    picture = FPath + FSpriteID + ".img/fly/0";
    if (!GetImgEntry(picture, false)) return;
  }
  const TXQIMGEntry* canvas = GetImgEntry(picture, true);
  if (!canvas || !canvas->Canvas()) return;
  FPreview = canvas->Canvas()->DumpBmp();
  if (!FPreview.isNull()) FImage1->setPixmap(QPixmap::fromImage(FPreview));
}

int TAddMobForm::DropCount(const std::string& Text) {
  if (Text.empty() || !IsNumeric(Text)) return 0;
  const double value = std::strtod(Text.c_str(), nullptr);
  // The negated test also rejects NaN. Worked: "2.7" gives 2, "0.5" gives 0 and "250" gives
  // MaxDropCount, which is 100.
  if (!(value >= 1)) return 0;
  return value >= MaxDropCount ? MaxDropCount : static_cast<int>(value);
}

void TAddMobForm::Button1Click() {
  Randomize();
  if (!Holds(FXQ, FMobID)) return;
  const int count = DropCount(FEdit1->text().toStdString());
  const TLocalPlayerView player = LocalPlayerView();
  // Every place is drawn before the first mob goes down: a mob drop re-seeds the generator from
  // the clock, which would put the mobs of one click at one place.
  std::vector<int> places;
  places.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) places.push_back(RandomXNear(player.X));
  // Every mob of one click gets the same Y: 100 above the player's Y, rounded half to even.
  const int posY = RoundHalfEven(player.Y) - 100;
  for (const int posX : places) {
    // Places outside the open interval between the map bounds are skipped, so one click can drop
    // fewer mobs than the count.
    if (!(BoundLeft < posX && posX < BoundRight)) continue;
    TMob::Drop(FMobID, posX, posY, BoundLeft, BoundRight, ceNone, 0);
    // Each dropped mob adds its id, so the list can hold one id many times; Remove matches mobs by
    // id.
    DroppedMobIDs.push_back(FMobID);
  }
  // New mobs take the dye row chosen last, which is 0 right after a new row click.
  ApplyDye(FSelectRow);
  TMobInfo::ReDrawTarget();
  FocusBack();
}

void TAddMobForm::ApplyDye(int Row) {
  if (FMobID.empty() || Row < 0) return;
  // Both the mob's own image and, through info/link, the image its pictures come from are dyed, so
  // a linked mob changes colour as well.
  TXQIMGEntry* root = MobImageRoot(FMobID);
  DyeEntry(root, static_cast<unsigned>(Row), false);
  if (const TXQIMGEntry* link = root ? root->Get("info/link") : nullptr) {
    DyeEntry(MobImageRoot(link->AsString()), static_cast<unsigned>(Row), false);
  }
}

void TAddMobForm::DyeGridClickCell(int Row) {
  if (FMobID.empty()) return;
  // The row is kept so that later drops re-apply it.
  FSelectRow = Row;
  ApplyDye(Row);
  FocusBack();
}

void TAddMobForm::Button2Click() {
  if (SpriteEngine) {
    for (std::int32_t i = 0; i < SpriteEngine->Count(); ++i) {
      auto* mob = dynamic_cast<TMob*>(SpriteEngine->Items(i));
      if (!mob) continue;
      for (const std::string& id : DroppedMobIDs) {
        // Any mob whose InfoID matches a dropped id goes, including a mob of that id that the map
        // itself placed.
        if (mob->InfoID != id) continue;
        mob->Dead();
        // The next drop of this id reloads its pictures.
        if (auto at = std::find(MobImageIDs.begin(), MobImageIDs.end(), id); at != MobImageIDs.end())
          MobImageIDs.erase(at);
      }
    }
  }
  TMobInfo::ReDrawTarget();
  FocusBack();
}

void TAddMobForm::PageControl1Change() {
  // The rows are rebuilt only when the Info page becomes current; switching to another tab does
  // nothing.
  if (FPageControl1->currentWidget() != FMemo1) return;
  FMemo1->clear();
  FRowList.clear();
  // ID shows the sprite id, so a linked mob shows its link target here.
  FRowList.push_back("ID=" + FSpriteID);
  FRowList.push_back("Name=" + FMobName);
  const TXQIMGEntry* root = FSpriteID.empty() ? nullptr : GetImgEntry(FPath + FSpriteID + ".img/", false);
  if (root) {
    DumpEntryRows(root);
    // Rows under the root lose the root's path and the dot after it, so they read relative to the
    // image file.
    const std::string prefix = root->GetPathD() + ".";
    for (std::string& row : FRowList) row = ReplaceAll(std::move(row), prefix);
  }
  QStringList lines;
  for (const std::string& row : FRowList) lines.push_back(QString::fromStdString(row));
  FMemo1->setPlainText(lines.join(QLatin1Char('\n')));
}

void TAddMobForm::DumpEntryRows(const TXQIMGEntry* Entry) {
  switch (Entry->DataType()) {
    case tdtShort:
    case tdtInt:
    case tdtInt64:
    case tdtFloat:
    case tdtDouble:
    case tdtString: FRowList.push_back(Entry->GetPathD() + "=" + Entry->AsString()); break;
    case tdtVector:
      // A vector gives one row, with x and y separated by two spaces.
      FRowList.push_back(Entry->GetPathD() + "=" + "x:" + std::to_string(Entry->Vector().X) + "  " +
                         "y:" + std::to_string(Entry->Vector().Y));
      break;
    default: break;
  }
  // Canvas nodes get no row and their children are not walked. Every other node is walked depth
  // first, so the rows follow tree order.
  if (Entry->DataType() == tdtCanvas) return;
  for (const auto& child : Entry->Children()) DumpEntryRows(child.get());
}

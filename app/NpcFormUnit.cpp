/*
 * Runs the "Npc" picker. It fills its list once from the String archive's Npc.img and narrows it
 * by the search box. A row click loads the NPC's stand or fly picture into the preview and colours
 * the dye grid from it. "Drop" places the chosen NPC near the avatar, records its id and reapplies
 * the stored dye row; "Remove" kills every NPC sprite with a recorded id. FNpcID, FXQ and
 * FSelectRow carry the last clicks from one handler to the next, so Drop and the dye page act on
 * whatever NPC was clicked last.
 */
#include "app/NpcFormUnit.h"

#include <algorithm>

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "app/PetFormUnit.h"
#include "core/Global.h"
#include "core/XQIMGFile.h"
#include "world/Mob2.h"
#include "world/Npc.h"
#include "world/TolloMap.h"

namespace {

// True only when the archive exists, the id is not empty and the archive holds "<ID>.img".
bool Holds(TXQArchive* XQ, const std::string& ID) { return XQ && !ID.empty() && XQ->GetImgFile(ID + ".img"); }

}  // namespace

TAddNpcForm::TAddNpcForm(QWidget* Parent) : TPickerForm(QStringLiteral("Npc"), Parent) {
  setObjectName(QStringLiteral("AddNpcForm"));
  SetClientSize(259, 755, 277);

  auto* panel = new QFrame(this);
  panel->setFrameShape(QFrame::Panel);
  panel->setGeometry(9, 8, 240, 160);
  FImage1 = new QLabel(panel);
  FImage1->setObjectName(QStringLiteral("Image1"));
  FImage1->setGeometry(1, 1, 238, 158);
  FImage1->setAlignment(Qt::AlignCenter);

  FButton1 = new QPushButton(QStringLiteral("Drop"), this);
  FButton1->setObjectName(QStringLiteral("Button1"));
  FButton1->setGeometry(9, 174, 80, 30);
  FButton2 = new QPushButton(QStringLiteral("Remove"), this);
  FButton2->setObjectName(QStringLiteral("Button2"));
  FButton2->setGeometry(169, 174, 80, 30);

  auto* search = new QLabel(QStringLiteral("Search"), this);
  search->move(12, 216);
  FEdit2 = new QLineEdit(this);
  FEdit2->setObjectName(QStringLiteral("Edit2"));
  FEdit2->setGeometry(60, 212, 189, 24);

  FPageControl = new QTabWidget(this);
  FPageControl->setObjectName(QStringLiteral("PageControl1"));
  FPageControl->setGeometry(3, 242, 253, 510);
  FNpcGrid = new TPickerGrid(3);
  FNpcGrid->setObjectName(QStringLiteral("NpcGrid"));
  FNpcGrid->SetColumnWidths({10, 90, 124});
  FNpcGrid->SetDefaultRowHeight(18);
  FPageControl->addTab(FNpcGrid, QStringLiteral("Npc"));
  FDyeGrid = new TDyeGrid();
  FPageControl->addTab(FDyeGrid, QStringLiteral("Dye"));

  QObject::connect(FEdit2, &QLineEdit::textChanged, this, [this] { Guard([this] { Edit2Change(); }); });
  FNpcGrid->OnClickCell = [this](int Row, int) { Guard([this, Row] { NpcGridClickCell(Row); }); };
  FNpcGrid->OnClick = [this] { FocusBack(); };
  FDyeGrid->OnClickCell = [this](int Row, int) { Guard([this, Row] { DyeGridClickCell(Row); }); };
  FDyeGrid->OnClick = [this] { FocusBack(); };
  QObject::connect(FButton1, &QPushButton::clicked, this, [this] { Guard([this] { Button1Click(); }); });
  QObject::connect(FButton2, &QPushButton::clicked, this, [this] { Guard([this] { Button2Click(); }); });

  PreviewKeys();
  CentreOnScreen();
}

void TAddNpcForm::Activated() {
  // The whole list shows again.
  FEdit2->clear();
}

void TAddNpcForm::Fill() { FillIdNameList(*FNpcGrid, "Npc.img"); }

void TAddNpcForm::Edit2Change() { NarrowPickerList(*FNpcGrid, FEdit2->text()); }

void TAddNpcForm::NpcGridClickCell(int Row) {
  const TPickerGridModel& model = FNpcGrid->Model();
  if (Row < 0 || Row >= model.AllRowCount()) return;
  // A new NPC starts from dye row 0, the plain pictures, so a Drop right after the choice applies
  // no recolouring.
  FSelectRow = 0;
  FNpcSelectRow = Row;
  FNpcID = model.Text(Row, 1).toStdString();
  FImage1->clear();
  FPreview = QImage();

  // The prefix is "Npc2/" and FXQ keeps its earlier value, unless the Npc archive holds the id. In
  // that case both switch to the Npc archive, so the check below fails for an id that no archive
  // has reached yet.
  std::string prefix = "Npc2/";
  if (Holds(NpcArchive.get(), FNpcID)) {
    prefix = "Npc/";
    FXQ = NpcArchive.get();
  }
  if (!Holds(FXQ, FNpcID)) return;
  // An info/link node points the pictures at another id: if it holds "L", the picture is looked up
  // under "<prefix>L.img/stand/0" instead of the NPC's own file.
  const TXQIMGEntry* link = GetImgEntry(prefix + FNpcID + ".img/info/link", false);
  const std::string pictureID = link ? link->AsString() : FNpcID;
  std::string picture = prefix + pictureID + ".img/stand/0";
  // NPCs without a stand picture fall back to fly/0. With neither, the handler returns with the
  // preview cleared and the dye grid left with its old colours.
  if (!GetImgEntry(picture, false)) {
    picture = prefix + pictureID + ".img/fly/0";
    if (!GetImgEntry(picture, false)) return;
  }
  if (const TXQIMGEntry* canvas = GetImgEntry(picture, true); canvas && canvas->Canvas()) {
    FPreview = canvas->Canvas()->DumpBmp();
  }
  if (!FPreview.isNull()) FImage1->setPixmap(QPixmap::fromImage(FPreview));
  // Runs even when no canvas was found, with an empty image.
  TColorFunc::SetGridColor(FPreview, *FDyeGrid);
  FocusBack();
}

void TAddNpcForm::Button1Click() {
  // Needs a name in column 2 of the last clicked row. FNpcSelectRow starts at 0, so before any
  // click the first row is the one checked.
  if (FNpcGrid->Model().Text(FNpcSelectRow, 2).isEmpty()) return;
  Randomize();
  const std::int32_t flip = Random(2);
  if (!Holds(FXQ, FNpcID)) return;
  const TLocalPlayerView player = LocalPlayerView();
  // With the avatar at X 500, x lies in 400..599. The NPC is dropped only strictly inside
  // BoundLeft..BoundRight, 100 pixels above the avatar's rounded Y, with flip 0 or 1.
  const int x = RandomXNear(player.X);
  if (BoundLeft < x && x < BoundRight) {
    TNpc::Drop(FNpcID, x, RoundHalfEven(player.Y) - 100, flip);
    // Recorded only when dropped. The same id can be recorded many times.
    DroppedNpcIDs.push_back(FNpcID);
  }
  // The labels are marked dirty and the dye is reapplied even when the random x fell outside the
  // bounds.
  NpcLabelsDirty = true;
  ApplyDye(FSelectRow);
  FocusBack();
}

void TAddNpcForm::Button2Click() {
  if (SpriteEngine) {
    for (std::int32_t i = 0; i < SpriteEngine->Count(); ++i) {
      auto* npc = dynamic_cast<TNpc*>(SpriteEngine->Items(i));
      if (!npc) continue;
      // Matching is by id, so any TNpc sprite whose LocalID is among the recorded ids dies. The
      // recorded list is kept as it is afterwards.
      if (std::find(DroppedNpcIDs.begin(), DroppedNpcIDs.end(), npc->LocalID) != DroppedNpcIDs.end()) npc->Dead();
    }
  }
  NpcLabelsDirty = true;
  FocusBack();
}

void TAddNpcForm::ApplyDye(int Row) {
  if (FNpcID.empty() || Row < 0) return;
  // Dyes the map-layer caches of the NPC's node. If that node has info/link, the linked NPC's node
  // is dyed with the same row. A negative row or no NPC does nothing.
  TXQIMGEntry* root = GetImgEntry("Npc.xq/" + FNpcID + ".img/", false);
  DyeEntry(root, static_cast<unsigned>(Row), false);
  if (const TXQIMGEntry* link = root ? root->Get("info/link") : nullptr) {
    DyeEntry(GetImgEntry("Npc.xq/" + link->AsString() + ".img/", false), static_cast<unsigned>(Row), false);
  }
}

void TAddNpcForm::DyeGridClickCell(int Row) {
  // Stored so that a later Drop reapplies this row.
  FSelectRow = Row;
  ApplyDye(Row);
  FocusBack();
}

/*
 * The android picker's code turns an android definition into a dash-separated list of item ids,
 * and TAndroidForm lets the user pick an android from a searchable grid or from saved character
 * pictures. Clicking a grid row reads the android's definition number from its info and pads it to
 * a file name. It spawns an android when CurrentAndroid is null, dresses it with AndroidIDList,
 * and rebuilds its name tag. The "Custom" page's view is made in Fill, so until Fill has run, page
 * changes and picture clicks find FAvatarView null and do nothing.
 */
#include "app/AndroidFormUnit.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>
#include <cctype>
#include <system_error>
#include <vector>

#include "app/ListPickerForm.h"
#include "core/Global.h"
#include "core/XQIMGFile.h"
#include "world/Android.h"

namespace {

// Side in pixels of the saved-character icons; the item style's 51px radius is about half of it,
// which makes the items round.
constexpr int kThumbnail = 102;
// Role under which each saved-character item keeps its id string, one above Qt::UserRole.
constexpr int kIDsRole = Qt::UserRole + 1;

// An empty Path reads the node's own value; a null node gives "".
std::string ValueAt(const TXQIMGEntry* Node, const std::string& Path) {
  return Node ? Node->Get(Path, std::string()) : std::string();
}

// The zeros that make Value Width long, when its length is one of Lengths; Value as it is otherwise.
std::string PadTo(const std::string& Value, std::size_t Width, std::initializer_list<std::size_t> Lengths) {
  // Only listed lengths are padded. For example, PadTo("7", 4, {1, 2, 3}) gives "0007", while
  // "12345" comes back unchanged.
  for (std::size_t length : Lengths)
    if (Value.size() == length) return std::string(Width - length, '0') + Value;
  return Value;
}

}  // namespace

// For example, "12" becomes "0012", which matches the four-digit definition file names.
std::string PadAndroidNumber(const std::string& Value) { return PadTo(Value, 4, {1, 2, 3}); }

// For example, "1302030" (7 characters) becomes "01302030"; a six-character value is not in the
// list and stays as it is.
std::string PadItemID8(const std::string& Value) { return PadTo(Value, 8, {4, 5, 7}); }

std::string PadTwoDigits(const std::string& Value) { return PadTo(Value, 2, {1}); }

std::string AndroidIDList(const std::string& File) {
  std::vector<std::string> ids;
  // When the definition node is missing, the list stays empty and the result is "".
  if (const TXQIMGEntry* definition = GetImgEntry("Etc.xq/Android/" + File + "/", false))
    for (const auto& child : definition->Children()) {
      // Each child of "basic" holds an item id as its own value.
      if (child->Name() == "basic")
        for (const auto& item : child->Children()) ids.push_back(PadItemID8(ValueAt(item.get(), "")));
      if (child->Name() == "costume")
        for (const auto& category : child->Children())
          if (const TXQIMGEntry* first = category->GetChild("0")) ids.push_back(PadItemID8(ValueAt(first, "")));
    }
  // Every skin brings its head: "0000" + nn gives "000120" + nn.
  const std::size_t collected = ids.size();
  // The loop stops at the count taken before the heads are added, so appended heads are never
  // scanned themselves. For example, skin "00002012" adds "00012012".
  for (std::size_t i = 0; i < collected; ++i)
    if (ids[i].starts_with("0000")) {
      const std::string& skin = ids[i];
      ids.push_back("000120" + PadTwoDigits(skin.substr(skin.size() >= 2 ? skin.size() - 2 : 0)));
    }
  std::string list;
  // Every id is followed by "-", the last one too.
  for (const std::string& id : ids) list += id + "-";
  return list;
}

// Unlike most pickers, the android's does not stay on top of the other windows.
TAndroidForm::TAndroidForm(QWidget* Parent) : TPickerForm(QStringLiteral("Android"), Parent, false) {
  setObjectName(QStringLiteral("AndroidForm"));
  SetClientSize(330, 700, 330);

  FEdit1 = AddSearchBox(180);

  FPageControl1 = AddPageControl(324, 620);
  // Four columns; column 1 holds the android id that AndroidGridClickCell reads.
  FAndroidGrid = new TPickerGrid(4);
  FAndroidGrid->setObjectName(QStringLiteral("AndroidGrid"));
  FAndroidGrid->SetColumnWidths({10, 81, 53, 154});
  FAndroidGrid->SetDefaultRowHeight(PickerRowHeight);
  FPageControl1->addTab(FAndroidGrid, QStringLiteral("Android"));
  FCustomPage = new QWidget();
  FPageControl1->addTab(FCustomPage, QStringLiteral("Custom"));

  FButton1 = AddRemoveButton();

  // Each handler runs inside Guard; a plain grid click only hands the focus back.
  QObject::connect(FEdit1, &QLineEdit::textChanged, this, [this] { Guard([this] { Edit1Change(); }); });
  FAndroidGrid->OnClickCell = [this](int Row, int) { Guard([this, Row] { AndroidGridClickCell(Row); }); };
  FAndroidGrid->OnClick = [this] { FocusBack(); };
  QObject::connect(FPageControl1, &QTabWidget::currentChanged, this,
                   [this] { Guard([this] { PageControl1Change(); }); });
  QObject::connect(FButton1, &QPushButton::clicked, this, [this] { Guard([this] { Button1Click(); }); });

  PreviewKeys();
  CentreOnScreen();
}

std::filesystem::path TAndroidForm::ImagesFolder() const {
  if (!FImagesFolder.empty()) return FImagesFolder;
  return std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "Images";
}

// Called from Fill; until then FAvatarView is null, and the page and picture handlers check for
// that.
void TAndroidForm::CreateAvatarView() {
  FAvatarView = new QListWidget(FCustomPage);
  FAvatarView->setObjectName(QStringLiteral("AvatarView"));
  FAvatarView->setViewMode(QListView::IconMode);
  FAvatarView->setIconSize(QSize(kThumbnail, kThumbnail));
  FAvatarView->setResizeMode(QListView::Adjust);
  FAvatarView->setMovement(QListView::Static);
  FAvatarView->setSelectionMode(QAbstractItemView::SingleSelection);
  FAvatarView->setFrameShape(QFrame::NoFrame);
  FAvatarView->setStyleSheet(
      QStringLiteral("QListWidget { background: white; }"
                     "QListWidget::item { background: #C8C8C8; border-radius: 51px; }"
                     "QListWidget::item:selected { background: red; }"));
  FAvatarView->setGeometry(3, 3, 312, 580);
  QObject::connect(FAvatarView, &QListWidget::itemClicked, this, [this](QListWidgetItem* Item) {
    // The clicked item's row is passed on, and AvatarViewImageSelect checks it against the current
    // count.
    Guard([this, Item] { AvatarViewImageSelect(FAvatarView->row(Item)); });
  });
}

void TAndroidForm::Fill() {
  CreateAvatarView();
  FillPickerList(*FAndroidGrid, QPoint(60, 0), true, 1, [](TPickerGridModel& Model) {
    for (const std::string& id : ArchiveFileIDs(CharacterArchive.get(), "Android")) {
      // Ids beginning "0167" are left out of the grid.
      if (id.starts_with("0167")) continue;
      AddPickerRow(Model, id, PickerIcon("Character.xq/Android/" + id + ".img/info/iconD"),
                   PickerText("String.xq/Eqp.img/Eqp/android/" + PlainID(id) + "/Name"));
    }
  });
}

void TAndroidForm::Edit1Change() { NarrowPickerList(*FAndroidGrid, FEdit1->text()); }

void TAndroidForm::AndroidGridClickCell(int Row) {
  const TPickerGridModel& model = FAndroidGrid->Model();
  // A row outside the model is ignored.
  if (Row < 0 || Row >= model.AllRowCount()) return;
  const std::string id = model.Text(Row, 1).toStdString();
  // CurrentAndroid is checked again before Spawn because SpawnNew is not taken to have set it.
  if (!CurrentAndroid) TAndroidPlayer::SpawnNew();
  const TXQIMGEntry* number = GetImgEntry("Character.xq/Android/" + id + ".img/info/android", false);
  // The info/android value is padded to four digits. For example, "12" gives "0012.img", the name
  // under Etc.xq/Android that AndroidIDList reads. A missing value stays "", which gives ".img".
  const std::string file = PadAndroidNumber(ValueAt(number, "")) + ".img";
  if (CurrentAndroid) CurrentAndroid->Spawn(AndroidIDList(file));

  // The old tag goes before a new one is made from the same definition file; MedalName is set
  // before InitData.
  TAndroidNameTag::Delete();
  TAndroidNameTag::Create(file);
  if (CurrentAndroidNameTag) {
    CurrentAndroidNameTag->MedalName = "Android";
    CurrentAndroidNameTag->InitData();
  }
  TAndroidNameTag::ReDraw();
  FocusBack();
}

void TAndroidForm::PageControl1Change() {
  if (!FAvatarView || FPageControl1->currentWidget() != FCustomPage) return;
  // The view is refilled each time the page is shown, so pictures saved since the last visit
  // appear.
  FAvatarView->clear();
  for (const std::filesystem::path& file : SavedCharacters(ImagesFolder())) {
    const QImage picture(QString::fromStdString(file.string()));
    auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(picture.scaled(
                                         kThumbnail, kThumbnail, Qt::KeepAspectRatio, Qt::SmoothTransformation))),
                                     QString(), FAvatarView);
    // The ids are stored on the item, so a later click spawns without reading the file again.
    item->setData(kIDsRole, QString::fromStdString(*SavedCharacterIDs(file.filename().string())));
    item->setToolTip(QString::fromStdString(file.filename().string()));
  }
}

void TAndroidForm::AvatarViewImageSelect(int Index) {
  if (!FAvatarView || Index < 0 || Index >= FAvatarView->count()) return;
  const std::string ids = FAvatarView->item(Index)->data(kIDsRole).toString().toStdString();
  if (!CurrentAndroid) TAndroidPlayer::SpawnNew();
  if (CurrentAndroid) CurrentAndroid->Spawn(ids);
  FocusBack();
}

// The name tag is deleted before the android itself.
void TAndroidForm::Button1Click() {
  TAndroidNameTag::Delete();
  TAndroidPlayer::Delete();
  FocusBack();
}

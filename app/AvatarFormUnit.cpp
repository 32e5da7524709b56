/*
 * The avatar builder window keeps an inventory (FRows) of worn items and lets the user change it
 * through category thumbnails, a search over item names, saved-character pictures and remove
 * buttons. Every choice goes through AddEqps, which updates the shared EquippedIDs and item and
 * set effects and replaces or adds rows of the same kind. ReDress then sorts and shows the rows,
 * respawns LocalPlayer's sprites from them and rebuilds the dye previews. Export, expression and
 * status settings pass through the AvatarForm:: globals, and SyncExportStatus brings their label
 * text and errors back into the window. FormShow seeds the default outfit on the first show only.
 */
#include "app/AvatarFormUnit.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/GameArchives.h"
#include "app/PickerForm.h"
#include "app/PreviewPanel.h"
#include "app/SaveMapFormUnit.h"
#include "app/SavedCharacters.h"
#include "app/ShellServices.h"
#include "core/ColorUtils.h"
#include "core/Global.h"
#include "core/PNGTolloCanvasEx.h"
#include "core/XQArchive.h"
#include "core/XQDirectory.h"
#include "core/XQIMGFile.h"
#include "core/XqUtils.h"
#include "platform/gfx/Texture.h"
#include "world/TolloCharacter.h"
#include "world/TolloCharacterEx.h"
#include "world/TolloEffect.h"

// Each entry is Tag, Caption, Folder and Key. A Tag is its position plus one, and every
// per-category array is indexed by Tag - 1. An empty Folder means the archive root (Body, Head).
// Key names the FIconList entry, so Weapon(1) and Weapon(2) keep separate lists although they
// share a folder.
const std::array<TAvatarForm::TCategory, 20> TAvatarForm::Categories = {{
    {1, "Body", "", "Body"},
    {2, "Weapon(1)", "Weapon", "Weapon1"},
    {3, "Weapon(2)", "Weapon", "Weapon2"},
    {4, "Cap(1)", "Cap", "Cap1"},
    {5, "Cap(2)", "Cap", "Cap2"},
    {6, "Coat", "Coat", "Coat"},
    {7, "Pants", "Pants", "Pants"},
    {8, "Longcoat", "Longcoat", "Longcoat"},
    {9, "Cape", "Cape", "Cape"},
    {10, "Shield", "Shield", "Shield"},
    {11, "Glove", "Glove", "Glove"},
    {12, "Shoes", "Shoes", "Shoes"},
    {13, "Hair(1)", "Hair", "Hair1"},
    {14, "Hair(2)", "Hair", "Hair2"},
    {15, "Face(1)", "Face", "Face1"},
    {16, "Face(2)", "Face", "Face2"},
    {17, "FaceAcc", "Accessory", "FaceAcc"},
    {18, "Glass", "Accessory", "Glass"},
    {19, "Earring", "Accessory", "Earring"},
    {20, "Head", "", "Head"},
}};

// The outfit FormShow puts into the inventory on the first show.
const std::array<const char*, 8> TAvatarForm::DefaultItems = {"01302030", "01062055", "01072054", "01040005",
                                                              "00030020", "00020000", "00002000", "00012000"};

// The expression box lists these in order and starts on index 0.
const std::array<const char*, 24> TAvatarForm::Expressions = {
    "blink", "hit",   "smile",  "troubled", "cry",    "angry", "bewildered", "stunned",
    "vomit", "oops",  "cheers", "chu",      "wink",   "pain",  "glitter",    "despair",
    "love",  "shine", "blaze",  "hum",      "bowing", "hot",   "dam",        "qBlue"};

namespace {

// Inventory and info rows are 35 px high; dye cells are 40 px square, with icons 4 px smaller.
constexpr int kInventoryRowHeight = 35;
constexpr int kDyeCell = 40;

// Only a match at position 0 counts; an empty Prefix always matches.
bool StartsWith(const std::string& Text, const std::string& Prefix) { return Text.rfind(Prefix, 0) == 0; }

// Text made only of blanks gives "".
std::string Trimmed(const std::string& Text) {
  const auto first = Text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = Text.find_last_not_of(" \t\r\n");
  return Text.substr(first, last - first + 1);
}

bool AllDigits(const std::string& Text) {
  return !Text.empty() && std::all_of(Text.begin(), Text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The integer value of an id made of digits; -1 for anything else (or too long to be an id).
long long IdValue(const std::string& Text) {
  // At most 12 digits keeps stoll within range. For example, "01302030" gives 1302030, and "" or
  // "12a" gives -1.
  if (!AllDigits(Text) || Text.size() > 12) return -1;
  return std::stoll(Text);
}

// There is always at least one piece. For example, "a-b-.png" gives {"a", "b", ".png"}, and "a-"
// gives {"a", ""}.
std::vector<std::string> SplitAt(const std::string& Text, char Separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = Text.find(Separator, start);
    pieces.push_back(Text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return pieces;
}

// A canvas node's picture as a 32-bit bitmap with its alpha; null when its pixel format gives none.
QImage PictureOf(const TXQIMGEntry* Entry) {
  if (!Entry || !Entry->Canvas()) return {};
  const std::unique_ptr<TBmpEx> bmp = Entry->Canvas()->DumpBmpEx();
  if (!bmp || bmp->Bitmap.isNull()) return {};
  QImage image = bmp->Bitmap.convertToFormat(QImage::Format_ARGB32);
  // The alpha channel is applied only when its size matches the bitmap; otherwise the converted
  // bitmap keeps its own alpha.
  if (!bmp->AlphaChannel.isNull() && bmp->AlphaChannel.size() == image.size()) image.setAlphaChannel(bmp->AlphaChannel);
  return image;
}

// The picture at Path below the Character archive's item (links followed).
QImage CharacterPicture(const std::string& ID, const std::string& Path) {
  return PictureOf(GetImgEntry("Character.xq/" + GetEquipFolder(ID) + ID + ".img/" + Path, true));
}

// The item's name in String "Eqp.img": "Eqp/" + folder + the id's last 7 characters (5 for ids
// beginning "000") + "/name"; "" when missing.
std::string EqpName(const std::string& ID) {
  // For example, "01302030" keeps "1302030" and "00030020" keeps "30020"; an id no longer than
  // keep is used whole.
  const std::string folder = GetEquipFolder(ID);
  const std::size_t keep = StartsWith(ID, "000") ? 5 : 7;
  const std::string tail = ID.size() > keep ? ID.substr(ID.size() - keep) : ID;
  const TXQIMGEntry* name = GetImgEntry("String.xq/Eqp.img/Eqp/" + folder + tail + "/name", false);
  return name ? name->AsString() : std::string();
}

// The inventory picture of an item of Kind (0 head, 1 body, 3 face, 4 hair, others their icon).
QImage InventoryPicture(const std::string& ID, std::int32_t Kind) {
  switch (Kind) {
    case 0: return CharacterPicture(ID, "front/head");
    case 1: return CharacterPicture(ID, "stand1/0/body");
    case 3: return CharacterPicture(ID, "default/face");
    case 4: return CharacterPicture(ID, "default/hairOverHead");
    default: return CharacterPicture(ID, "info/icon");
  }
}

// Weapon and cash weapon exclude each other; a long coat excludes coat and pants.
bool Excludes(std::int32_t A, std::int32_t B) {
  // The rule is symmetric: kinds 15 and 16 exclude each other, and kind 11 excludes 10 and 12 both
  // ways.
  if ((A == 15 && B == 16) || (A == 16 && B == 15)) return true;
  if (A == 11 && (B == 10 || B == 12)) return true;
  if (B == 11 && (A == 10 || A == 12)) return true;
  return false;
}

// A file of a category folder the thumbnails skip whatever the category.
bool SkippedEverywhere(const std::string& FileName, const std::string& ID) {
  // A file name that does not begin with a digit is skipped before any id test.
  if (FileName.empty() || FileName[0] < '0' || FileName[0] > '9') return true;
  if (ID == "01702653" || ID == "01702700" || ID == "01702220") return true;
  const std::string head = ID.substr(0, 4);
  if (head == "0135" || head == "0169" || head == "0150" || head == "0151" || head == "0160") return true;
  const long long value = IdValue(ID);
  // Ids whose value is 47730 to 47739 are skipped.
  return value >= 0 && value / 10 == 4773;
}

// The category's own rule.
bool KeptByCategory(int Tag, const std::string& ID) {
  const std::string head = ID.substr(0, 4);
  const long long value = IdValue(ID);
  // thousands is the id's value divided by 1000. For example, "00030020" gives 30, inside
  // Hair(1)'s 30–36, and "01002000" gives 1002, inside Cap(1)'s 1000–1003. A non-numeric id gives
  // -1, fails every range, and is judged only by its first four characters.
  const long long thousands = value < 0 ? -1 : value / 1000;
  switch (Tag) {
    case 1: return head == "0000";
    case 2: return head != "0170";
    case 3: return head == "0170";
    case 4: return thousands >= 1000 && thousands <= 1003;
    case 5: return thousands >= 1004 && thousands <= 1006;
    case 13: return thousands >= 30 && thousands <= 36;
    case 14: return thousands >= 37 && thousands <= 61;
    case 15: return thousands >= 20 && thousands <= 23;
    case 16: return thousands >= 24 && thousands <= 51;
    case 17: return head == "0101";
    case 18: return head == "0102";
    case 19: return head == "0103";
    case 20: return head == "0001";
    default: return true;
  }
}

QString Q(const std::string& Text) { return QString::fromStdString(Text); }

}  // namespace

// ================================================================================== creation

TAvatarForm::TAvatarForm(QWidget* Parent) : TPickerForm(QStringLiteral("Avatar"), Parent) {
  setObjectName(QStringLiteral("AvatarForm"));
  // Controls must exist before PreviewKeys and centring.
  BuildControls();
  PreviewKeys();
  CentreOnScreen();
}

TAvatarForm::~TAvatarForm() = default;

void TAvatarForm::BuildControls() {
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout();
  layout->addLayout(left);

  FPanel1 = new TPreviewPanel(260, 200, this);
  FPanel1->setObjectName(QStringLiteral("Panel1"));
  left->addWidget(FPanel1);
  FSaveButton = new QPushButton(QStringLiteral("Save Character"), this);
  FSaveButton->setObjectName(QStringLiteral("SaveButton"));
  left->addWidget(FSaveButton);
  QObject::connect(FSaveButton, &QPushButton::clicked, this, [this] { Guard([this] { SaveButtonClick(); }); });
  FExpressionListBox = new QComboBox(this);
  FExpressionListBox->setObjectName(QStringLiteral("ExpressionListBox"));
  FExpressionListBox->setMaxVisibleItems(25);
  // The box is filled and set to index 0 before its signal is connected, so the first selection
  // does not run ExpressionListBoxChange.
  for (const char* expression : Expressions) FExpressionListBox->addItem(QString::fromLatin1(expression));
  FExpressionListBox->setCurrentIndex(0);
  left->addWidget(FExpressionListBox);
  QObject::connect(FExpressionListBox, &QComboBox::currentIndexChanged, this,
                   [this] { Guard([this] { ExpressionListBoxChange(); }); });

  // The eight rows are only a start; ShowInventory sets the row count from FRows.
  FInventory = new QTableWidget(8, 4, this);
  FInventory->setObjectName(QStringLiteral("Inventory"));
  FInventory->horizontalHeader()->hide();
  FInventory->verticalHeader()->hide();
  FInventory->verticalHeader()->setDefaultSectionSize(kInventoryRowHeight);
  FInventory->setEditTriggers(QAbstractItemView::NoEditTriggers);
  const int widths[] = {80, 40, 105, 47};
  for (int c = 0; c < 4; ++c) FInventory->setColumnWidth(c, widths[c]);
  FInventory->setMinimumWidth(290);
  left->addWidget(FInventory, 1);

  FPageControl1 = new QTabWidget(this);
  FPageControl1->setObjectName(QStringLiteral("PageControl1"));
  layout->addWidget(FPageControl1, 1);

  // "Equip": the category buttons above the 20 thumbnail views.
  auto* equip = new QWidget();
  auto* equipLayout = new QVBoxLayout(equip);
  auto* buttons = new QGridLayout();
  equipLayout->addLayout(buttons);
  for (const TCategory& category : Categories) {
    const auto index = static_cast<std::size_t>(category.Tag - 1);
    auto* button = new QPushButton(QString::fromLatin1(category.Caption), equip);
    button->setObjectName(QStringLiteral("SpeedButton%1").arg(category.Tag));
    button->setCheckable(true);
    button->setAutoExclusive(true);
    button->setFocusPolicy(Qt::NoFocus);
    // Ten buttons to a row: Tag 13 has index 12, so it sits in row 1, column 2.
    buttons->addWidget(button, static_cast<int>(index / 10), static_cast<int>(index % 10));
    FCategoryButtons[index] = button;
    const int tag = category.Tag;
    QObject::connect(button, &QPushButton::clicked, this,
                     [this, tag] { Guard([this, tag] { SpeedButton9Click(tag); }); });

    auto* view = new QListWidget(equip);
    view->setViewMode(QListView::IconMode);
    view->setIconSize(QSize(35, 35));
    view->setResizeMode(QListView::Adjust);
    view->setMovement(QListView::Static);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setFrameShape(QFrame::NoFrame);
    view->setStyleSheet(
        QStringLiteral("QListWidget { background: white; margin: 3px; }"
                       "QListWidget::item:selected { border: 1px solid red; }"));
    // Only Body's view is shown at first; SpeedButton9Click swaps views.
    view->setVisible(category.Tag == 1);
    equipLayout->addWidget(view, 1);
    FImageGrids[index] = view;
    QObject::connect(view, &QListWidget::itemClicked, this, [this, tag](QListWidgetItem* item) {
      // Each thumbnail item carries its item id under Qt::UserRole.
      Guard([this, tag, item] { CategoryImageSelect(tag, item->data(Qt::UserRole).toString().toStdString()); });
    });
  }
  FPageControl1->addTab(equip, QStringLiteral("Equip"));

  // "Load Character" and "Spawn": the saved-character view moves between them.
  FLoadPage = new QWidget();
  new QVBoxLayout(FLoadPage);
  FSpawnPage = new QWidget();
  new QVBoxLayout(FSpawnPage);
  // The saved-character view starts on the load page; FillSavedCharacters moves it to whichever of
  // the two pages is shown.
  FAvatarView = new QListWidget(FLoadPage);
  FAvatarView->setObjectName(QStringLiteral("AvatarView"));
  FAvatarView->setViewMode(QListView::IconMode);
  FAvatarView->setIconSize(QSize(102, 102));
  FAvatarView->setResizeMode(QListView::Adjust);
  FAvatarView->setMovement(QListView::Static);
  FAvatarView->setSelectionMode(QAbstractItemView::SingleSelection);
  FAvatarView->setFrameShape(QFrame::NoFrame);
  FAvatarView->setStyleSheet(
      QStringLiteral("QListWidget { background: white; margin: 3px; }"
                     "QListWidget::item { border: 1px solid #c8c8c8; border-radius: 50px; }"
                     "QListWidget::item:selected { border: 1px solid red; }"));
  FLoadPage->layout()->addWidget(FAvatarView);
  QObject::connect(FAvatarView, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    Guard([this, item] { AvatarViewImageSelect(item->data(Qt::UserRole).toString().toStdString()); });
  });

  // "Dye".
  FColorGrid = new QTableWidget(1, 19);
  FColorGrid->setObjectName(QStringLiteral("ColorGrid"));
  FColorGrid->horizontalHeader()->hide();
  FColorGrid->verticalHeader()->hide();
  FColorGrid->horizontalHeader()->setDefaultSectionSize(kDyeCell);
  FColorGrid->verticalHeader()->setDefaultSectionSize(kDyeCell);
  // Row 0 is kept at height 0; FillDyeGrid puts inventory row r in grid row r + 1, one column per
  // dye.
  FColorGrid->setRowHeight(0, 0);
  FColorGrid->setIconSize(QSize(kDyeCell - 4, kDyeCell - 4));
  FColorGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  QObject::connect(FColorGrid, &QTableWidget::cellClicked, this,
                   [this](int row, int col) { Guard([this, row, col] { ColorGridClickCell(row, col); }); });

  // "Search".
  auto* search = new QWidget();
  auto* searchLayout = new QVBoxLayout(search);
  FEdit1 = new QLineEdit(search);
  FEdit1->setObjectName(QStringLiteral("Edit1"));
  searchLayout->addWidget(FEdit1);
  QObject::connect(FEdit1, &QLineEdit::textChanged, this,
                   [this](const QString& text) { Guard([this, &text] { Edit1Change(text); }); });
  FSearchGrid = new TPickerGrid(3, search);
  FSearchGrid->setObjectName(QStringLiteral("SearchGrid"));
  // Column 1 holds the item id and column 2 its name, as SearchGridClickCell reads them.
  FSearchGrid->SetColumnWidths({10, 91, 283});
  FSearchGrid->SetDefaultRowHeight(22);
  FSearchGrid->OnClickCell = [this](int row, int) { Guard([this, row] { SearchGridClickCell(row); }); };
  searchLayout->addWidget(FSearchGrid, 1);
  auto* chosen = new QHBoxLayout();
  FImage1 = new QLabel(search);
  FImage1->setObjectName(QStringLiteral("Image1"));
  FImage1->setFixedSize(64, 64);
  FImage1->setAlignment(Qt::AlignCenter);
  FIDLabel = new QLabel(search);
  FIDLabel->setObjectName(QStringLiteral("IDLabel"));
  FNameLabel = new QLabel(search);
  FNameLabel->setObjectName(QStringLiteral("NameLabel"));
  FButton1 = new QPushButton(QStringLiteral("Use"), search);
  FButton1->setObjectName(QStringLiteral("Button1"));
  chosen->addWidget(FImage1);
  chosen->addWidget(FIDLabel);
  chosen->addWidget(FNameLabel, 1);
  chosen->addWidget(FButton1);
  searchLayout->addLayout(chosen);
  // "Use" keeps the focus.
  QObject::connect(FButton1, &QPushButton::clicked, this, [this] { Guard([this] { Button1Click(); }); });

  // "Export".
  auto* exportPage = new QWidget();
  auto* exportLayout = new QHBoxLayout(exportPage);
  auto* exportLeft = new QVBoxLayout();
  exportLayout->addLayout(exportLeft);
  FAllFrameListBox = new QListWidget(exportPage);
  FAllFrameListBox->setObjectName(QStringLiteral("AllFrameListBox"));
  FAllFrameListBox->setFixedWidth(130);
  exportLeft->addWidget(FAllFrameListBox, 1);
  QObject::connect(FAllFrameListBox, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    Guard([this, item] { AllFrameListBoxClick(FAllFrameListBox->row(item)); });
  });
  FSaveSingleButton = new QPushButton(QStringLiteral("Save"), exportPage);
  FSaveSingleButton->setObjectName(QStringLiteral("SaveSingleButton"));
  FSaveSingleButton->setEnabled(false);
  exportLeft->addWidget(FSaveSingleButton);
  QObject::connect(FSaveSingleButton, &QPushButton::clicked, this,
                   [this] { Guard([this] { SaveSingleButtonClick(); }); });
  FSaveAllButton = new QPushButton(QStringLiteral("Save All"), exportPage);
  FSaveAllButton->setObjectName(QStringLiteral("SaveAllButton"));
  exportLeft->addWidget(FSaveAllButton);
  QObject::connect(FSaveAllButton, &QPushButton::clicked, this, [this] { Guard([this] { SaveAllButtonClick(); }); });
  auto* exportRight = new QVBoxLayout();
  exportLayout->addLayout(exportRight, 1);
  FPanel2 = new TPreviewPanel(512, 512, exportPage);
  FPanel2->setObjectName(QStringLiteral("Panel2"));
  exportRight->addWidget(FPanel2);
  auto* bars = new QGridLayout();
  exportRight->addLayout(bars);
  struct TBar {
    const char* Caption;
    const char* Name;
    int Min, Max, Start;
  };
  // Slider Tag 0 to 3 is width, height, X, Y. It indexes FTrackBars and FTrackLabels, and
  // WriteTrackBars reads them in that order.
  const TBar barInfo[] = {{"Width", "TrackBarW", 100, 512, 200},
                          {"Height", "TrackBarH", 100, 512, 200},
                          {"X", "TrackBarX", -256, 256, 45},
                          {"Y", "TrackBarY", -256, 256, 18}};
  for (int tag = 0; tag < 4; ++tag) {
    const TBar& info = barInfo[tag];
    auto* caption = new QLabel(QString::fromLatin1(info.Caption), exportPage);
    auto* bar = new QSlider(Qt::Horizontal, exportPage);
    bar->setObjectName(QString::fromLatin1(info.Name));
    bar->setRange(info.Min, info.Max);
    bar->setValue(info.Start);
    bar->setProperty("Tag", tag);
    auto* value = new QLabel(QString::number(info.Start), exportPage);
    bars->addWidget(caption, tag, 0);
    bars->addWidget(bar, tag, 1);
    bars->addWidget(value, tag, 2);
    FTrackBars[static_cast<std::size_t>(tag)] = bar;
    FTrackLabels[static_cast<std::size_t>(tag)] = value;
    QObject::connect(bar, &QSlider::valueChanged, this, [this, tag] { Guard([this, tag] { TrackBarWChange(tag); }); });
  }
  FLabel2 = new QLabel(exportPage);
  FLabel2->setObjectName(QStringLiteral("Label2"));
  FLabel2->setWordWrap(true);
  exportRight->addWidget(FLabel2);

  // "Info".
  FInfoGrid = new QTableWidget(0, 4);
  FInfoGrid->setObjectName(QStringLiteral("InfoGrid"));
  FInfoGrid->horizontalHeader()->hide();
  FInfoGrid->verticalHeader()->hide();
  FInfoGrid->verticalHeader()->setDefaultSectionSize(kInventoryRowHeight);
  FInfoGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);

  // Tabs end up as Equip 0, Load Character 1, Dye 2, Search 3, Spawn 4, Export 5, Info 6.
  // PageControl1Change compares the index against the pg constants, and its range test from
  // pgEquip to pgSpawn rests on this order.
  FPageControl1->addTab(FLoadPage, QStringLiteral("Load Character"));
  FPageControl1->addTab(FColorGrid, QStringLiteral("Dye"));
  FPageControl1->addTab(search, QStringLiteral("Search"));
  FPageControl1->addTab(FSpawnPage, QStringLiteral("Spawn"));
  FPageControl1->addTab(exportPage, QStringLiteral("Export"));
  FPageControl1->addTab(FInfoGrid, QStringLiteral("Info"));
  QObject::connect(FPageControl1, &QTabWidget::currentChanged, this,
                   [this](int index) { Guard([this, index] { PageControl1Change(index); }); });
  resize(1100, 700);
}

void TAvatarForm::SetProgramFolder(const std::string& Folder) { FProgramFolder = Folder; }

std::filesystem::path TAvatarForm::ProgramFolder() const {
  // A folder set through SetProgramFolder wins over the program's own directory.
  if (!FProgramFolder.empty()) return std::filesystem::path(FProgramFolder);
  return std::filesystem::path(QCoreApplication::applicationDirPath().toStdString());
}

QPushButton* TAvatarForm::CategoryButton(int Tag) const {
  // A Tag outside 1 to 20 gives null.
  return Tag >= 1 && Tag <= 20 ? FCategoryButtons[static_cast<std::size_t>(Tag - 1)] : nullptr;
}

QListWidget* TAvatarForm::ImageGrid(int Tag) const {
  return Tag >= 1 && Tag <= 20 ? FImageGrids[static_cast<std::size_t>(Tag - 1)] : nullptr;
}

const std::vector<TAvatarForm::TThumbnail>* TAvatarForm::Thumbnails(const std::string& Key) const {
  const auto it = FIconList.find(Key);
  // Null until the category has been loaded once.
  return it == FIconList.end() ? nullptr : &it->second;
}

int TAvatarForm::PageIndex() const { return FPageControl1->currentIndex(); }

bool TAvatarForm::PreviewWanted() const {
  // An export keeps the target drawn whichever window is active: its frames are cut from it. A
  // frame it could not write is reported with the next previews.
  return QApplication::activeWindow() == this || AvatarForm::SaveAllFrames || AvatarForm::SaveSingleFrame ||
         !AvatarForm::ExportError.empty();
}

// ================================================================================== showing

void TAvatarForm::showEvent(QShowEvent* Event) {
  TPickerForm::showEvent(Event);
  // The base handler runs on every show; FormShow sets FHasShow itself, so it runs only once.
  if (FHasShow) return;
  Guard([this] { FormShow(); });
}

void TAvatarForm::closeEvent(QCloseEvent* Event) {
  // Closing the window stops any single-frame or all-frames export.
  AvatarForm::SaveSingleFrame = false;
  AvatarForm::SaveAllFrames = false;
  TPickerForm::closeEvent(Event);
}

void TAvatarForm::FormShow() {
  FHasShow = true;
  FRows.clear();
  for (const char* item : DefaultItems) {
    const std::string id = item;
    // Each default item gets its kind's inventory picture and its name.
    FRows.push_back({id, InventoryPicture(id, GetPartType(id)), EqpName(id)});
  }
  SortInventory();
  ShowInventory();
  FillDyeGrid();
  // The export list: all 97 entries for the avatar parts, the 95 distinct names in the list box.
  AvatarForm::AllFrames = BuildAllFrames();
  FAllFrameListBox->clear();
  // Indices 1 to size - 2 leave out the leading "walk1.0" and the trailing "rope.1", so list row r
  // is frame r + 1.
  for (std::size_t i = 1; i + 1 < AvatarForm::AllFrames.size(); ++i)
    FAllFrameListBox->addItem(Q(AvatarForm::AllFrames[i]));
  WriteTrackBars();
}

std::vector<std::string> TAvatarForm::BuildAllFrames() {
  // Each action name gives count frames. For example, {"walk1", "walk2"} with 4 gives
  // walk1.0–walk1.3 and then walk2.0–walk2.3; the leading and trailing entries repeat existing
  // names.
  const std::vector<std::pair<std::vector<const char*>, int>> actions = {
      {{"walk1", "walk2"}, 4},
      {{"stand1", "stand2", "alert"}, 3},
      {{"swingO1", "swingO2", "swingO3"}, 3},
      {{"swingOF"}, 4},
      {{"swingT1", "swingT2", "swingT3"}, 3},
      {{"swingTF"}, 4},
      {{"swingP1", "swingP2"}, 3},
      {{"swingPF"}, 4},
      {{"stabO1", "stabO2"}, 2},
      {{"stabOF"}, 3},
      {{"stabT1", "stabT2"}, 3},
      {{"stabTF"}, 4},
      {{"shoot1"}, 3},
      {{"shoot2"}, 5},
      {{"shootF"}, 3},
      {{"proneStab"}, 2},
      {{"prone"}, 1},
      {{"heal"}, 3},
      {{"fly"}, 2},
      {{"jump"}, 1},
      {{"sit"}, 1},
      {{"ladder"}, 2},
      {{"rope"}, 2},
  };
  std::vector<std::string> frames = {"walk1.0"};
  for (const auto& [names, count] : actions)
    for (const char* name : names)
      for (int f = 0; f < count; ++f) frames.push_back(std::string(name) + "." + std::to_string(f));
  frames.push_back("rope.1");
  return frames;
}

// ================================================================================== inventory

void TAvatarForm::SetInventoryRow(std::size_t Row, const std::string& ID, const QImage& Picture,
                                  const std::string& Name) {
  // A Row past the end grows FRows; Row == size appends one row.
  if (Row >= FRows.size()) FRows.resize(Row + 1);
  FRows[Row] = {ID, Picture, Name};
}

void TAvatarForm::SortInventory() {
  // Ids are compared as strings. The "0000" ids sort ahead of the rest, which keeps the body in
  // row 0 for AvatarViewImageSelect.
  std::stable_sort(FRows.begin(), FRows.end(),
                   [](const TInventoryRow& A, const TInventoryRow& B) { return A.ID < B.ID; });
}

void TAvatarForm::ShowInventory() {
  FInventory->clearContents();
  FInventory->setRowCount(static_cast<int>(FRows.size()));
  for (std::size_t r = 0; r < FRows.size(); ++r) {
    const int row = static_cast<int>(r);
    const TInventoryRow& item = FRows[r];
    FInventory->setItem(row, 0, new QTableWidgetItem(Q(item.ID)));
    auto* picture = new QLabel();
    picture->setAlignment(Qt::AlignCenter);
    if (!item.Icon.isNull()) picture->setPixmap(QPixmap::fromImage(item.Icon));
    FInventory->setCellWidget(row, 1, picture);
    FInventory->setItem(row, 2, new QTableWidgetItem(Q(item.Name)));
    // Rows whose ids begin "0000" or "0001", the body and head prefixes of Categories, get no
    // remove button.
    if (!StartsWith(item.ID, "0000") && !StartsWith(item.ID, "0001")) {
      auto* holder = new QWidget();
      auto* holderLayout = new QHBoxLayout(holder);
      holderLayout->setContentsMargins(0, 0, 0, 0);
      auto* remove = new QPushButton(QStringLiteral("X"), holder);
      remove->setFixedSize(20, 20);
      remove->setFocusPolicy(Qt::NoFocus);
      remove->setObjectName(QStringLiteral("Remove") + Q(item.ID));
      holderLayout->addWidget(remove, 0, Qt::AlignCenter);
      FInventory->setCellWidget(row, 3, holder);
      // The id is copied into the handler because the row itself can go before the click.
      const std::string id = item.ID;
      QObject::connect(remove, &QPushButton::clicked, this,
                       [this, id] { Guard([this, id] { InventoryButtonClick(id); }); });
    }
  }
}

void TAvatarForm::ReDress() {
  SortInventory();
  ShowInventory();
  // Without a LocalPlayer, only the inventory and dye grid are refreshed.
  if (LocalPlayer) {
    LocalPlayer->RemoveSprites();
    for (const TInventoryRow& row : FRows) TPlayer::Spawn(row.ID);
  }
  FillDyeGrid();
}

void TAvatarForm::AddEqps(const std::string& EqpID) {
  const std::int32_t k = GetPartType(EqpID);
  // EquippedIDs is walked backwards so erasing does not skip an entry. Each worn item of the same
  // kind or of an excluded kind is dropped along with its item and set effects.
  for (std::size_t i = EquippedIDs.size(); i-- > 0;) {
    const std::string worn = EquippedIDs[i];
    const std::int32_t k2 = GetPartType(worn);
    if (k2 != k && !Excludes(k, k2)) continue;
    EquippedIDs.erase(EquippedIDs.begin() + static_cast<std::ptrdiff_t>(i));
    TItemEffect::Delete(worn);
    TSetEffect::Delete(worn);
  }
  EquippedIDs.push_back(EqpID);
  if (std::find(ItemEffectIDs.begin(), ItemEffectIDs.end(), EqpID) != ItemEffectIDs.end())
    TItemEffect::Create(EqpID, TEffectType::Equip);
  if (ItemSetIDs.count(EqpID)) TSetEffect::Create(EqpID);
  // An item of kind 18 is worn with its effects but gets no inventory row.
  if (k == 18) return;

  const std::string name = EqpName(EqpID);
  const QImage picture = InventoryPicture(EqpID, k);
  bool placed = false;
  // Every row of the same kind is replaced; with none, the item is appended.
  for (std::size_t r = 0; r < FRows.size(); ++r) {
    if (GetPartType(FRows[r].ID) != k) continue;
    SetInventoryRow(r, EqpID, picture, name);
    placed = true;
  }
  if (!placed) SetInventoryRow(FRows.size(), EqpID, picture, name);

  // Rows are walked from the end. Adding kind 10 or 12 erases the last kind-11 row, and 15 and 16
  // replace each other, both stopping there. Adding a kind-11 item erases every kind-10 and
  // kind-12 row: with a coat and pants worn, a long coat removes both.
  for (std::size_t r = FRows.size(); r-- > 0;) {
    const std::int32_t row = GetPartType(FRows[r].ID);
    if ((k == 10 || k == 12) && row == 11) {
      FRows.erase(FRows.begin() + static_cast<std::ptrdiff_t>(r));
      break;
    }
    if ((k == 15 && row == 16) || (k == 16 && row == 15)) {
      FRows.erase(FRows.begin() + static_cast<std::ptrdiff_t>(r));
      break;
    }
    if (k == 11 && (row == 10 || row == 12)) FRows.erase(FRows.begin() + static_cast<std::ptrdiff_t>(r));
  }
}

void TAvatarForm::InventoryButtonClick(const std::string& ID) {
  FDeleteID = ID;
  const auto row = std::find_if(FRows.begin(), FRows.end(), [&](const TInventoryRow& R) { return R.ID == ID; });
  // FDeleteID is set even when no row has the id.
  if (row == FRows.end()) return;
  const auto worn = std::find(EquippedIDs.begin(), EquippedIDs.end(), ID);
  if (worn != EquippedIDs.end()) EquippedIDs.erase(worn);
  if (std::find(ItemEffectIDs.begin(), ItemEffectIDs.end(), ID) != ItemEffectIDs.end()) TItemEffect::Delete(ID);
  if (ItemSetIDs.count(ID)) TSetEffect::Delete(ID);
  FRows.erase(row);
  const std::int32_t kind = GetPartType(ID);
  // Removing a kind-2 or kind-4 item clears LocalPlayer's DressCap or ShowHair before the respawn.
  if (LocalPlayer && kind == 2) LocalPlayer->DressCap = false;
  if (LocalPlayer && kind == 4) LocalPlayer->ShowHair = false;
  ReDress();
  // A changed outfit stops exports already set up.
  AvatarForm::SaveSingleFrame = false;
  AvatarForm::SaveAllFrames = false;
  FocusBack();
}

// ================================================================================== categories

void TAvatarForm::SpeedButton9Click(int Tag) {
  if (Tag < 1 || Tag > 20) return;
  AvatarForm::SaveAllFrames = false;
  AvatarForm::SaveSingleFrame = false;
  FPageControl1->setCurrentIndex(pgEquip);
  FPartIndex = Tag;
  for (QListWidget* view : FImageGrids) view->hide();
  QListWidget* view = FImageGrids[static_cast<std::size_t>(Tag - 1)];
  view->show();
  FCategoryButtons[static_cast<std::size_t>(Tag - 1)]->setChecked(true);
  // The Hair tags 13 and 14 show 55 px icons; the others show 35 px.
  const int size = Tag == 13 || Tag == 14 ? 55 : 35;
  view->setIconSize(QSize(size, size));
  const TCategory& category = Categories[static_cast<std::size_t>(Tag - 1)];
  // A category is read once per Key; the list is sorted by numeric id on every visit.
  if (!FIconList.count(category.Key)) LoadCategory(category);
  std::vector<TThumbnail>& list = FIconList[category.Key];
  std::stable_sort(list.begin(), list.end(),
                   [](const TThumbnail& A, const TThumbnail& B) { return IdValue(A.ID) < IdValue(B.ID); });
  // FHasLoaded keeps each view from being filled twice; later visits show the items already there.
  if (std::find(FHasLoaded.begin(), FHasLoaded.end(), Tag) == FHasLoaded.end()) {
    FHasLoaded.push_back(Tag);
    view->setUpdatesEnabled(false);
    for (const TThumbnail& thumbnail : list) {
      auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(thumbnail.Picture)), QString());
      item->setData(Qt::UserRole, Q(thumbnail.ID));
      item->setToolTip(Q(thumbnail.Name.empty() ? thumbnail.ID : thumbnail.ID + "  " + thumbnail.Name));
      view->addItem(item);
    }
    view->setUpdatesEnabled(true);
    view->scrollToTop();
  }
  FocusBack();
}

void TAvatarForm::LoadCategory(const TCategory& Category) {
  // "Loading..." while the category is read (the program does not answer meanwhile).
  QListWidget* view = FImageGrids[static_cast<std::size_t>(Category.Tag - 1)];
  const TLoadingNote loading(view, QPoint(100, 100), 24);

  std::vector<TThumbnail> list;
  // The previous archive copy is released before a new one is opened for each category load.
  FArchive.reset();
  FArchive = OpenArchiveCopy(GameFolder, "Character");
  TXQDirectory* dir = nullptr;
  if (FArchive) {
    dir = &FArchive->Root();
    // If the Folder entry is not a directory, dir is null and an empty list is stored, so the
    // category is not read again.
    if (*Category.Folder) dir = dynamic_cast<TXQDirectory*>(FArchive->Root().GetEntry(Category.Folder));
  }
  if (dir) {
    for (TXQFile* entry : dir->Files()) {
      const std::string& fileName = entry->Name();
      // ".img" is stripped, then blanks: "01302030.img" gives "01302030".
      const std::string id = Trimmed(fileName.size() > 4 && fileName.compare(fileName.size() - 4, 4, ".img") == 0
                                         ? fileName.substr(0, fileName.size() - 4)
                                         : fileName);
      if (SkippedEverywhere(fileName, id) || !KeptByCategory(Category.Tag, id)) continue;
      std::string name;
      if (*Category.Folder) {
        // The name is looked up by the id's numeric value without leading zeros, e.g. "1302030"; a
        // non-numeric id looks up "0".
        const std::string bare = std::to_string(IdValue(id) < 0 ? 0 : IdValue(id));
        const TXQIMGEntry* node =
            GetImgEntry(std::string("String.xq/Eqp.img/Eqp/") + Category.Folder + "/" + bare + "/name", false);
        if (node) name = node->AsString();
      }
      TXQIMGFile* img = FArchive->ParseFile(*entry);
      if (!img || !img->Root()) continue;
      const auto thumbnail = [&](const TXQIMGEntry* Node) {
        if (!Node) return;
        const QImage picture = PictureOf(Node->Get2(""));
        // A picture whose pixel format gives no bitmap is left out.
        if (!picture.isNull()) list.push_back({id, name, picture});
      };
      for (const auto& child : img->Root()->Children()) {
        // One file can give several thumbnails: head or body for tags 20 and 1, plus every child's
        // icon, face or hairOverHead.
        if (Category.Tag == 20 && child->Name() == "front") thumbnail(child->Get("head"));
        if (Category.Tag == 1 && child->Name() == "stand1") thumbnail(child->Get("0/body"));
        for (const char* part : {"icon", "face", "hairOverHead"}) thumbnail(child->GetChild(part));
      }
      // The parsed tree goes with the file: browsing does not grow the archive.
      entry->SetIMGFile(nullptr);
    }
  }
  FIconList[Category.Key] = std::move(list);
}

// The tag argument is not used; an empty id does nothing.
void TAvatarForm::CategoryImageSelect(int, const std::string& ID) {
  if (ID.empty()) return;
  AddEqps(ID);
  ReDress();
  FocusBack();
}

// ================================================================================== pages

void TAvatarForm::PageControl1Change(int Index) {
  // Moving to any page from Equip to Spawn turns single-frame export off.
  if (Index >= pgEquip && Index <= pgSpawn) AvatarForm::SaveSingleFrame = false;
  if (Index == pgLoadCharacter || Index == pgSpawn) FillSavedCharacters(Index);
  if (Index == pgSearch) TabSheet4Show();
  if (Index == pgExport) {
    FLabel2->clear();
    AvatarForm::Label2.clear();
  }
  if (Index == pgInfo) FillInfoGrid();
}

std::string TAvatarForm::SavedCharacterName(const std::vector<std::string>& IDs) {
  std::string name;
  // For example, {"00002000", "01302030"} gives "00002000-01302030-.png" when CleanFileNamePart
  // leaves those ids as they are.
  for (const std::string& id : IDs) name += CleanFileNamePart(id) + "-";
  return name + ".png";
}

void TAvatarForm::FillSavedCharacters(int Page) {
  QWidget* page = Page == pgSpawn ? FSpawnPage : FLoadPage;
  // The one view is reparented only when it is on the other page.
  if (FAvatarView->parentWidget() != page) {
    FAvatarView->setParent(page);
    page->layout()->addWidget(FAvatarView);
    FAvatarView->show();
  }
  FAvatarView->clear();
  for (const std::filesystem::path& file : SavedCharacters(ImagesFolder())) {
    const QImage picture(QString::fromStdString(file.string()));
    auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(picture)), QString());
    item->setData(Qt::UserRole, QString::fromStdString(file.filename().string()));
    FAvatarView->addItem(item);
  }
}

void TAvatarForm::AvatarViewImageSelect(const std::string& FileName) {
  if (PageIndex() == pgSpawn) {
    // The saved character's ids are its file name without the extension.
    TPlayerEx::Spawn(std::filesystem::path(FileName).stem().string());
    FocusBack();
    return;
  }
  // "00002000-01302030-.png" splits into the two ids and ".png"; the loop below stops before that
  // last piece.
  std::vector<std::string> pieces = SplitAt(FileName, '-');
  // Every item and set effect is ended and both maps are emptied before the saved outfit is worn.
  for (auto& [id, effect] : ItemEffects)
    if (effect) effect->Dead();
  ItemEffects.clear();
  for (auto& [id, effect] : SetEffects)
    if (effect) effect->Dead();
  SetEffects.clear();
  // Row 0 (the body) stays. The worn list follows the inventory: an item whose row goes is no
  // longer worn (a kind the saved outfit lacks would otherwise stay in the list unseen).
  if (FRows.size() > 1) {
    // At most rows 1 to 20 are erased; with 25 rows, the body and the last 4 stay.
    const auto last = FRows.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(FRows.size(), 21));
    for (auto row = FRows.begin() + 1; row != last; ++row) {
      const auto worn = std::find(EquippedIDs.begin(), EquippedIDs.end(), row->ID);
      if (worn != EquippedIDs.end()) EquippedIDs.erase(worn);
    }
    FRows.erase(FRows.begin() + 1, last);
  }
  if (LocalPlayer) {
    // Hair and cap flags are cleared before the saved items are added.
    LocalPlayer->ShowHair = false;
    LocalPlayer->DressCap = false;
  }
  for (std::size_t i = 0; i + 1 < pieces.size(); ++i)
    if (!pieces[i].empty()) AddEqps(pieces[i]);
  ReDress();
  FocusBack();
}

// ================================================================================== dye

void TAvatarForm::FillDyeGrid() {
  FColorGrid->clearContents();
  FColorGrid->setRowCount(static_cast<int>(FRows.size()) + 1);
  FColorGrid->setRowHeight(0, 0);
  for (std::size_t r = 0; r < FRows.size(); ++r) {
    const int row = static_cast<int>(r) + 1;
    FColorGrid->setRowHeight(row, kDyeCell);
    // A row without an icon keeps its height but gets no dye cells.
    if (FRows[r].Icon.isNull()) continue;
    for (int c = 0; c < DyeRowCount; ++c) {
      QImage variant = FRows[r].Icon.convertToFormat(QImage::Format_ARGB32);
      TColorFunc::ApplyDyePreview(variant, c);
      auto* cell = new QTableWidgetItem(QIcon(QPixmap::fromImage(variant)), QString());
      FColorGrid->setItem(row, c, cell);
    }
  }
}

void TAvatarForm::ColorGridClickCell(int Row, int Col) {
  // Row 0 is the hidden row; grid row r maps to inventory row r - 1.
  if (Row < 1 || static_cast<std::size_t>(Row) > FRows.size()) return;
  const std::string id = FRows[static_cast<std::size_t>(Row - 1)].ID;
  const auto effect = DyeRowEffect(static_cast<unsigned>(Col));
  // Nothing is dyed when the column has no effect or the id has two characters or fewer.
  if (id.size() > 2 && effect) {
    // The .img is named with its trailing "/": the path walks into it.
    TXQIMGFile* file = GetImgFileByPath("Character.xq/" + GetEquipFolder(id) + id + ".img/");
    // The root goes to DumpData with the shared ImageEntries and ImageTextures and the column's
    // effect and value.
    if (file && file->Root()) DumpData(file->Root(), ImageEntries, ImageTextures, effect->Effect, effect->Value);
  }
  FocusBack();
}

// ================================================================================== search

void TAvatarForm::TabSheet4Show() {
  // The search grid is filled only the first time its page is shown.
  if (FHasShowSearchGrid) return;
  FHasShowSearchGrid = true;
  TXQIMGEntry* eqp = GetImgEntry("String.xq/Eqp.img/Eqp", false);
  FillPickerList(*FSearchGrid, QPoint(60, 160), true, -1, [this, eqp](TPickerGridModel&) {
    // The callback ignores its model argument; FillSearchGrid adds rows through
    // FSearchGrid->Model().
    if (eqp) FillSearchGrid(eqp);
  });
}

void TAvatarForm::FillSearchGrid(TXQIMGEntry* Node) {
  if (!Node) return;
  const std::string& own = Node->Name();
  if (own == "name" && Node->ParentNode()) {
    const std::string& parent = Node->ParentNode()->Name();
    TPickerGridModel& model = FSearchGrid->Model();
    const int row = model.AddRow();
    // A "name" node's parent name is the id: "30020" gives "00030020" and "1302030" gives
    // "01302030".
    model.SetText(row, 1, Q(parent.size() == 5 ? "000" + parent : "0" + parent));
    model.SetText(row, 2, Q(Node->AsString()));
  }
  static const char* const kClosed[] = {"Android",  "ArcaneForce", "Bits",   "Dragon",       "Mechanic",
                                        "PetEquip", "Skillskin",   "Taming", "MonsterBattle"};
  static const char* const kClosedPrefixes[] = {"135", "150", "151", "160", "169", "111", "114"};
  // The row for a node is added before these checks. The subtrees named here, and those whose
  // names begin with a listed prefix such as "1350000", are not walked further.
  for (const char* closed : kClosed)
    if (own == closed) return;
  for (const char* prefix : kClosedPrefixes)
    if (StartsWith(own, prefix)) return;
  for (const auto& child : Node->Children()) FillSearchGrid(child.get());
}

void TAvatarForm::Edit1Change(const QString& Text) { NarrowPickerList(*FSearchGrid, Text); }

void TAvatarForm::SearchGridClickCell(int Row) {
  const TPickerGridModel& model = FSearchGrid->Model();
  if (Row < 0 || Row >= model.AllRowCount()) return;
  const std::string id = model.Text(Row, 1).toStdString();
  FIDLabel->setText(Q(id));
  FNameLabel->setText(model.Text(Row, 2));
  QImage picture;
  // A hair without hairOverHead falls back to its hair picture.
  switch (GetPartType(id)) {
    case 3: picture = CharacterPicture(id, "default/face"); break;
    case 4:
      picture = GetImgEntry("Character.xq/" + GetEquipFolder(id) + id + ".img/default/hairOverHead", false)
                    ? CharacterPicture(id, "default/hairOverHead")
                    : CharacterPicture(id, "default/hair");
      break;
    default: picture = CharacterPicture(id, "info/icon"); break;
  }
  if (picture.isNull())
    FImage1->clear();
  else
    FImage1->setPixmap(QPixmap::fromImage(picture));
  // The id stays chosen for the "Use" button.
  FSearchEqpID = id;
  FocusBack();
}

void TAvatarForm::Button1Click() {
  // "Use" with nothing chosen does nothing.
  if (FSearchEqpID.empty()) return;
  AddEqps(FSearchEqpID);
  ReDress();
}

// ================================================================================== info

std::string TAvatarForm::CollectInfoLines(TXQIMGEntry* Node) const {
  std::string lines;
  // Each scalar node adds "path=value,  " and a line break; a vector adds its x and y.
  switch (Node->DataType()) {
    case tdtShort:
    case tdtInt:
    case tdtFloat:
    case tdtDouble:
    case tdtString:
    case tdtInt64: lines += Node->GetPathD() + "=" + Node->AsString() + ",  \n"; break;
    case tdtVector:
      lines += Node->GetPathD() + "=x:" + std::to_string(Node->AsVector().X) +
               "  y:" + std::to_string(Node->AsVector().Y) + ",  \n";
      break;
    default: break;
  }
  // Canvas nodes are not walked into.
  if (Node->DataType() == tdtCanvas) return lines;
  for (const auto& child : Node->Children()) lines += CollectInfoLines(child.get());
  return lines;
}

std::string TAvatarForm::BuildInfoText(TXQIMGEntry* Info) const {
  if (!Info) return {};
  const std::string prefix = Info->GetPathD() + ".";
  std::string text;
  for (std::string line : SplitAt(CollectInfoLines(Info), '\n')) {
    if (line.empty()) continue;
    // The info node's own path is cut from the start of each line, leaving e.g. "cash=1,  ".
    if (StartsWith(line, prefix)) line.erase(0, prefix.size());
    text += line;
  }
  // The last value ends without its comma.
  if (text.size() >= 3 && text.compare(text.size() - 3, 3, ",  ") == 0) text.erase(text.size() - 3, 1);
  return text;
}

void TAvatarForm::FillInfoGrid() {
  FInfoGrid->clearContents();
  const int widths[] = {72, 60, 120, 520};
  // The widths are set again each time the page is shown.
  for (int c = 0; c < 4; ++c) FInfoGrid->setColumnWidth(c, widths[c]);
  // The pointers into FRows are used only within this call, while FRows does not change.
  std::vector<const TInventoryRow*> shown;
  // Body and head have no info worth showing; they never appear here.
  for (const TInventoryRow& row : FRows) {
    const std::int32_t kind = GetPartType(row.ID);
    if (kind != 0 && kind != 1) shown.push_back(&row);
  }
  FInfoGrid->setRowCount(static_cast<int>(shown.size()));
  for (std::size_t r = 0; r < shown.size(); ++r) {
    const int row = static_cast<int>(r);
    const TInventoryRow& item = *shown[r];
    FInfoGrid->setItem(row, 0, new QTableWidgetItem(Q(item.ID)));
    auto* picture = new QLabel();
    picture->setAlignment(Qt::AlignCenter);
    if (!item.Icon.isNull()) picture->setPixmap(QPixmap::fromImage(item.Icon));
    FInfoGrid->setCellWidget(row, 1, picture);
    FInfoGrid->setItem(row, 2, new QTableWidgetItem(Q(item.Name)));
    TXQIMGEntry* info = GetImgEntry("Character.xq/" + GetEquipFolder(item.ID) + item.ID + ".img/info", false);
    FInfoGrid->setItem(row, 3, new QTableWidgetItem(Q(BuildInfoText(info))));
  }
}

// ================================================================================== expression

void TAvatarForm::ExpressionListBoxChange() {
  // The chosen name goes into ExpressionText, and ChangeExpressionListBox is raised.
  AvatarForm::ExpressionText = FExpressionListBox->currentText().toStdString();
  AvatarForm::ChangeExpressionListBox = true;
  FocusBack();
}

// ================================================================================== pictures

std::string TAvatarForm::SaveButtonClick() {
  std::vector<std::string> ids;
  for (const TInventoryRow& row : FRows) ids.push_back(row.ID);
  // The file name lists every inventory id, the body included.
  const std::string name = SavedCharacterName(ids);
  FocusBack();
  if (!LocalPlayer || !SpriteEngine) return {};
  // The crop is 100 px square, its corner 55 px left of and 90 px above the player's screen
  // position.
  const int left = RoundHalfEven(LocalPlayer->X() - SpriteEngine->WorldX - 55);
  const int top = RoundHalfEven(LocalPlayer->Y() - SpriteEngine->WorldY - 90);
  const std::string path = (ImagesFolder() / name).string();
  // Any failure has already been reported, and "" is returned.
  if (!SavePicture(ImagesFolder(), path, gfx::RectI{left, top, left + 100, top + 100})) return {};
  if (IMessageBoxes* messages = Messages()) messages->Information(this, "Saved to:  " + path);
  return path;
}

bool TAvatarForm::SavePicture(const std::filesystem::path& Folder, const std::string& Path, const gfx::RectI& Crop) {
  std::string reason;
  std::error_code ec;
  // When the folder cannot be made, the reason names it; otherwise SaveTexturePng fills the reason
  // on failure.
  std::filesystem::create_directories(Folder, ec);
  if (ec)
    reason = "the folder " + Folder.string() + " cannot be made (" + ec.message() + ")";
  else if (gfx::SaveTexturePng(AvatarTargetTexture, Path, Crop, &reason))
    return true;
  ReportExportError("Could not save " + Path + ": " + reason);
  return false;
}

void TAvatarForm::ReportExportError(const std::string& Text) {
  if (IMessageBoxes* messages = Messages()) messages->Error(this, Text);
}

void TAvatarForm::AllFrameListBoxClick(int Row) {
  // The list box leaves out entry 0 of the frame list.
  AvatarForm::AllFrameIndex = Row < 0 ? -1 : Row + 1;
  AvatarForm::SaveSingleFrame = true;
  FSaveSingleButton->setEnabled(true);
  FocusBack();
}

std::string TAvatarForm::SaveSingleButtonClick() {
  AvatarForm::SaveSingleFrame = true;
  AvatarForm::SaveAllFrames = false;
  QListWidgetItem* item = FAllFrameListBox->currentItem();
  if (!item || !LocalPlayer || !SpriteEngine) return {};
  const std::string path = (ExportFolder() / (CleanFileNamePart(item->text().toStdString()) + ".png")).string();
  // The crop starts 155 px left of and 160 px above the player, shifted by the X and Y sliders;
  // with the defaults 45 and 18, x is 110 px left of the player.
  const int x = RoundHalfEven(LocalPlayer->X() - SpriteEngine->WorldX - 155) + AvatarForm::TrackBarX;
  const int y = RoundHalfEven(LocalPlayer->Y() - SpriteEngine->WorldY - 160) + AvatarForm::TrackBarY;
  FocusBack();
  // The status label names written files only.
  const bool written =
      SavePicture(ExportFolder(), path, gfx::RectI{x, y, x + AvatarForm::TrackBarW, y + AvatarForm::TrackBarH});
  // A failed save clears the label rather than keeping an older path.
  AvatarForm::Label2 = written ? "Save to:  " + path : std::string();
  FLabel2->setText(Q(AvatarForm::Label2));
  return written ? path : std::string();
}

void TAvatarForm::SaveAllButtonClick() {
  // The sliders' current values are written before the run, and the frame counter starts again at
  // 0.
  WriteTrackBars();
  AvatarForm::ExportFolder = ExportFolder().string();
  AvatarForm::SaveAllFrames = true;
  AvatarForm::SaveSingleFrame = false;
  AvatarForm::Frame = 0;
  FocusBack();
}

void TAvatarForm::TrackBarWChange(int Tag) {
  // A Tag outside 0 to 3 is ignored.
  if (Tag < 0 || Tag > 3) return;
  FTrackLabels[static_cast<std::size_t>(Tag)]->setText(
      QString::number(FTrackBars[static_cast<std::size_t>(Tag)]->value()));
  WriteTrackBars();
}

void TAvatarForm::WriteTrackBars() {
  AvatarForm::TrackBarW = FTrackBars[0]->value();
  AvatarForm::TrackBarH = FTrackBars[1]->value();
  AvatarForm::TrackBarX = FTrackBars[2]->value();
  AvatarForm::TrackBarY = FTrackBars[3]->value();
}

void TAvatarForm::SyncExportStatus() {
  const QString text = Q(AvatarForm::Label2);
  // The label is set only when the text differs.
  if (FLabel2->text() != text) FLabel2->setText(text);
  if (!AvatarForm::ExportError.empty()) {
    // Cleared before the message box shows: its event loop may run further frames.
    const std::string error = std::exchange(AvatarForm::ExportError, std::string());
    ReportExportError(error);
  }
}

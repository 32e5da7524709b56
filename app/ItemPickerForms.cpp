/*
 * Builds the three item pickers on a shared base. Each form fills its icon wall from its own copy
 * of the Item archive, and fills the Search page from the String archive the first time that tab
 * shows. Choosing an item on either list shows it in the header panel. Building the wall grid,
 * filling it and updating the header are static routines of the consume form, which the base form
 * calls with its own widgets and fields. Clicks, text changes and tab changes run through Guard,
 * and every click handler ends with FocusBack; the consume form adds a third tab of consumable
 * effects, also filled once at its first showing.
 */
#include "app/ItemPickerForms.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/GameArchives.h"
#include "app/ListPickerForm.h"
#include "core/Global.h"
#include "core/PNGTolloCanvasEx.h"
#include "core/XQArchive.h"
#include "core/XQIMGFile.h"
#include "core/XqUtils.h"
#include "world/Mob2.h"
#include "world/MobDrop.h"
#include "world/TolloEffect.h"

namespace {

// Thumbnail side in pixels; each wall cell is 8 pixels larger, so 43 x 43.
constexpr int kThumb = 35;

std::string Trimmed(const QString& Text) { return Text.trimmed().toStdString(); }

// The id as a number; none for a text that is no decimal integer.
std::optional<std::int32_t> IdNumber(const std::string& Text) {
  std::int32_t value = 0;
  // A failed parse gives none, and so does a text with trailing characters: "02000000" gives
  // 2000000, while "", "12a" and "99999999999" (beyond int32) give none.
  const auto [end, error] = std::from_chars(Text.data(), Text.data() + Text.size(), value);
  if (error != std::errc() || end != Text.data() + Text.size()) return std::nullopt;
  return value;
}

// The name of an item: "<id without zeros>/name" in the String file, under "Etc/" for etc items.
QString ItemName(const std::string& ID, const std::string& NamesImg, bool IsEtc) {
  const std::string plain = PlainID(ID);
  if (plain.empty()) return {};
  // For Consume this reads String.xq/Consume.img/2000000/name; for Etc it reads
  // String.xq/Etc.img/Etc/4000000/name.
  return PickerText("String.xq/" + NamesImg + "/" + (IsEtc ? "Etc/" : "") + plain + "/name");
}

// The String file of an Item directory is its name plus ".img", e.g. "Consume" gives
// "Consume.img"; ImageAssignIcon derives the name file this way, not from the form's NamesImg.
std::string NamesImgOf(const std::string& Directory) { return Directory + ".img"; }

// A thumbnail with its alpha put back, for the wall.
QImage ThumbImage(const TBmpEx& Bmp) {
  QImage image = Bmp.Bitmap.convertToFormat(QImage::Format_ARGB32);
  // The alpha mask is applied only when it exists and has the image's exact size; otherwise the
  // converted bitmap is used as it stands.
  if (!Bmp.AlphaChannel.isNull() && Bmp.AlphaChannel.size() == image.size()) image.setAlphaChannel(Bmp.AlphaChannel);
  return image;
}

}  // namespace

// --- Shared routines -------------------------------------------------------------------------------

QListView* TConsumeForm::CreateImageGrid(QWidget* Parent, QStandardItemModel*& Model) {
  // The view becomes the model's parent and owner, and the model is handed back through Model for
  // the caller to append rows to.
  auto* view = new QListView(Parent);
  view->setObjectName(QStringLiteral("ImageGrid"));
  view->setViewMode(QListView::IconMode);
  view->setIconSize(QSize(kThumb, kThumb));
  // The grid cell is 8 pixels larger than the thumbnail to leave a gap, and Adjust reflows the
  // icons whenever the view is resized.
  view->setGridSize(QSize(kThumb + 8, kThumb + 8));
  view->setResizeMode(QListView::Adjust);
  view->setMovement(QListView::Static);
  view->setUniformItemSizes(true);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setFrameShape(QFrame::NoFrame);
  view->setStyleSheet(QStringLiteral("QListView { background: white; } QListView::item:selected { background: red; }"));
  Model = new QStandardItemModel(view);
  view->setModel(Model);
  return view;
}

void TConsumeForm::DumpIcons(QListView& View, QStandardItemModel& Model, const std::string& Directory,
                             std::unique_ptr<TXQArchive>& Archive, TIconList& Icons) {
  // The loading note lives until the method returns, covering the archive open and all parsing.
  const TLoadingNote loading(&View, QPoint(100, 100), 24);
  // Every call opens a fresh copy into Archive, dropping the one held before; if it cannot be
  // opened, the wall is left as it was.
  Archive = OpenArchiveCopy(GameFolder, "Item");
  if (!Archive) return;
  // A Directory that is missing, or that names a file rather than a directory, leaves the wall
  // unchanged.
  const auto* dir = dynamic_cast<const TXQDirectory*>(Archive->Root().GetEntry(Directory));
  if (!dir) return;
  TIconList list;
  for (TXQFile* img : dir->Files()) {
    // Only .img files whose names begin with a digit are read.
    if (img->Name().empty() || !std::isdigit(static_cast<unsigned char>(img->Name()[0]))) continue;
    const TXQIMGFile* parsed = Archive->ParseFile(*img);
    if (!parsed || !parsed->Root()) continue;
    for (const auto& child : parsed->Root()->Children()) {
      // A child needs a numeric name that also fits an int32 (so the sort below can dereference
      // IdNumber) and an info/icon entry.
      if (!IsNumeric(child->Name()) || !IdNumber(child->Name()) || !child->Get("info/icon")) continue;
      const TXQIMGEntry* icon = child->Get2("info/icon");
      // A missing canvas or a failed dump skips the item.
      std::unique_ptr<TBmpEx> bmp = icon && icon->Canvas() ? icon->Canvas()->DumpBmpEx() : nullptr;
      if (!bmp) continue;
      // The ID keeps its leading zeros as named in the file, and the wall stores that text.
      bmp->ID = child->Name();
      list.push_back(std::move(bmp));
    }
    // Only the thumbnails stay; the parsed tree goes at once.
    img->SetIMGFile(nullptr);
  }
  // The order is by numeric value, not by text, so "2000100" comes after "02000099"; because the
  // sort is stable, items with equal numbers keep their file order.
  std::stable_sort(list.begin(), list.end(),
                   [](const auto& A, const auto& B) { return *IdNumber(A->ID) < *IdNumber(B->ID); });
  // Painting is held off while the rows are appended, so the view redraws once.
  View.setUpdatesEnabled(false);
  for (const auto& bmp : list) {
    auto* item = new QStandardItem(QIcon(QPixmap::fromImage(ThumbImage(*bmp))), QString());
    // The id is kept in UserRole for ImageGridSelect; the item text stays empty, so only the icon
    // shows.
    item->setData(QString::fromStdString(bmp->ID), Qt::UserRole);
    item->setToolTip(QString::fromStdString(bmp->ID));
    Model.appendRow(item);
  }
  View.setUpdatesEnabled(true);
  View.scrollToTop();
  // The bitmaps move into Icons, appended after any it already holds.
  for (auto& bmp : list) Icons.push_back(std::move(bmp));
}

void TConsumeForm::ImageAssignIcon(const std::string& ID, const std::string& Directory, QLabel& IDLabel,
                                   QLabel& NameLabel, QLabel& Image, bool IsEtc) {
  // The icon path takes the id's first four characters as the .img name, e.g. "02000000" in
  // Consume gives Item.xq/Consume/0200.img/02000000/info/icon; shorter ids get no picture but
  // still set both labels.
  if (ID.size() >= 4) {
    const std::string path = "Item.xq/" + Directory + "/" + ID.substr(0, 4) + ".img/" + ID + "/info/icon";
    if (HasImgEntry(path)) {
      const TXQIMGEntry* icon = GetImgEntry(path, true);
      const QImage picture = icon && icon->Canvas() ? icon->Canvas()->DumpPNG() : QImage();
      // Without a picture, Image keeps the pixmap it had.
      if (!picture.isNull()) Image.setPixmap(QPixmap::fromImage(picture));
    }
  }
  IDLabel.setText(QString::fromStdString(ID));
  NameLabel.setText(ItemName(ID, NamesImgOf(Directory), IsEtc));
}

// --- The wall form ---------------------------------------------------------------------------------

TItemWallForm::TItemWallForm(const QString& Caption, const QString& PageCaption, std::string Directory,
                             std::string NamesImg, bool IsEtc, QWidget* Parent)
    : TPickerForm(Caption, Parent), FDirectory(std::move(Directory)), FNamesImg(std::move(NamesImg)), FIsEtc(IsEtc) {
  SetClientSize(340, 640, 360);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(4, 4, 4, 4);

  // The header panel uses fixed pixel positions rather than a layout; its 70-pixel height holds
  // the 58-pixel image.
  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("CurvyPanel1"));
  panel->setFrameShape(QFrame::StyledPanel);
  panel->setFixedHeight(70);
  FImage1 = new QLabel(panel);
  FImage1->setObjectName(QStringLiteral("Image1"));
  FImage1->setGeometry(6, 6, 58, 58);
  FImage1->setAlignment(Qt::AlignCenter);
  FIDLabel = new QLabel(panel);
  FIDLabel->setObjectName(QStringLiteral("IDLabel"));
  FIDLabel->setGeometry(72, 8, 160, 20);
  FNameLabel = new QLabel(panel);
  FNameLabel->setObjectName(QStringLiteral("NameLabel"));
  FNameLabel->setGeometry(72, 36, 180, 20);
  FButton1 = new QPushButton(QStringLiteral("Drop"), panel);
  FButton1->setObjectName(QStringLiteral("Button1"));
  FButton1->setGeometry(258, 18, 64, 32);
  column->addWidget(panel);

  FPageControl1 = new QTabWidget(this);
  FPageControl1->setObjectName(QStringLiteral("PageControl1"));
  // Tab order matters: the wall is index 0 and Search is index 1, which PageControl1Change tests;
  // the consume form appends index 2.
  auto* wallPage = new QWidget();
  auto* wallLayout = new QVBoxLayout(wallPage);
  wallLayout->setContentsMargins(3, 3, 3, 3);
  FImageGrid = TConsumeForm::CreateImageGrid(wallPage, FImageModel);
  wallLayout->addWidget(FImageGrid);
  FPageControl1->addTab(wallPage, PageCaption);

  auto* searchPage = new QWidget();
  auto* searchLayout = new QVBoxLayout(searchPage);
  // Activated clears this text, and clearing a non-empty text also resets the Search filter
  // through textChanged.
  FEdit1 = new QLineEdit(QStringLiteral("Edit1"), searchPage);
  FEdit1->setObjectName(QStringLiteral("Edit1"));
  searchLayout->addWidget(FEdit1);
  FSearchGrid = new TPickerGrid(3, searchPage);
  FSearchGrid->setObjectName(QStringLiteral("SearchGrid"));
  // Column 0 stays empty; FillSearchGrid writes the id to column 1 and the name to column 2.
  FSearchGrid->SetColumnWidths({8, 80, 181});
  FSearchGrid->SetDefaultRowHeight(18);
  searchLayout->addWidget(FSearchGrid, 1);
  FPageControl1->addTab(searchPage, QStringLiteral("Search"));
  column->addWidget(FPageControl1, 1);

  QObject::connect(FImageGrid, &QListView::clicked, this,
                   [this](const QModelIndex& Index) { Guard([this, Index] { ImageGridSelect(Index.row()); }); });
  FSearchGrid->OnClickCell = [this](int Row, int) { Guard([this, Row] { SearchGridClickCell(Row); }); };
  QObject::connect(FButton1, &QPushButton::clicked, this, [this] { Guard([this] { Button1Click(); }); });
  QObject::connect(FEdit1, &QLineEdit::textChanged, this, [this] { Guard([this] { Edit1Change(); }); });
  QObject::connect(FPageControl1, &QTabWidget::currentChanged, this,
                   [this] { Guard([this] { PageControl1Change(); }); });
  CentreOnScreen();
}

TItemWallForm::~TItemWallForm() = default;

// Each activation empties the search box.
void TItemWallForm::Activated() { FEdit1->clear(); }

// Refills the wall through the shared routine, storing the new archive copy and the thumbnails in
// this form's fields.
void TItemWallForm::Fill() { TConsumeForm::DumpIcons(*FImageGrid, *FImageModel, FDirectory, FArchive, FIconList); }

void TItemWallForm::keyPressEvent(QKeyEvent* Event) {
  // Alt is swallowed while the form itself has the focus.
  if (Event->key() == Qt::Key_Alt) return;
  TPickerForm::keyPressEvent(Event);
}

void TItemWallForm::ImageGridSelect(int Index) {
  // A row outside the model gives no item and changes no label, but focus still goes back.
  const QStandardItem* item = FImageModel->item(Index);
  if (item) {
    // The id comes from UserRole, so it keeps the zeros it had in the archive.
    TConsumeForm::ImageAssignIcon(item->data(Qt::UserRole).toString().toStdString(), FDirectory, *FIDLabel, *FNameLabel,
                                  *FImage1, FIsEtc);
  }
  FocusBack();
}

void TItemWallForm::SearchGridClickCell(int Row) {
  const TPickerGridModel& model = FSearchGrid->Model();
  // Column 1 holds the zero-padded id, which is exactly what ImageAssignIcon needs to build the
  // icon path.
  if (Row >= 0 && Row < model.AllRowCount())
    TConsumeForm::ImageAssignIcon(model.Text(Row, 1).toStdString(), FDirectory, *FIDLabel, *FNameLabel, *FImage1,
                                  FIsEtc);
  FocusBack();
}

void TItemWallForm::Button1Click() {
  // The id is read back from the header label, so Drop uses whichever item was shown last; an
  // empty label drops nothing.
  const std::string id = Trimmed(FIDLabel->text());
  if (!id.empty()) {
    Randomize();
    const TLocalPlayerView player = LocalPlayerView();
    // Both coordinates of the avatar are rounded half to even, e.g. 10.5 becomes 10.
    TMobDrop::Drop(RoundHalfEven(player.X), RoundHalfEven(player.Y), 0, id);
  }
  FocusBack();
}

void TItemWallForm::Edit1Change() { NarrowPickerList(*FSearchGrid, FEdit1->text()); }

void TItemWallForm::PageControl1Change() {
  // The Search list is built only the first time its tab (index 1) shows; the flag keeps later
  // showings from building it again.
  if (FPageControl1->currentIndex() != 1 || FHasShowImageGrid) return;
  FHasShowImageGrid = true;
  FillSearchGrid();
}

void TItemWallForm::FillSearchGrid() {
  // Loading note at (60, 0) with update locking and sort argument 1, the same as the list pickers
  // pass for a sorted fill.
  FillPickerList(*FSearchGrid, QPoint(60, 0), true, 1, [this](TPickerGridModel& Model) {
    TXQIMGFile* names = StringArchive ? StringArchive->GetImgFile(FNamesImg) : nullptr;
    const TXQIMGEntry* root = names ? names->Root() : nullptr;
    // Etc names sit one level further down, under the "Etc" child of the String file.
    if (root && FIsEtc) root = root->GetChild("Etc");
    // A missing String archive, String file or Etc child leaves the grid empty.
    if (!root) return;
    for (const auto& child : root->Children()) {
      // Only numbered children are items.
      const std::optional<std::int32_t> number = IdNumber(child->Name());
      if (!number) continue;
      const int row = Model.AddRow();
      // Ids are rebuilt from the number and padded to 8 digits, e.g. 2000000 becomes "02000000",
      // so the Item path built from the first four characters matches.
      Model.SetText(row, 1, QString::fromStdString(IntToStrZeroPad(*number, 8)));
      // A child without a name entry gets an empty name.
      Model.SetText(row, 2, QString::fromStdString(child->Get("name", "")));
    }
  });
}

// --- Consume ---------------------------------------------------------------------------------------

TConsumeForm::TConsumeForm(QWidget* Parent)
    : TItemWallForm(QStringLiteral("Consume"), QStringLiteral("Consume"), "Consume", "Consume.img", false, Parent) {
  setObjectName(QStringLiteral("ConsumeForm"));
  auto* page = new QWidget();
  auto* layout = new QVBoxLayout(page);
  // Four columns to match AddPickerRow (id in column 1, icon in 2, name in 3); the 35-pixel rows
  // fit the icons.
  FConsumeEffectGrid = new TPickerGrid(4, page);
  FConsumeEffectGrid->setObjectName(QStringLiteral("ConsumeEffectGrid"));
  FConsumeEffectGrid->SetColumnWidths({10, 81, 61, 148});
  FConsumeEffectGrid->SetDefaultRowHeight(35);
  layout->addWidget(FConsumeEffectGrid, 1);
  FButton2 = new QPushButton(QStringLiteral("Remove"), page);
  FButton2->setObjectName(QStringLiteral("Button2"));
  layout->addWidget(FButton2);
  // Appended after Search, so this page is index 2.
  FPageControl1->addTab(page, QStringLiteral("Consume Effect"));
  FConsumeEffectGrid->OnClickCell = [this](int Row, int) { Guard([this, Row] { ConsumeEffectGridClickCell(Row); }); };
  FConsumeEffectGrid->OnClick = [this] { FocusBack(); };
  QObject::connect(FButton2, &QPushButton::clicked, this, [this] { Guard([this] { Button2Click(); }); });
}

void TConsumeForm::PageControl1Change() {
  // The base runs first, so the Search page still fills when index 1 shows.
  TItemWallForm::PageControl1Change();
  if (FPageControl1->currentIndex() != 2 || FHasShowEffectGrid) return;
  FHasShowEffectGrid = true;
  FillPickerList(*FConsumeEffectGrid, QPoint(60, 0), true, 1, [](TPickerGridModel& Model) {
    TXQIMGFile* effects = EffectArchive ? EffectArchive->GetImgFile("ItemEff.img") : nullptr;
    if (!effects || !effects->Root()) return;
    for (const auto& child : effects->Root()->Children()) {
      // Only effect entries whose names start with '2' are listed.
      if (child->Name().rfind('2', 0) != 0) continue;
      // A leading zero restores the 8-digit item id, e.g. "2022000" becomes "02022000", whose icon
      // lies in Consume/0202.img.
      const std::string id = "0" + child->Name();
      AddPickerRow(Model, id, PickerIcon("Item.xq/Consume/" + id.substr(0, 4) + ".img/" + id + "/info/icon"),
                   ItemName(id, "Consume.img", false));
    }
  });
}

void TConsumeForm::ConsumeEffectGridClickCell(int Row) {
  const TPickerGridModel& model = FConsumeEffectGrid->Model();
  if (Row >= 0 && Row < model.AllRowCount()) {
    // The current consumable effect is deleted before the chosen one is created.
    TItemEffect::Delete(TEffectType::Consume);
    TItemEffect::Create(model.Text(Row, 1).toStdString(), TEffectType::Consume);
  }
  FocusBack();
}

void TConsumeForm::Button2Click() {
  TItemEffect::Delete(TEffectType::Consume);
  FocusBack();
}

// --- Cash and Etc ----------------------------------------------------------------------------------

TCashForm2::TCashForm2(QWidget* Parent)
    : TItemWallForm(QStringLiteral("Cash"), QStringLiteral("Cash"), "Cash", "Cash.img", false, Parent) {
  setObjectName(QStringLiteral("CashForm2"));
}

TEtcForm::TEtcForm(QWidget* Parent)
    : TItemWallForm(QStringLiteral("Etc"), QStringLiteral("Etc"), "Etc", "Etc.img", true, Parent) {
  setObjectName(QStringLiteral("EtcForm"));
}

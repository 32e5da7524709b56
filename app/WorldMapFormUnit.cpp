/*
 * Supplies the world map window: MapImgPath turns a map id into its image path, WorldMapRegions
 * lists the region files, TWorldMapSpot is a clickable dot, and TWorldMapForm shows one region's
 * picture with a spot per listed map. ShowRegion rebuilds the whole window on each call, deleting
 * the old spots, placing the new ones from the region's MapList, and gathering every read failure
 * or missing map into a red note below the picture. A spot press passes its map id to OnSpotPress
 * inside Guard. The window resizes to the picture plus the note and is centred only the first time
 * it is shown.
 */
#include "app/WorldMapFormUnit.h"

#include <algorithm>
#include <exception>

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "core/Global.h"
#include "core/PNGTolloCanvasEx.h"
#include "core/XQArchive.h"
#include "core/XQDirectory.h"
#include "core/XQIMGFile.h"
#include "core/XqUtils.h"

namespace {

constexpr int kSpotWidth = 23;
constexpr int kSpotHeight = 25;
constexpr int kNoteLineHeight = 16;

QString Text(const std::string& Value) { return QString::fromStdString(Value); }

}  // namespace

std::string MapImgPath(const std::string& MapID) {
  // An empty id yields an empty path rather than a malformed one.
  if (MapID.empty()) return {};
  // The first digit picks the folder: "100000000" becomes "Map.xq/Map/Map1/100000000.img", or
  // "Map002.xq/..." under NewArchiveLayout.
  return std::string(NewArchiveLayout ? "Map002.xq" : "Map.xq") + "/Map/Map" + MapID.substr(0, 1) + "/" + MapID +
         ".img";
}

std::vector<TWorldMapRegion> WorldMapRegions() {
  std::vector<TWorldMapRegion> regions;
  TXQArchive* archive = ArchiveObject(TArchiveKind::Map).get();
  if (!archive) return regions;
  const auto* dir = dynamic_cast<TXQDirectory*>(archive->Root().GetEntry("WorldMap"));
  if (!dir) return regions;
  // A region's display name and file name are both the file name.
  for (const TXQFile* file : dir->Files()) regions.push_back({file->Name(), file->Name()});
  // Sorted by file name, so the list order does not depend on the archive's storage order.
  std::stable_sort(regions.begin(), regions.end(),
                   [](const TWorldMapRegion& A, const TWorldMapRegion& B) { return A.FileName < B.FileName; });
  return regions;
}

// --- spot ------------------------------------------------------------------------------------

TWorldMapSpot::TWorldMapSpot(const std::string& MapID, const QString& Hint, QWidget* Parent)
    : QWidget(Parent), FMapID(MapID) {
  resize(kSpotWidth, kSpotHeight);
  setToolTip(Hint);
  setCursor(Qt::PointingHandCursor);
}

void TWorldMapSpot::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(Qt::black, 1.0));
  p.setBrush(QColor(0, 255, 0));
  // The circle is inset by half a pixel so the 1-pixel pen stays inside the 23×25 widget.
  p.drawEllipse(QRectF(0.5, 0.5, width() - 1.0, height() - 1.0));
}

void TWorldMapSpot::mousePressEvent(QMouseEvent* Event) {
  // Only the left button acts, and only once OnPress is set.
  if (Event->button() == Qt::LeftButton && OnPress) OnPress(FMapID);
}

// --- window ----------------------------------------------------------------------------------

TWorldMapForm::TWorldMapForm(QWidget* Parent) : TPickerForm(QString::fromLatin1(Caption), Parent) {
  setObjectName(QStringLiteral("WorldMapForm"));
  setWindowFlag(Qt::Dialog, true);
  FPicture = new QLabel(this);
  FPicture->setObjectName(QStringLiteral("Image1"));
  FPicture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  FNote = new QLabel(this);
  FNote->setObjectName(QStringLiteral("MissingNote"));
  FNote->setStyleSheet(QStringLiteral("color: #a00000"));
  FNote->hide();
  FLoading = new QLabel(QStringLiteral("Loading..."), this);
  QFont font = FLoading->font();
  font.setPixelSize(18);
  FLoading->setFont(font);
  FLoading->move(150, 150);
  FLoading->adjustSize();
  FLoading->hide();
  resize(FallbackWidth, FallbackHeight);
  PreviewKeys();
  CentreOnScreen();
}

QString TWorldMapForm::MissingNote() const { return FNote->text(); }

void TWorldMapForm::ShowLoading(bool Shown) {
  FLoading->setVisible(Shown);
  FLoading->raise();
  // repaint paints at once, so the label is visible even while the caller then blocks loading a
  // map; raise keeps it above any spots.
  if (Shown) FLoading->repaint();
}

void TWorldMapForm::mousePressEvent(QMouseEvent* Event) {
  FocusBack();
  TPickerForm::mousePressEvent(Event);
}

void TWorldMapForm::ShowRegion(const std::string& FileName, const TMapNameDict& Names) {
  // The old spots are deleted before the new region is read, so spots never pile up across calls.
  for (TWorldMapSpot* spot : FSpots) delete spot;
  FSpots.clear();
  FRegion = FileName;
  QStringList missing;

  // The region's picture; a region without one keeps an empty area to show its spots on.
  const std::string path = "Map.xq/WorldMap/" + FileName;
  TXQIMGEntry* root = nullptr;
  try {
    root = HasImgFile(path) ? GetImgEntry(path + "/", false) : nullptr;
    if (!root) missing << Text(FileName + " cannot be read from the Map archive");
  } catch (const std::exception& e) {
    missing << Text(FileName + " cannot be read from the Map archive: " + e.what());
  }
  TXQIMGEntry* base = root ? root->Get("BaseImg/0") : nullptr;
  QImage picture;
  if (base && base->Canvas()) picture = base->Canvas()->DumpBmp();
  if (root && picture.isNull()) missing << Text(FileName + " has no picture (BaseImg/0)");
  // Without a picture the window keeps the fallback size, so spots still have an area to sit on.
  const int width = picture.isNull() ? FallbackWidth : picture.width();
  const int height = picture.isNull() ? FallbackHeight : picture.height();
  FPicture->setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
  FPicture->setGeometry(0, 0, width, height);

  // A spot sits at the picture's size plus its offset from the picture's origin.
  const TXQIMGEntry* origin = base ? base->GetChild("origin") : nullptr;
  const TPoint o =
      origin ? origin->Vector() : TPoint{picture.isNull() ? width / 2 : 0, picture.isNull() ? height / 2 : 0};
  if (TXQIMGEntry* list = root ? root->GetChild("MapList") : nullptr) {
    for (const auto& child : list->Children()) {
      const TXQIMGEntry* spotNode = child->GetChild("spot");
      const TPoint s = spotNode ? spotNode->Vector() : TPoint{0, 0};
      const TXQIMGEntry* number = child->Get("mapNo/0");
      // An empty or missing mapNo gives an empty id; such a spot is still placed, with only its
      // note line.
      const std::string id = PadIDTo9(number ? number->AsString() : std::string());
      QString hint = Text(id);
      if (id.empty()) {
        missing << Text("Spot " + child->Name() + " names no map");
      } else if (const auto name = Names.find(id); name != Names.end()) {
        hint += Text("-" + name->second.MapName);
      }
      try {
        // The archive check can itself throw; that case marks the hint "(damaged)" instead of
        // "(missing)".
        if (!id.empty() && !HasImgFile(MapImgPath(id))) {
          missing << Text("Spot " + child->Name() + ": map " + id + " is not in the archives");
          hint += QStringLiteral(" (missing)");
        }
      } catch (const std::exception& e) {
        missing << Text("Spot " + child->Name() + ": map " + id + " cannot be read: " + e.what());
        hint += QStringLiteral(" (damaged)");
      }
      auto* spot = new TWorldMapSpot(id, hint, this);
      // With a 640-wide picture, an origin x of 320 and a spot x of -100, the spot's left edge
      // lands at 640 - 100 - 320 - 10 = 210.
      spot->move(width + s.X - o.X - 10, height + s.Y - o.Y - 12);
      spot->OnPress = [this](const std::string& MapID) {
        if (OnSpotPress) Guard([this, &MapID] { OnSpotPress(MapID); });
      };
      spot->show();
      FSpots.push_back(spot);
    }
  }

  FNote->setText(missing.join(QLatin1Char('\n')));
  FNote->setVisible(!missing.isEmpty());
  // Each note line takes 16 pixels plus 4 of padding: three messages make the note 52 pixels, and
  // the window 52 pixels taller than the picture.
  const int noteHeight = missing.isEmpty() ? 0 : kNoteLineHeight * static_cast<int>(missing.size()) + 4;
  FNote->setGeometry(4, height + 2, std::max(width - 8, 0), noteHeight);
  setFixedSize(width, height + noteHeight);
  FLoading->raise();
  // Only the first region shown centres the window on the primary screen; later regions keep the
  // position the user left it at.
  if (!FShownOnce) {
    FShownOnce = true;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      const QRect area = screen->availableGeometry();
      move(area.left() + (area.width() - this->width()) / 2, area.top() + (area.height() - this->height()) / 2);
    }
  }
  if (isHidden()) show();
  FocusBack();
}

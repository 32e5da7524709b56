#pragma once
// The "World Map" window: the picture of one world-map region of the Map archive with a clickable
// circle on every map spot; pressing a spot asks the main window to load that map. The main
// window's "World Map" tab lists the regions (WorldMapRegions) and shows the one chosen here.
#include <functional>
#include <string>
#include <vector>

#include "app/PickerForm.h"
#include "app/GameArchives.h"

class QLabel;

// One row of the region list: the region's file name in the Map archive's "WorldMap" directory
// and the caption shown for it.
struct TWorldMapRegion {
  std::string FileName;
  std::string Caption;
};

// The regions of the open Map archive, sorted by file name; none without a Map archive or a
// "WorldMap" directory. Captions are the file names.
std::vector<TWorldMapRegion> WorldMapRegions();

// The archive path of map MapID's .img ("Map.xq/Map/Map1/100000000.img"; from "Map002.xq" in the
// new archive layout).
std::string MapImgPath(const std::string& MapID);

// A lime circle on a map spot; it remembers the spot's map id and shows a hint.
class TWorldMapSpot : public QWidget {
public:
  TWorldMapSpot(const std::string& MapID, const QString& Hint, QWidget* Parent);
  const std::string& MapID() const { return FMapID; }
  std::function<void(const std::string& MapID)> OnPress;

protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;

private:
  std::string FMapID;
};

class TWorldMapForm : public TPickerForm {
public:
  static constexpr const char* Caption = "World Map";
  // The picture area of a region whose picture is missing or cannot be decoded.
  static constexpr int FallbackWidth = 500;
  static constexpr int FallbackHeight = 400;

  explicit TWorldMapForm(QWidget* Parent = nullptr);

  // Shows region FileName: its picture, then a circle on every spot; Names gives
  // the hints their map names. What the region lacks (its .img, its picture, a spot's map) is
  // listed in the window's note line.
  void ShowRegion(const std::string& FileName, const TMapNameDict& Names);
  // The region shown last (empty before the first).
  const std::string& Region() const { return FRegion; }
  // True once a region has been shown; until then the window stays out of sight.
  bool HasShownRegion() const { return FShownOnce; }
  const std::vector<TWorldMapSpot*>& Spots() const { return FSpots; }
  QLabel* Picture() const { return FPicture; }
  // The note line: what the region shown lacks, one item per line; empty when nothing is missing.
  QString MissingNote() const;
  // "Loading..." over the picture while a spot's map loads.
  void ShowLoading(bool Shown);

  // A spot was pressed (the main window loads its map).
  std::function<void(const std::string& MapID)> OnSpotPress;

protected:
  void mousePressEvent(QMouseEvent* Event) override;

private:
  QLabel* FPicture = nullptr;
  QLabel* FNote = nullptr;
  QLabel* FLoading = nullptr;
  std::vector<TWorldMapSpot*> FSpots;
  std::string FRegion;
  bool FShownOnce = false;
};

// Map.xq: three maps and a linked one, their tile, object and background sets, and the portal
// pictures. Ground is laid on the tile grid (90 x 60 cells), so footholds and tiles match.
//
// The maps are wider and taller than a 2560 x 1440 display, so the camera has room there. A larger
// display shows beyond a map's bounds (the camera then holds a narrow map centred, or at its left
// edge, and a low map at its top or its bottom): the ground goes on below the bounds and beyond both
// ends as far as a 3840 x 2160 display can show, and the sky covers a view of that height.
#include "Builders.h"
#include "SampleGame.h"

#include <algorithm>
#include <array>
#include <functional>
#include <iterator>

namespace sample_game::detail {

using sample_art::Picture;
using xqwrite::ImgNode;

namespace {

constexpr int kCellW = 90;
constexpr int kCellH = 60;
constexpr int kMag = 4;                            // mini map scale: 1 / 16
constexpr int kMarkRise = 14, kMarkLeft = 7;       // how far a mini map mark reaches from its place
constexpr int kLargestW = 3840, kLargestH = 2160;  // the largest display the maps fill
constexpr int kSkyHeight = 2200;                   // the sky, a little taller than that
constexpr int kHorizonHeight = 900;                // the sky's lower picture, from its top
constexpr int kHorizonHidden = 140;                // rows at its bottom that the hills always hide
constexpr int kZenithOverlap = 16;                 // rows of the upper picture behind the lower one

// A small deterministic choice of a piece number from a position.
int Pick(int x, int y, int count) {
  const unsigned h = static_cast<unsigned>(x * 7919 + y * 104729 + 12345) * 2654435761u;
  return static_cast<int>((h >> 16) % static_cast<unsigned>(count));
}

struct MapPlan {
  std::string id;
  int vrLeft, vrTop, vrRight, vrBottom;
  std::string bgm;
  bool town;
};

class MapBuilder {
public:
  explicit MapBuilder(const MapPlan& plan) : plan_(plan) {
    info_ = &root_.Property("info");
    back_ = &root_.Property("back");
    life_ = &root_.Property("life");
    for (int l = 0; l < 8; ++l) {
      ImgNode& layer = root_.Property(std::to_string(l));
      layers_[l].info = &layer.Property("info");
      layers_[l].tile = &layer.Property("tile");
      layers_[l].obj = &layer.Property("obj");
    }
    foothold_ = &root_.Property("foothold");
    ladderRope_ = &root_.Property("ladderRope");
    portal_ = &root_.Property("portal");

    ImgNode& info = *info_;
    info.Int("version", 10).Int("cloud", 0).Int("town", plan.town ? 1 : 0);
    info.Int("returnMap", 999999999).Int("forcedReturn", 999999999).Double("mobRate", plan.town ? 0.0 : 1.0);
    info.String("bgm", plan.bgm).String("mapMark", plan.town ? "Town" : "None").Int("fieldLimit", 0);
    info.Int("VRTop", plan.vrTop).Int("VRLeft", plan.vrLeft).Int("VRBottom", plan.vrBottom).Int("VRRight", plan.vrRight);
  }

  // --- Ground ---------------------------------------------------------------------------------
  // A ground profile from left to right: consecutive points form a floor (same y), a slope (one
  // cell: dx 90, dy +-60) or a wall (same x). Walls close both ends up to VRTop. Tiles of TileSet
  // fill the ground down to below what the largest display shows of the map, and the floors at
  // both ends go on beyond the walls as far as it shows.
  void Ground(int layer, const std::string& tileSet, std::vector<QPoint> pts) {
    SetTileSet(layer, tileSet);
    std::vector<QPoint> chain;
    chain.push_back({pts.front().x(), plan_.vrTop});
    chain.insert(chain.end(), pts.begin(), pts.end());
    chain.push_back({pts.back().x(), plan_.vrTop});
    Chain(layer, chain);

    // Narrower than the display, a map is shown from its left edge (the viewer camera) or centred
    // (the avatar's camera); lower than it, from its top.
    const int width = plan_.vrRight - plan_.vrLeft, height = plan_.vrBottom - plan_.vrTop;
    const int beyondLeft = std::max(0, (kLargestW - width) / 2), beyondRight = std::max(0, kLargestW - width);
    const int bottom = plan_.vrBottom + std::max(0, kLargestH - height) + kCellH;
    const auto Fill = [&](int x, int from) {
      for (int y = from; y < bottom; y += kCellH) Tile(layer, "bsc", Pick(x, y, 5) < 4 ? 0 : 1 + Pick(y, x, 2), x, y);
    };
    const auto Floor = [&](int x, int y) {
      Fill(x, y);
      Tile(layer, "enH0", Pick(x, y, 3), x, y);
    };
    for (int x = pts.front().x() - kCellW; x > pts.front().x() - beyondLeft - 2 * kCellW; x -= kCellW)
      Floor(x, pts.front().y());
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
      const QPoint a = pts[i], b = pts[i + 1];
      if (a.y() == b.y()) {
        for (int x = a.x(); x < b.x(); x += kCellW) Floor(x, a.y());
      } else if (a.x() == b.x()) {
        const bool up = b.y() < a.y();
        const int top = std::min(a.y(), b.y()), low = std::max(a.y(), b.y());
        Tile(layer, "edU", up ? 0 : 1, a.x(), top);
        for (int y = top; y < low; y += kCellH) Tile(layer, up ? "enV0" : "enV1", Pick(a.x(), y, 2), a.x(), y);
      } else {
        const bool down = b.y() > a.y();
        const int top = std::min(a.y(), b.y());
        Tile(layer, down ? "slLU" : "slRU", Pick(a.x(), top, 2), a.x(), top);
        Fill(a.x(), top + kCellH);
      }
    }
    for (int x = pts.back().x(); x < pts.back().x() + beyondRight + kCellW; x += kCellW) Floor(x, pts.back().y());
    for (const QPoint& p : pts) ground_.push_back(p);
  }

  // A floating block of Columns cells with its surface at Y; its floor is a foothold of its own.
  void Platform(int layer, const std::string& tileSet, int xl, int columns, int y, std::uint64_t seed) {
    SetTileSet(layer, tileSet);
    Chain(layer, {{xl, y}, {xl + columns * kCellW, y}});
    for (const sample_art::TileRef& t : sample_art::BlockTiles(xl, columns, y, 1, true, seed))
      Tile(layer, t.u, t.no, t.x, t.y);
    platforms_.push_back(QLine(xl, y, xl + columns * kCellW, y));
  }

  // A ladder (l 1) or rope (l 0) from Y1 (top, on a foothold) to Y2, with its picture as an object
  // of the same layer.
  void Climb(int page, bool ladder, int x, int y1, int y2, int pictureNo) {
    ImgNode& n = ladderRope_->Property(std::to_string(ladderRope_->Children().size() + 1));
    n.Int("l", ladder ? 1 : 0).Int("uf", 1).Int("x", x).Int("y1", y1).Int("y2", y2).Int("page", page);
    Obj(page, "moor", "climb", ladder ? "ladder" : "rope", std::to_string(pictureNo), x, y1 - 6, 5);
  }

  void Portal(const std::string& pn, int pt, int x, int y, const std::string& tm, const std::string& tn) {
    ImgNode& n = portal_->Property(std::to_string(portal_->Children().size()));
    n.String("pn", pn).Int("pt", pt).Int("x", x).Int("y", y).Int("tm", std::stoi(tm)).String("tn", tn);
  }

  ImgNode& Obj(int layer, const std::string& oS, const std::string& l0, const std::string& l1, const std::string& l2,
               int x, int y, int z, int f = 0) {
    ImgNode& objs = *layers_[layer].obj;
    ImgNode& n = objs.Property(std::to_string(objs.Children().size()));
    n.String("oS", oS).String("l0", l0).String("l1", l1).String("l2", l2);
    n.Int("x", x).Int("y", y).Int("z", z).Int("f", f).Int("zM", 0);
    return n;
  }

  // Background entry; Ani 1 names an animation under ani/.
  ImgNode& Back(const std::string& bS, int no, int type, int x, int y, int rx, int ry, int cx = 0, int cy = 0,
                int ani = 0, int front = 0, int f = 0) {
    ImgNode& n = back_->Property(std::to_string(back_->Children().size()));
    n.String("bS", bS).Int("no", no).Int("ani", ani).Int("type", type).Int("front", front).Int("f", f);
    n.Int("x", x).Int("y", y).Int("rx", rx).Int("ry", ry).Int("cx", cx).Int("cy", cy).Int("a", 255);
    return n;
  }

  void Mob(const std::string& id, int x, int cy, int rx0, int rx1, int f = 0) {
    ImgNode& n = life_->Property(std::to_string(life_->Children().size()));
    n.String("type", "m").String("id", id).Int("x", x).Int("y", cy - 2).Int("mobTime", 0).Int("f", f).Int("hide", 0);
    n.Int("fh", 0).Int("cy", cy).Int("rx0", rx0).Int("rx1", rx1);
  }

  void Npc(const std::string& id, int x, int cy, int rx0, int rx1, int f = 0) {
    ImgNode& n = life_->Property(std::to_string(life_->Children().size()));
    n.String("type", "n").String("id", id).Int("x", x).Int("y", cy).Int("f", f).Int("fh", 0);
    n.Int("cy", cy).Int("rx0", rx0).Int("rx1", rx1);
  }

  // The mini map: at 1 / 16, the part of the map where things stand, with the ground drawn on it.
  // Its top lies above the highest floor by as much as a mark reaches above the place it stands for
  // (the window draws a mark up to 14 rows higher and 7 columns further left), so every mark lands
  // on the picture, and it ends a little below the lowest floor: the sky above and the earth below
  // stay out, which keeps the window short enough to leave the avatar at the spawn point in sight on
  // an 800 x 600 display. Its width, height and centre still describe the whole map's bounds.
  void MiniMap(const Edition& e, std::uint64_t seed) {
    int highest = plan_.vrBottom, lowest = plan_.vrTop;
    for (const QPoint& p : ground_) {
      highest = std::min(highest, p.y());
      lowest = std::max(lowest, p.y());
    }
    for (const QLine& l : platforms_) highest = std::min(highest, l.y1());
    const int centerX = -plan_.vrLeft + ((kMarkLeft + 1) << kMag), centerY = -highest + (kMarkRise << kMag);
    const int width = plan_.vrRight + centerX + 48;
    const int height = plan_.vrBottom + centerY + 55;  // so that MapHeight - centerY - 55 = VRBottom
    const int shown = lowest + centerY + kCellH;       // down to a cell of ground below the lowest floor
    std::vector<QLine> lines;
    const auto Scaled = [&](QPoint p) { return QPoint((p.x() + centerX) >> kMag, (p.y() + centerY) >> kMag); };
    for (std::size_t i = 0; i + 1 < ground_.size(); ++i)
      lines.push_back(QLine(Scaled(ground_[i]), Scaled(ground_[i + 1])));
    for (const QLine& l : platforms_) lines.push_back(QLine(Scaled(l.p1()), Scaled(l.p2())));
    ImgNode& m = root_.Property("miniMap");
    AddPicture(e, m, "canvas", sample_art::MiniMap(QSize(width >> kMag, shown >> kMag), lines, seed), {kArgb4444});
    m.Int("width", width).Int("height", height).Int("centerX", centerX).Int("centerY", centerY).Int("mag", kMag);
  }

  ImgNode& Root() { return root_; }

private:
  struct Layer {
    ImgNode* info;
    ImgNode* tile;
    ImgNode* obj;
    bool hasTileSet = false;
  };

  void SetTileSet(int layer, const std::string& tileSet) {
    if (!layers_[layer].hasTileSet) layers_[layer].info->String("tS", tileSet);
    layers_[layer].hasTileSet = true;
  }

  void Tile(int layer, const std::string& u, int no, int x, int y) {
    ImgNode& tiles = *layers_[layer].tile;
    tiles.Property(std::to_string(tiles.Children().size()))
        .Int("x", x)
        .Int("y", y)
        .String("u", u)
        .Int("no", no)
        .Int("zM", 0);
  }

  // Footholds along Points in a new group of Layer, linked prev/next in drawing order.
  void Chain(int layer, const std::vector<QPoint>& points) {
    ImgNode* layerNode = nullptr;
    for (const auto& child : foothold_->Children())
      if (child->name == std::to_string(layer)) layerNode = child.get();
    if (!layerNode) layerNode = &foothold_->Property(std::to_string(layer));
    ImgNode& group = layerNode->Property(std::to_string(layerNode->Children().size() + 1));
    const int first = nextFoothold_;
    const int count = static_cast<int>(points.size()) - 1;
    for (int i = 0; i < count; ++i) {
      const int id = first + i;
      group.Property(std::to_string(id))
          .Int("x1", points[i].x())
          .Int("y1", points[i].y())
          .Int("x2", points[i + 1].x())
          .Int("y2", points[i + 1].y())
          .Int("prev", i > 0 ? id - 1 : 0)
          .Int("next", i + 1 < count ? id + 1 : 0);
    }
    nextFoothold_ += count;
  }

  MapPlan plan_;
  ImgNode root_;
  ImgNode* info_;
  ImgNode* back_;
  ImgNode* life_;
  Layer layers_[8];
  ImgNode* foothold_;
  ImgNode* ladderRope_;
  ImgNode* portal_;
  int nextFoothold_ = 1;
  std::vector<QPoint> ground_;
  std::vector<QLine> platforms_;
};

// The far hills, the near hills and the tree line: their pictures and their feet (Back/moor.img
// back/<no>, back/<foot>), where they stand and how they follow the camera. A band's picture holds
// its rows with see-through pixels, drawn blended; the opaque rest of the band (its body, from the
// first row of 4 x 4 blocks that is opaque all across) goes with the foot into one opaque picture,
// which the renderer draws without blending.
struct Band {
  int no, foot;
  int height, footHeight;
  int y, rx, ry;
};
constexpr Band kBands[] = {
    {1, 8, 220, 120, -100, -20, -10}, {2, 9, 200, 60, -40, -35, -30}, {3, 10, 160, 60, 30, -50, -50}};

// The first row of a band's picture from which every pixel down to its bottom is opaque, rounded up
// to a whole 4 x 4 block.
int BodyRow(const QImage& band) {
  int row = 0;
  for (int x = 0; x < band.width(); ++x) {
    int y = band.height();
    while (y > 0 && qAlpha(band.pixel(x, y - 1)) == 255) --y;
    row = std::max(row, y);
  }
  return (row + 3) / 4 * 4;
}

// A band's picture and the row its body starts at, made once.
struct BandArt {
  Picture picture;
  int body;
};

const BandArt& BandArtOf(std::size_t index) {
  static const auto art = [] {
    const Picture pictures[] = {sample_art::Hills(QSize(1024, kBands[0].height), true, 2),
                                sample_art::Hills(QSize(1024, kBands[1].height), false, 3),
                                sample_art::DistantTrees(QSize(512, kBands[2].height), 4)};
    std::array<BandArt, std::size(kBands)> bands;
    for (std::size_t i = 0; i < bands.size(); ++i) bands[i] = {pictures[i], BodyRow(pictures[i].image)};
    return bands;
  }();
  return art[index];
}

// Rope and ladder pictures by number (heights in pixels).
const std::vector<int> kLadderHeights = {176, 136};
const std::vector<int> kRopeHeights = {180, 360, 230};

// The sky, hills and tree line every outdoor map shares. Positions are relative to the screen centre
// plus 100 (where the ground lies when the camera follows the avatar); the taller the display, the
// further up the view reaches. The sky is as tall as the largest display, in two pictures: the
// horizon, and above it the deepening sky that only taller displays reach. The upper one is fixed on
// the screen; the horizon follows the map by a hundredth: in the view it stays within the upper one's
// overlap, and in the whole-map picture it goes to the map's bottom (a sky fixed on the screen goes
// to its top).
// The horizon ends where the far hills' opaque rows hide it wherever the camera stands: sky drawn
// under the hills and the ground costs as much as sky in sight.
// Moving the camera up or down the map draws the bands apart (the nearer ones follow the map more):
// below its body each band goes on as a foot of its own colour, deep enough that the band in front of
// it or the ground always hides where the foot ends.
void Landscape(MapBuilder& m, bool withBackdrop) {
  if (withBackdrop) m.Back("hollow", 0, 3, 0, 0, -100, -100);  // earth behind everything, tiled both ways
  m.Back("moor", 7, 1, 0, 300 - kSkyHeight, 0, 0);             // the upper sky
  m.Back("moor", 0, 1, 0, 300 - kHorizonHeight, 0, -1);        // the horizon
  m.Back("moor", 4, 4, 200, -980, 3, -6);                      // a high, slower cloud band
  m.Back("moor", 6, 0, -380, -1330, -6, -4);                   // clouds high up
  m.Back("moor", 5, 0, 560, -1660, -4, -3);
  m.Back("moor", 4, 4, 0, -330, 6, -10);       // drifting cloud band
  m.Back("moor", 5, 0, -260, -380, -10, -10);  // single clouds
  m.Back("moor", 6, 0, 420, -420, -15, -10);
  m.Back("moor", 0, 0, 760, -360, -12, -10, 0, 0, 1);  // a swaying cloud (animated)
  for (std::size_t i = 0; i < std::size(kBands); ++i) {
    const Band& b = kBands[i];
    m.Back("moor", b.foot, 1, 0, b.y + BandArtOf(i).body, b.rx, b.ry);
    m.Back("moor", b.no, 1, 0, b.y, b.rx, b.ry);
  }
}

ImgNode FieldMap(const Edition& e) {
  MapBuilder m({FieldMapId, -720, -1200, 2160, 420, "Bgm00/Meadow", false});
  Landscape(m, false);
  m.Ground(0, "moorGrass",
           {{-720, 120},
            {360, 120},
            {450, 180},
            {900, 180},
            {990, 120},
            {1260, 120},
            {1260, 60},
            {1800, 60},
            {1890, 120},
            {2160, 120}});
  m.Platform(1, "moorGrass", -450, 3, -60, 5);
  m.Platform(1, "moorGrass", 540, 3, -10, 6);
  m.Platform(2, "moorGrass", 90, 3, -250, 7);
  m.Climb(1, true, -225, -60, 110, 0);
  m.Climb(1, false, 765, -5, 170, 0);
  m.Climb(2, false, 315, -245, 110, 1);

  m.Obj(0, "moor", "nature", "tree", "0", -600, 120, 1);
  m.Obj(0, "moor", "nature", "tree", "1", -330, 120, 2);
  m.Obj(0, "moor", "nature", "tree", "2", 150, 120, 1, 1);
  m.Obj(0, "moor", "nature", "tree", "3", 1120, 120, 3);  // drawn from tree 0 through an _inlink
  m.Obj(0, "moor", "nature", "bush", "0", -470, 120, 6);
  m.Obj(0, "moor", "nature", "bush", "1", -40, 120, 6);
  m.Obj(0, "moor", "nature", "bush", "0", 700, 180, 6, 1);
  m.Obj(0, "moor", "nature", "bush", "1", 1350, 60, 6);
  m.Obj(0, "moor", "town", "sign", "0", 1480, 60, 7);
  m.Obj(0, "moor", "anim", "flag", "0", 1400, 60, 4);
  m.Obj(0, "moor", "nature", "tree", "1", 1720, 60, 2);
  m.Obj(0, "moor", "nature", "bush", "0", 1960, 120, 6);
  m.Obj(0, "moor", "nature", "tree", "0", 2070, 120, 1, 1);
  m.Obj(0, "moor", "nature", "cloud", "0", 260, -430, 0);  // swings slowly from side to side
  ImgNode& flow = m.Obj(0, "moor", "sky", "flow", "0", 0, 240, 0);
  flow.Int("flow", 1).Int("rx", 4).Int("ry", 0).Int("cx", 1024).Int("cy", 0);
  m.Obj(1, "moor", "anim", "lantern", "0", 630, 50, 3);  // under the second platform

  m.Portal("sp", 0, -540, 120, "999999999", "");
  m.Portal("west00", 2, -630, 120, HollowMapId, "east00");
  m.Portal("east00", 2, 1560, 60, TownMapId, "west00");
  m.Portal("top00", 1, 225, -250, TownMapId, "sp");

  m.Mob("0100100", -200, 120, -500, 300);
  m.Mob("0100100", 640, 180, 480, 880);
  m.Mob("0100190", 120, 120, -100, 330, 1);
  m.Mob("0310190", 1400, 60, 1280, 1600);
  m.Mob("0310190", -300, -60, -430, -200);
  m.MiniMap(e, 101);
  return std::move(m.Root());
}

ImgNode TownMap(const Edition& e) {
  MapBuilder m({TownMapId, -540, -1200, 2250, 420, "Bgm00/Town", true});
  Landscape(m, false);
  m.Ground(0, "moorGrass", {{-540, 120}, {2250, 120}});
  m.Platform(1, "moorGrass", 360, 3, -60, 8);
  m.Climb(1, true, 405, -60, 110, 0);

  m.Obj(0, "moor", "nature", "tree", "1", -470, 120, 1);
  m.Obj(0, "moor", "town", "house", "0", -280, 120, 2);
  m.Obj(0, "moor", "town", "house", "1", 150, 120, 2);
  m.Obj(0, "moor", "town", "house", "0", 930, 120, 2, 1);
  m.Obj(0, "moor", "town", "lamp", "0", -90, 120, 5);
  m.Obj(0, "moor", "town", "lamp", "0", 700, 120, 5);
  m.Obj(0, "moor", "nature", "bush", "1", 480, 120, 6);
  m.Obj(0, "moor", "nature", "tree", "2", 1170, 120, 1);
  m.Obj(0, "moor", "town", "sign", "0", 1160, 120, 7, 1);
  m.Obj(1, "moor", "anim", "flag", "0", 570, -60, 4);
  m.Obj(1, "moor", "anim", "lantern", "0", 450, 0, 3);
  m.Obj(0, "moor", "nature", "cloud", "0", -200, -380, 0);
  m.Obj(0, "moor", "town", "house", "1", 1560, 120, 2, 1);
  m.Obj(0, "moor", "town", "lamp", "0", 1800, 120, 5);
  m.Obj(0, "moor", "nature", "tree", "0", 1980, 120, 1);
  m.Obj(0, "moor", "nature", "bush", "0", 2130, 120, 6);

  m.Portal("sp", 0, 40, 120, "999999999", "");
  m.Portal("west00", 2, -480, 120, FieldMapId, "east00");
  m.Portal("east00", 2, 1200, 120, HollowMapId, "west00");

  m.Npc("9900101", 300, 120, 250, 350);
  m.Npc("9900102", 790, 120, 740, 840, 1);
  m.MiniMap(e, 102);
  return std::move(m.Root());
}

ImgNode HollowMap(const Edition& e) {
  MapBuilder m({HollowMapId, -630, -1140, 2340, 480, "Bgm01/Hollow", false});
  Landscape(m, true);
  m.Ground(0, "hollowGrass",
           {{-630, 120},
            {-90, 120},
            {0, 180},
            {540, 180},
            {630, 120},
            {900, 120},
            {900, 180},
            {1710, 180},
            {1800, 120},
            {2340, 120}});
  m.Platform(1, "hollowGrass", 90, 3, -60, 9);
  m.Platform(1, "hollowGrass", 990, 2, 40, 10);
  m.Climb(1, false, 315, -55, 170, 2);
  m.Climb(1, true, 1035, 40, 170, 1);

  m.Obj(0, "hollow", "deco", "tree", "0", -560, 120, 1);  // drawn from the moor set through an _outlink
  m.Obj(0, "moor", "nature", "tree", "2", 720, 120, 1);
  m.Obj(0, "moor", "nature", "bush", "0", -300, 120, 6);
  m.Obj(0, "moor", "nature", "bush", "1", 820, 120, 6, 1);
  m.Obj(0, "moor", "town", "lamp", "0", -150, 120, 5);
  m.Obj(1, "moor", "anim", "water", "0", 0, 166, 1);
  m.Obj(1, "moor", "anim", "water", "0", 270, 166, 1);
  m.Obj(1, "moor", "anim", "lantern", "0", 140, 0, 3);
  m.Obj(1, "moor", "anim", "lantern", "0", 235, 0, 3);
  m.Obj(1, "moor", "anim", "flag", "0", 1130, 40, 4);
  m.Obj(0, "hollow", "deco", "tree", "0", 1450, 180, 1);
  m.Obj(0, "moor", "nature", "bush", "1", 1620, 180, 6);
  m.Obj(0, "moor", "town", "lamp", "0", 1930, 120, 5);
  m.Obj(0, "moor", "nature", "tree", "2", 2180, 120, 1, 1);
  ImgNode& flow = m.Obj(0, "moor", "sky", "flow", "0", 0, 220, 0);
  flow.Int("flow", 1).Int("rx", -3).Int("ry", 0).Int("cx", 1024).Int("cy", 0);

  m.Portal("sp", 0, -480, 120, "999999999", "");
  m.Portal("west00", 2, -570, 120, TownMapId, "east00");
  m.Portal("east00", 2, 1200, 180, FieldMapId, "west00");

  m.Mob("0310190", 270, 180, 30, 510);
  m.Mob("0310190", 1100, 180, 940, 1240, 1);
  m.Mob("0100100", -350, 120, -560, -120);
  m.MiniMap(e, 103);
  return std::move(m.Root());
}

// A map that only borrows the field's contents.
ImgNode LinkedMap() {
  ImgNode root;
  root.Property("info").String("link", FieldMapId).Int("version", 10);
  return root;
}

// --- Picture sets ----------------------------------------------------------------------------------

// Pads a DXT picture to whole 4 x 4 blocks (transparent on the right and at the bottom).
Picture Blocks(Picture p) {
  const int w = (p.image.width() + 3) / 4 * 4, h = (p.image.height() + 3) / 4 * 4;
  if (w != p.image.width() || h != p.image.height()) {
    QImage padded(w, h, QImage::Format_ARGB32);
    padded.fill(0);
    for (int y = 0; y < p.image.height(); ++y)
      for (int x = 0; x < p.image.width(); ++x) padded.setPixel(x, y, p.image.pixel(x, y));
    p.image = padded;
  }
  return p;
}

// A band's rows from Body down (all opaque), and below them its foot: the colour of the band's
// bottom row, Rows high (it repeats sideways).
Picture BodyAndFoot(const Picture& band, int body, int rows) {
  const QImage& image = band.image;
  long r = 0, g = 0, b = 0;
  for (int x = 0; x < image.width(); ++x) {
    const QRgb c = image.pixel(x, image.height() - 1);
    r += qRed(c);
    g += qGreen(c);
    b += qBlue(c);
  }
  const int n = image.width();
  QImage picture(image.width(), image.height() - body + rows, QImage::Format_ARGB32);
  picture.fill(qRgb(int(r / n), int(g / n), int(b / n)));
  for (int y = body; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) picture.setPixel(x, y - body, image.pixel(x, y) | 0xFF000000u);
  Picture p;
  p.image = picture;
  return p;
}

std::vector<std::uint8_t> MoorBack(const Edition& e) {
  ImgNode root;
  ImgNode& back = root.Property("back");
  const Picture sky = sample_art::SkyGradient(QSize(128, kSkyHeight), 1);
  Picture horizon = sky, zenith = sky;
  horizon.image = sky.image.copy(0, kSkyHeight - kHorizonHeight, 128, kHorizonHeight - kHorizonHidden);
  zenith.image = sky.image.copy(0, 0, 128, kSkyHeight - kHorizonHeight + kZenithOverlap);
  AddPicture(e, back, "0", horizon, {kRgb565});
  AddPicture(e, back, "7", zenith, {kRgb565});
  for (std::size_t i = 0; i < std::size(kBands); ++i) {
    const Band& b = kBands[i];
    const BandArt& art = BandArtOf(i);
    Picture ridge = art.picture;
    ridge.image = art.picture.image.copy(0, 0, art.picture.image.width(), art.body);
    AddPicture(e, back, std::to_string(b.no), Blocks(ridge), {kDxt3});
    AddPicture(e, back, std::to_string(b.foot), Blocks(BodyAndFoot(art.picture, art.body, b.footHeight)), {kDxt3});
  }
  AddPicture(e, back, "4", Blocks(sample_art::CloudStrip(QSize(512, 112), 5)), {kDxt5});
  AddPicture(e, back, "5", Blocks(sample_art::Cloud(1, 6)), {kDxt5});
  AddPicture(e, back, "6", Blocks(sample_art::Cloud(2, 7)), {kDxt5});
  ImgNode& ani = root.Property("ani").Property("0");
  ImgNode& frame = AddPicture(e, ani, "0", Blocks(sample_art::Cloud(0, 8)), {kDxt5});
  frame.Int("delay", 1000).Int("moveType", 1).Int("moveW", 60).Int("moveP", 12000).Int("moveH", 0).Int("moveR", 0);
  frame.Int("a0", 255).Int("a1", 200);
  AddPicture(e, ani, "1", Blocks(sample_art::Cloud(0, 8)), {kDxt5}).Int("delay", 1000).Int("a0", 200).Int("a1", 255);
  return e.Img(root);
}

std::vector<std::uint8_t> HollowBack(const Edition& e) {
  ImgNode root;
  AddPicture(e, root.Property("back"), "0", sample_art::GroundBackdrop(QSize(256, 256), 9), {kRgb565});
  return e.Img(root);
}

std::vector<std::uint8_t> TileSet(const Edition& e, std::uint64_t seed, Storage storage) {
  ImgNode root;
  root.Property("info").Int("mag", 1);
  for (const auto& [variant, pieces] : sample_art::GrassTileSet(seed)) {
    ImgNode& v = root.Property(variant);
    for (std::size_t i = 0; i < pieces.size(); ++i) AddPicture(e, v, std::to_string(i), pieces[i], storage);
  }
  return e.Img(root);
}

// Writes Frames as the animation node Parent/Name (children "0", "1", ...).
ImgNode& Animation(PictureWriter& w, ImgNode& parent, const std::string& parentPath, const std::string& name,
                   const sample_art::Frames& frames, Storage storage) {
  ImgNode& node = parent.Property(name);
  for (std::size_t i = 0; i < frames.size(); ++i)
    w.Add(node, parentPath + "/" + name, std::to_string(i), frames[i], storage);
  return node;
}

std::vector<std::uint8_t> MoorObjects(const Edition& e) {
  ImgNode root;
  PictureWriter w(e);
  const Storage plain{kArgb8888}, small{kArgb4444}, scrambled{kArgb8888, xqwrite::BlockForm::Scrambled};
  ImgNode& nature = root.Property("nature");
  ImgNode& tree = nature.Property("tree");
  for (int v = 0; v < 3; ++v)
    Animation(w, tree, "nature/tree", std::to_string(v), {sample_art::Tree(v, 20 + v)}, plain);
  const Picture tree0 = sample_art::Tree(0, 20);
  AddLinkedPicture(e, tree.Property("3"), "0", "_inlink", "nature/tree/0/0", tree0.origin);
  ImgNode& bush = nature.Property("bush");
  for (int v = 0; v < 2; ++v)
    Animation(w, bush, "nature/bush", std::to_string(v), {sample_art::Bush(v, 30 + v)}, small);
  ImgNode& cloud = nature.Property("cloud").Property("0");
  AddPicture(e, cloud, "0", Blocks(sample_art::Cloud(3, 33)), {kDxt5})
      .Int("moveType", 1)
      .Int("moveW", 80)
      .Int("moveP", 16000)
      .Int("moveH", 0)
      .Int("moveR", 0);

  ImgNode& town = root.Property("town");
  ImgNode& house = town.Property("house");
  for (int v = 0; v < 2; ++v)
    Animation(w, house, "town/house", std::to_string(v), {sample_art::House(v, 40 + v)}, scrambled);
  Animation(w, town.Property("lamp"), "town/lamp", "0", {sample_art::LampPost(42)}, small);
  Animation(w, town.Property("sign"), "town/sign", "0", {sample_art::Signpost(43)}, plain);

  ImgNode& anim = root.Property("anim");
  Animation(w, anim.Property("flag"), "anim/flag", "0", sample_art::Flag(50), plain);
  Animation(w, anim.Property("lantern"), "anim/lantern", "0", sample_art::Lantern(51), scrambled);
  sample_art::Frames water = sample_art::Water(QSize(270, 40), 52);
  for (Picture& p : water) p.delay = 180;
  ImgNode& waterNode = Animation(w, anim.Property("water"), "anim/water", "0", water, plain);
  // The surface fades a little on each frame (alpha from a0 to a1).
  for (const auto& frame : waterNode.Children())
    if (frame->kind == xqwrite::ImgKind::Canvas) frame->Int("a0", 235).Int("a1", 215);

  Animation(w, root.Property("sky").Property("flow"), "sky/flow", "0",
            {Blocks(sample_art::FlowCloud(QSize(1024, 160), 53))}, {kDxt5});

  ImgNode& climb = root.Property("climb");
  ImgNode& ladder = climb.Property("ladder");
  for (std::size_t i = 0; i < kLadderHeights.size(); ++i)
    Animation(w, ladder, "climb/ladder", std::to_string(i), {sample_art::Ladder(kLadderHeights[i])}, small);
  ImgNode& rope = climb.Property("rope");
  for (std::size_t i = 0; i < kRopeHeights.size(); ++i)
    Animation(w, rope, "climb/rope", std::to_string(i), {sample_art::Rope(kRopeHeights[i])}, small);
  return e.Img(root);
}

std::vector<std::uint8_t> HollowObjects(const Edition& e) {
  ImgNode root;
  const Picture tree1 = sample_art::Tree(1, 21);
  AddLinkedPicture(e, root.Property("deco").Property("tree").Property("0"), "0", "_outlink",
                   "Map/Obj/moor.img/nature/tree/1/0", tree1.origin);
  return e.Img(root);
}

std::vector<std::uint8_t> MapHelper(const Edition& e) {
  ImgNode root;
  PictureWriter w(e);
  ImgNode& pv = root.Property("portal").Property("game").Property("pv");
  sample_art::Frames frames = sample_art::PortalFrames(60);
  for (Picture& p : frames) p.delay = 100;
  Animation(w, pv, "portal/game/pv", "default", frames, {kArgb8888});
  AddMiniMapMarks(w, root);
  return e.Img(root);
}

}  // namespace

void BuildMap(const Edition& e, xqwrite::WriterDir& root) {
  xqwrite::WriterDir& maps = root.AddDir("Map");
  xqwrite::WriterDir& map1 = maps.AddDir("Map1");
  map1.AddFile(std::string(FieldMapId) + ".img", e.Img(FieldMap(e)));
  map1.AddFile(std::string(LinkedMapId) + ".img", e.Img(LinkedMap()));
  map1.AddFile(std::string(TownMapId) + ".img", e.Img(TownMap(e)));
  maps.AddDir("Map2").AddFile(std::string(HollowMapId) + ".img", e.Img(HollowMap(e)));

  xqwrite::WriterDir& back = root.AddDir("Back");
  back.AddFile("moor.img", MoorBack(e));
  back.AddFile("hollow.img", HollowBack(e));
  xqwrite::WriterDir& tile = root.AddDir("Tile");
  tile.AddFile("moorGrass.img", TileSet(e, 11, {kArgb8888}));
  tile.AddFile("hollowGrass.img", TileSet(e, 12, {kArgb8888, xqwrite::BlockForm::Scrambled}));
  xqwrite::WriterDir& obj = root.AddDir("Obj");
  obj.AddFile("moor.img", MoorObjects(e));
  obj.AddFile("hollow.img", HollowObjects(e));
  root.AddFile("MapHelper.img", MapHelper(e));
  AddWorldMaps(e, root);
}

std::vector<MapName> MapNames() {
  return {{"moorland", FieldMapId, "Meadow Field", "Brackenmoor"},
          {"moorland", LinkedMapId, "Meadow Field (borrowed)", "Brackenmoor"},
          {"moorland", TownMapId, "Brackenmoor Town", "Brackenmoor"},
          {"hollows", HollowMapId, "Lantern Hollow", "The Hollows"}};
}

}  // namespace sample_game::detail

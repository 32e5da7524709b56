// The procedural pictures of the sample game: content, anchors, seams and determinism.
#include "SampleArt.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>
#include <string>
#include <vector>

using namespace sample_art;

namespace {

struct AlphaCount {
  int opaque = 0;       // alpha 200 and more (clouds and glows are a little see-through)
  int transparent = 0;  // alpha 0
};

// Each pixel lands in at most one field, so a half-transparent pixel (alpha 1 to 199) counts in
// neither, and opaque plus transparent can be less than the pixel total. Each row is read through
// constScanLine as 32-bit QRgb words, which matches the Format_ARGB32 pictures that
// EveryPictureHasContent requires.
AlphaCount CountAlpha(const QImage& image) {
  AlphaCount count;
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(row[x]) >= 200) ++count.opaque;
      if (qAlpha(row[x]) == 0) ++count.transparent;
    }
  }
  return count;
}

// A point outside the canvas counts as not opaque instead of being read, so anchor checks near an
// edge just fail. The bar is alpha above 128: a pixel of alpha exactly 128 is not opaque.
bool Opaque(const QImage& image, QPoint at) { return image.rect().contains(at) && qAlpha(image.pixel(at)) > 128; }

// Number of 8-connected groups of pixels with alpha above `threshold`.
int Components(const QImage& image, int threshold = 40) {
  // One seen flag per pixel, indexed row-major as y * width + x. Each solid pixel not yet seen
  // starts a new group, and a breadth-first fill marks everything reachable from it. A pixel is
  // marked when it is pushed, so it never enters the queue twice. An image with no pixel above the
  // threshold gives 0.
  std::vector<char> seen(size_t(image.width()) * image.height(), 0);
  auto solid = [&](int x, int y) { return qAlpha(image.pixel(x, y)) > threshold; };
  int groups = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      if (seen[size_t(y) * image.width() + x] || !solid(x, y)) continue;
      ++groups;
      std::queue<QPoint> queue;
      queue.push(QPoint(x, y));
      seen[size_t(y) * image.width() + x] = 1;
      while (!queue.empty()) {
        const QPoint p = queue.front();
        queue.pop();
        // All eight neighbours count, so two shapes that touch only at a diagonal corner form one
        // group.
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = p.x() + dx, ny = p.y() + dy;
            if (nx < 0 || ny < 0 || nx >= image.width() || ny >= image.height()) continue;
            char& s = seen[size_t(ny) * image.width() + nx];
            if (s || !solid(nx, ny)) continue;
            s = 1;
            queue.push(QPoint(nx, ny));
          }
      }
    }
  return groups;
}

// Gives the mean, over the first `rows` rows, of the summed absolute R, G, B and A differences
// between column ax of a and column bx of b, so the result lies between 0 and 1020. For example,
// (10,20,30,255) against (12,20,27,250) adds 2+0+3+5 = 10 for that row. `rows` must be positive
// and within both heights.
double ColumnDiff(const QImage& a, int ax, const QImage& b, int bx, int rows) {
  double sum = 0;
  for (int y = 0; y < rows; ++y) {
    const QRgb p = a.pixel(ax, y), q = b.pixel(bx, y);
    sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) +
           std::abs(qAlpha(p) - qAlpha(q));
  }
  return sum / rows;
}

// Every generator, with whether the picture must also have fully transparent pixels.
struct Case {
  const char* name;
  std::function<std::vector<Picture>()> make;
  // True demands at least one pixel of alpha 0; false demands none, as for pictures that fill
  // their whole canvas, such as the sky or the mini map.
  bool expectTransparent;
};

// Wraps a single picture so that one-picture generators and frame-list generators share the same
// `make` signature.
std::vector<Picture> One(Picture p) { return {std::move(p)}; }

// Each lambda builds its pictures only when a test calls it, and almost every case uses seed 1.
std::vector<Case> Cases() {
  return {
      {"sky", [] { return One(SkyGradient(QSize(256, 512), 1)); }, false},
      {"hills", [] { return One(Hills(QSize(1024, 200), false, 1)); }, true},
      {"far hills", [] { return One(Hills(QSize(512, 160), true, 1)); }, true},
      {"tree line", [] { return One(DistantTrees(QSize(512, 90), 1)); }, true},
      {"cloud", [] { return One(Cloud(1, 1)); }, true},
      {"cloud strip", [] { return One(CloudStrip(QSize(512, 100), 1)); }, true},
      {"ground backdrop", [] { return One(GroundBackdrop(QSize(256, 256), 1)); }, false},
      {"tree", [] { return One(Tree(0, 1)); }, true},
      {"bush", [] { return One(Bush(1, 1)); }, true},
      {"sign", [] { return One(Signpost(1)); }, true},
      {"house", [] { return One(House(0, 1)); }, true},
      {"lamp", [] { return One(LampPost(1)); }, true},
      {"flag", [] { return Flag(1); }, true},
      {"lantern", [] { return Lantern(1); }, true},
      {"water", [] { return Water(QSize(180, 40), 1); }, true},
      {"flow cloud", [] { return One(FlowCloud(QSize(400, 90), 1)); }, true},
      {"ladder", [] { return One(Ladder(150)); }, true},
      {"rope", [] { return One(Rope(120)); }, true},
      {"portal", [] { return PortalFrames(1); }, true},
      {"mini map", [] { return One(MiniMap(QSize(160, 90), {QLine(0, 70, 160, 70)}, 1)); }, false},
      {"digits", [] { return DamageDigits(DigitColour::Critical, 0); }, true},
      {"potion", [] { return One(PotionIcon(9)); }, true},
      {"coin bag", [] { return CoinBagIcon(3); }, true},
      {"npc", [] { return NpcActions(VillagerLook()).at("stand"); }, true},
      {"snail", [] { return MobActions(MobKind::Snail, QColor(200, 80, 60)).at("move"); }, true},
      {"blob", [] { return MobActions(MobKind::Blob, QColor(80, 160, 220), 1.5).at("hit1"); }, true},
  };
}

}  // namespace

// Checks every frame of every case: not null, ARGB32, at most 1024 by 600, at least one pixel of
// alpha 200 or more, and transparency as `expectTransparent` asks.
TEST(SampleArt, EveryPictureHasContent) {
  for (const Case& c : Cases()) {
    const std::vector<Picture> pictures = c.make();
    ASSERT_FALSE(pictures.empty()) << c.name;
    for (const Picture& picture : pictures) {
      // The trace sits inside the frame loop, so a failing frame reports its case name.
      SCOPED_TRACE(c.name);
      ASSERT_FALSE(picture.image.isNull());
      EXPECT_EQ(picture.image.format(), QImage::Format_ARGB32);
      EXPECT_LE(picture.image.width(), 1024);
      EXPECT_LE(picture.image.height(), 600);
      const AlphaCount count = CountAlpha(picture.image);
      EXPECT_GT(count.opaque, 0);
      if (c.expectTransparent)
        EXPECT_GT(count.transparent, 0);
      else
        EXPECT_EQ(count.transparent, 0);
    }
  }
}

// Coin bag is called with 0 and the others with 3, and every one must still give at least four
// frames.
TEST(SampleArt, AnimationsHaveDistinctFramesAndDelays) {
  const std::vector<std::pair<const char*, Frames>> animations = {{"flag", Flag(3)},
                                                                  {"lantern", Lantern(3)},
                                                                  {"water", Water(QSize(180, 40), 3)},
                                                                  {"portal", PortalFrames(3)},
                                                                  {"coin bag", CoinBagIcon(0)}};
  for (const auto& [name, frames] : animations) {
    SCOPED_TRACE(name);
    // A failed ASSERT returns from the whole test body, so the animations after it go unchecked,
    // but frames[1] is never read from a list that is too short.
    ASSERT_GE(frames.size(), 4u);
    for (const Picture& f : frames) EXPECT_GT(f.delay, 0);
    // Only the first two frames are compared; later frames may repeat each other.
    EXPECT_NE(frames[0].image, frames[1].image);
  }
}

// The same seed must give identical pixels, and a neighbouring seed must change at least the first
// piece.
TEST(SampleArt, SameSeedSamePixelsOtherSeedOtherPixels) {
  EXPECT_EQ(Tree(1, 42).image, Tree(1, 42).image);
  EXPECT_NE(Tree(1, 42).image, Tree(1, 43).image);
  EXPECT_EQ(PreviewScene(QSize(400, 300), 5), PreviewScene(QSize(400, 300), 5));
  const auto a = GrassTileSet(9), b = GrassTileSet(9), c = GrassTileSet(10);
  for (const std::string& u : TileVariants()) {
    ASSERT_EQ(a.at(u).size(), b.at(u).size()) << u;
    for (size_t i = 0; i < a.at(u).size(); ++i) EXPECT_EQ(a.at(u)[i].image, b.at(u)[i].image) << u << i;
  }
  // Only the first "bsc" piece is compared across seeds 9 and 10.
  EXPECT_NE(a.at("bsc")[0].image, c.at("bsc")[0].image);
  // Both the image and the origin must match, since a shifted origin would move the figure even
  // with equal pixels.
  const Picture x = ComposeAvatar(DefaultLook(), "walk1", 2), y = ComposeAvatar(DefaultLook(), "walk1", 2);
  EXPECT_EQ(x.image, y.image);
  EXPECT_EQ(x.origin, y.origin);
}

// Every variant name has at least one piece, and each piece carries a z order.
TEST(SampleArt, TileSetHasEveryVariantWithZAndGridSizes) {
  const auto set = GrassTileSet(1);
  for (const std::string& u : TileVariants()) {
    ASSERT_TRUE(set.count(u)) << u;
    ASSERT_FALSE(set.at(u).empty()) << u;
    for (const Picture& t : set.at(u)) EXPECT_TRUE(t.zOrder.has_value()) << u;
  }
  // The fill piece sets the grid at 90 by 60; the top and slope pieces share its 90 width.
  EXPECT_EQ(set.at("bsc")[0].image.size(), QSize(90, 60));
  EXPECT_EQ(set.at("enH0")[0].image.width(), 90);
  EXPECT_EQ(set.at("slLU")[0].image.width(), 90);
  // The grass surface (foothold line) is at the origin row: grass above and dirt below.
  const Picture& top = set.at("enH0")[0];
  // Two rows below the origin at the middle column is solid, while the canvas's top row at that
  // column is clear.
  EXPECT_TRUE(Opaque(top.image, top.origin + QPoint(45, 2)));
  EXPECT_FALSE(Opaque(top.image, QPoint(45, 0)));
  // Slopes: left-up is solid just below its left end and empty above its right end.
  const Picture& slope = set.at("slLU")[0];
  // On the left-up slope, the point 3 in and 4 down from the origin is solid. At column 86 the
  // surface lies somewhere between 21 and 64 rows below the origin row.
  EXPECT_TRUE(Opaque(slope.image, slope.origin + QPoint(3, 4)));
  EXPECT_FALSE(Opaque(slope.image, slope.origin + QPoint(86, 20)));
  EXPECT_TRUE(Opaque(slope.image, slope.origin + QPoint(86, 64)));
}

// Pieces placed on the grid join without a visible seam: the colour step across a joint is no larger
// than the usual step between neighbouring columns inside a piece.
TEST(SampleArt, TilesJoinWithoutSeams) {
  const auto set = GrassTileSet(4);
  for (const char* u : {"bsc", "enH0"}) {
    const Frames& pieces = set.at(u);
    // The row count comes from the first piece, so all pieces of a variant are taken to be equally
    // tall.
    const int rows = pieces[0].image.height();
    double inner = 0;
    // Columns 10 to 79 are each compared with the next, which gives 70 pairs, hence the division
    // by 70.
    for (int x = 10; x < 80; ++x) inner += ColumnDiff(pieces[0].image, x, pieces[0].image, x + 1, rows);
    inner /= 70;
    for (const Picture& left : pieces)
      for (const Picture& right : pieces)
        EXPECT_LE(ColumnDiff(left.image, 89, right.image, 0, rows), inner * 2.5 + 4) << u;
  }
  // Vertically, fill pieces repeat every 60 rows.
  const QImage bsc = set.at("bsc")[0].image.transformed(QTransform().rotate(90));
  // Rotating by 90 degrees turns the 90 by 60 piece into 60 wide by 90 tall, so the original rows
  // become columns. Columns 59 and 0 then hold the original top and bottom rows, and the wrap
  // compares them as a vertical joint.
  double inner = 0;
  for (int x = 10; x < 50; ++x) inner += ColumnDiff(bsc, x, bsc, x + 1, bsc.height());
  inner /= 40;
  EXPECT_LE(ColumnDiff(bsc, 59, bsc, 0, bsc.height()), inner * 2.5 + 4);
}

// Backgrounds that repeat side by side: the columns around the join (the last two and the first two)
// step no more than neighbouring columns inside the picture do, so copies show no seam.
TEST(SampleArt, RepeatingBackgroundsJoinWithoutSeams) {
  const struct {
    const char* name;
    Picture picture;
  } cases[] = {
      {"near hills", Hills(QSize(1024, 200), false, 3)}, {"near hills, other seed", Hills(QSize(512, 180), false, 8)},
      {"far hills", Hills(QSize(1024, 220), true, 2)},   {"far hills, other seed", Hills(QSize(640, 160), true, 9)},
      {"tree line", DistantTrees(QSize(512, 160), 4)},   {"ground backdrop", GroundBackdrop(QSize(256, 256), 9)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage& image = c.picture.image;
    const int w = image.width(), rows = image.height();
    double inner = 0;
    // Columns 2 to w-4 are each paired with the next, giving w-5 pairs; for w 1024 that is 1019.
    for (int x = 2; x < w - 3; ++x) inner += ColumnDiff(image, x, image, x + 1, rows);
    inner /= w - 5;
    const double limit = inner * 2.5 + 4;
    // Three joints are checked: the last two columns, the wrap from the last column to the first,
    // and the first two columns.
    EXPECT_LE(ColumnDiff(image, w - 2, image, w - 1, rows), limit);
    EXPECT_LE(ColumnDiff(image, w - 1, image, 0, rows), limit);
    EXPECT_LE(ColumnDiff(image, 0, image, 1, rows), limit);
  }
}

// Pictures that fade out at their edges (clouds, tree crowns, a lamp's glow) lie wholly inside their
// canvas: no pixel on such an edge is more than faintly visible. Strips that repeat sideways fade at
// the top and the bottom only.
TEST(SampleArt, FadingPicturesStayInsideTheirCanvas) {
  // Sideways-repeating strips are allowed ink on their left and right edges; every other picture
  // must fade on all four edges.
  enum Edges { kAll, kTopAndBottom };
  struct Case {
    std::string name;
    Picture picture;
    Edges edges;
  };
  std::vector<Case> cases;
  // Four variants times seven seeds give 28 clouds; four seeds times four sizes times two kinds
  // give 32 strips; three variants times five seeds give 15 trees. With the lamp, that makes 76
  // cases.
  for (int variant = 0; variant < 4; ++variant)
    for (std::uint64_t seed : {1, 6, 7, 8, 33, 101, 202})
      cases.push_back({"cloud " + std::to_string(variant) + "/" + std::to_string(seed), Cloud(variant, seed), kAll});
  for (std::uint64_t seed : {1, 5, 11, 53})
    for (const QSize size : {QSize(512, 112), QSize(512, 100), QSize(1024, 160), QSize(400, 90)}) {
      const std::string at =
          std::to_string(size.width()) + "x" + std::to_string(size.height()) + "/" + std::to_string(seed);
      cases.push_back({"cloud strip " + at, CloudStrip(size, seed), kTopAndBottom});
      cases.push_back({"flow cloud " + at, FlowCloud(size, seed), kTopAndBottom});
    }
  for (int variant = 0; variant < 3; ++variant)
    for (std::uint64_t seed : {1, 20, 21, 22, 77})
      cases.push_back({"tree " + std::to_string(variant) + "/" + std::to_string(seed), Tree(variant, seed), kAll});
  cases.push_back({"lamp", LampPost(42), kAll});

  // The highest alpha allowed anywhere on a checked border row or column, out of 255.
  constexpr int kFaint = 8;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage& image = c.picture.image;
    int top = 0, bottom = 0, left = 0, right = 0;
    // Each edge keeps the largest alpha found along it, so one visible pixel is enough to fail.
    for (int x = 0; x < image.width(); ++x) {
      top = std::max(top, qAlpha(image.pixel(x, 0)));
      bottom = std::max(bottom, qAlpha(image.pixel(x, image.height() - 1)));
    }
    for (int y = 0; y < image.height(); ++y) {
      left = std::max(left, qAlpha(image.pixel(0, y)));
      right = std::max(right, qAlpha(image.pixel(image.width() - 1, y)));
    }
    EXPECT_LE(top, kFaint);
    EXPECT_LE(bottom, kFaint);
    if (c.edges == kAll) {
      EXPECT_LE(left, kFaint);
      EXPECT_LE(right, kFaint);
    }
    // Without this, an empty canvas would pass every edge check.
    EXPECT_GT(CountAlpha(image).opaque, 0);
  }
}

TEST(SampleArt, BlockTilesCoverTheBlockWithKnownPieces) {
  const auto set = GrassTileSet(2);
  // Every tile must name a variant present in the set and a piece index below that variant's piece
  // count. The counts expected below follow from these arguments.
  const std::vector<TileRef> tiles = BlockTiles(100, 3, 400, 2, true, 7);
  int fill = 0, top = 0;
  for (const TileRef& t : tiles) {
    ASSERT_TRUE(set.count(t.u)) << t.u;
    ASSERT_LT(t.no, int(set.at(t.u).size())) << t.u;
    if (t.u == "bsc") ++fill;
    if (t.u == "enH0") {
      ++top;
      // Every top piece sits on row 400.
      EXPECT_EQ(t.y, 400);
    }
  }
  EXPECT_EQ(fill, 6);
  EXPECT_EQ(top, 3);
}

// The part vectors follow the assembly rules of the avatar: the offsets computed the way the engine
// does (vectors negated, brow/neck/hand/navel rules in order) match PlaceAvatar, and the anchors meet.
TEST(SampleArt, AvatarAnchorsMeetForEveryActionFrame) {
  const Look look = DefaultLook();
  const ItemActions body = BodyItem(look), head = HeadItem(look), face = FaceItem(look), hair = HairItem(look),
                    coat = CoatItem(look), pants = PantsItem(look), shoes = ShoesItem(look), cap = CapItem(look),
                    weapon = WeaponItem(look);
  for (const auto& [action, count] : AvatarActions()) {
    ASSERT_TRUE(body.count(action)) << action;
    ASSERT_EQ(int(body.at(action).size()), count) << action;
    // Face and weapon are left out here: the face is taken from "blink", and the weapon may lack
    // an action.
    for (const ItemActions* item : {&head, &hair, &coat, &pants, &shoes, &cap})
      ASSERT_EQ(int(item->at(action).size()), count) << action;
    for (int f = 0; f < count; ++f) {
      SCOPED_TRACE(action + "/" + std::to_string(f));
      std::vector<std::pair<std::string, const Picture*>> parts;
      // An item without the action adds nothing; this is how the missing ladder weapon is skipped.
      // Every part of the frame is listed by name.
      auto add = [&](const ItemActions& item, const std::string& act, int frame) {
        if (!item.count(act)) return;
        for (const auto& [name, picture] : item.at(act)[frame].parts) parts.emplace_back(name, &picture);
      };
      add(body, action, f);
      add(head, action, f);
      add(hair, action, f);
      add(coat, action, f);
      add(pants, action, f);
      add(shoes, action, f);
      add(cap, action, f);
      add(weapon, action, f);
      add(face, "blink", 0);
      const Picture* bodyPic = &body.at(action)[f].parts.at("body");
      const Picture* armPic = &body.at(action)[f].parts.at("arm");
      const Picture* headPic = &head.at(action)[f].parts.at("head");
      ASSERT_EQ(bodyPic->z, "body");
      // Stored vectors as the engine keeps them (negated, unmirrored).
      auto S = [](QPoint v) { return -v; };
      const QPoint bodyNeck = S(bodyPic->map.at("neck")), bodyNavel = S(bodyPic->map.at("navel"));
      const QPoint armHand = S(armPic->map.at("hand")), armNavel = S(armPic->map.at("navel"));
      const QPoint headNeck = S(headPic->map.at("neck")), headBrow = S(headPic->map.at("brow"));
      const std::vector<PlacedPart> placed = PlaceAvatar(parts);
      // Each listed part must come back placed exactly once.
      ASSERT_EQ(placed.size(), parts.size());
      std::map<std::string, QPoint> topLeft;
      for (const PlacedPart& p : placed) topLeft[p.name] = p.topLeft;
      for (const auto& [name, picture] : parts) {
        // Starts from the negated origin, then applies the brow, hand and navel rules in that
        // order, so a picture with several keys ends with the last rule that matches. For example,
        // origin (10,20), navel (3,4) and a body navel map of (-5,-6) give (-10,-20) + (-3,-4) -
        // (5,6) = (-18,-30).
        QPoint offset = S(picture->origin);
        if (picture->map.count("brow"))
          offset = S(picture->origin) + headNeck + S(picture->map.at("brow")) - bodyNeck - headBrow;
        if (picture->map.count("hand"))
          offset = S(picture->origin) + S(picture->map.at("hand")) + armNavel - armHand - bodyNavel;
        if (picture->map.count("navel")) offset = S(picture->origin) + S(picture->map.at("navel")) - bodyNavel;
        EXPECT_EQ(topLeft.at(name), offset) << name;
      }
      // The anchors land on drawn pixels: the neck on the body's neck and on the head, the hand in the arm.
      const QPoint neckAt = bodyPic->origin + bodyPic->map.at("neck");
      // The neck point must fall on a drawn body pixel and the hand on a drawn arm pixel. On the
      // head, the point checked is 2 rows above its neck anchor.
      EXPECT_TRUE(Opaque(bodyPic->image, neckAt));
      EXPECT_TRUE(Opaque(armPic->image, armPic->origin + armPic->map.at("hand")));
      EXPECT_TRUE(Opaque(headPic->image, headPic->origin + headPic->map.at("neck") + QPoint(0, -2)));
      // A weapon frame, if present, must have its grip point on a drawn pixel.
      if (weapon.count(action)) {
        const Picture& w = weapon.at(action)[f].parts.at("weapon");
        EXPECT_TRUE(Opaque(w.image, w.origin + w.map.at("hand")));
      }
    }
  }
}

// The composed avatar is one figure: the parts touch each other (one connected shape) for every frame,
// and it is sized like a character of such games.
TEST(SampleArt, ComposedAvatarIsOneFigure) {
  for (const auto& [action, count] : AvatarActions())
    for (int f = 0; f < count; ++f) {
      SCOPED_TRACE(action + "/" + std::to_string(f));
      const Picture avatar = ComposeAvatar(DefaultLook(), action, f, "blink", 0);
      // Requires exactly one 8-connected group at alpha above 40, so a part drifting off by even
      // one clear pixel fails the test.
      EXPECT_EQ(Components(avatar.image), 1);
      if (action == "stand1") {
        // The two trailing false arguments give the figure used for the size check.
        const Picture bare = ComposeAvatar(DefaultLook(), action, f, "blink", 0, false, false);
        EXPECT_GE(bare.image.width(), 36);
        EXPECT_LE(bare.image.width(), 52);
        EXPECT_GE(bare.image.height(), 62);
        EXPECT_LE(bare.image.height(), 78);
        // The foot point is at the bottom middle of the figure.
        EXPECT_NEAR(bare.origin.y(), bare.image.height(), 4);
        // The origin must lie within 4 rows of the bottom edge and within 10 columns of the
        // middle.
        EXPECT_NEAR(bare.origin.x(), bare.image.width() / 2, 10);
      }
    }
}

TEST(SampleArt, FacesAndHairHangOnTheBrow) {
  const ItemActions face = FaceItem(DefaultLook());
  // Every listed expression has a face part with z "face" and a brow anchor.
  for (const std::string& expression : FaceExpressions()) {
    ASSERT_TRUE(face.count(expression)) << expression;
    for (const AvatarFrame& f : face.at(expression)) {
      const Picture& picture = f.parts.at("face");
      EXPECT_EQ(picture.z, "face");
      EXPECT_TRUE(picture.map.count("brow"));
    }
  }
  ASSERT_EQ(face.at("blink").size(), 3u);
  // Blink's first and third frames must differ, so the blink shows.
  EXPECT_NE(face.at("blink")[0].parts.at("face").image, face.at("blink")[2].parts.at("face").image);
  const ItemActions hair = HairItem(DefaultLook());
  // Each hair part's z layer equals its part name.
  for (const char* name : {"hair", "hairOverHead", "backHair"}) EXPECT_EQ(hair.at("stand1")[0].parts.at(name).z, name);
  // On ladders the character is seen from behind: no fringe, and no sword.
  EXPECT_FALSE(hair.at("ladder")[0].parts.count("hairOverHead"));
  EXPECT_FALSE(WeaponItem(DefaultLook()).count("ladder"));
  // Every part z of the body, coat and cap items must be a layer name listed by ZMapLayers; each
  // check is a linear search.
  const std::vector<std::string> zmap = ZMapLayers();
  for (const auto& item : {BodyItem(DefaultLook()), CoatItem(DefaultLook()), CapItem(DefaultLook())})
    for (const auto& [action, frames] : item)
      for (const AvatarFrame& f : frames)
        for (const auto& [name, picture] : f.parts)
          EXPECT_NE(std::find(zmap.begin(), zmap.end(), picture.z), zmap.end()) << name;
}

TEST(SampleArt, MobFramesCarryBoxesAndHead) {
  for (MobKind kind : {MobKind::Snail, MobKind::Blob}) {
    const auto actions = MobActions(kind, QColor(120, 180, 90));
    for (const char* action : {"stand", "move", "hit1", "die1"}) {
      ASSERT_TRUE(actions.count(action)) << action;
      for (const Picture& f : actions.at(action)) {
        // The lt and rb box must have positive width and height. The head may sit at most one row
        // below the box's top.
        const QPoint lt = f.vectors.at("lt"), rb = f.vectors.at("rb"), head = f.vectors.at("head");
        EXPECT_LT(lt.x(), rb.x());
        EXPECT_LT(lt.y(), rb.y());
        EXPECT_LT(head.y(), lt.y() + 2);
        EXPECT_GT(f.delay, 0);
      }
    }
    // Move has exactly four frames for both kinds.
    EXPECT_EQ(actions.at("move").size(), 4u);
    // The box covers the drawn mob: the origin's column is solid just above the ground.
    const Picture& stand = actions.at("stand")[0];
    // The point 8 rows above the origin must be drawn, so the origin sits under the mob's body.
    EXPECT_TRUE(Opaque(stand.image, stand.origin + QPoint(0, -8)));
  }
  // A scale of 2.0 must give a wider stand frame than the default scale.
  const auto big = MobActions(MobKind::Snail, QColor(120, 180, 90), 2.0);
  EXPECT_GT(big.at("stand")[0].image.width(),
            MobActions(MobKind::Snail, QColor(120, 180, 90)).at("stand")[0].image.width());
}

TEST(SampleArt, DamageDigitSets) {
  for (DigitColour colour : {DigitColour::Red, DigitColour::Blue, DigitColour::Violet, DigitColour::Critical}) {
    const Frames large = DamageDigits(colour, 0), small = DamageDigits(colour, 1);
    ASSERT_EQ(large.size(), 10u);
    ASSERT_EQ(small.size(), 10u);
    // Each large digit is taller than its small one, each small digit is at most 36 wide, and all
    // 45 pairs of small digits differ.
    for (int d = 0; d < 10; ++d) {
      EXPECT_GT(large[d].image.height(), small[d].image.height());
      EXPECT_LE(small[d].image.width(), 36) << "digits are drawn 29 units apart";
      for (int e = 0; e < d; ++e) EXPECT_NE(small[d].image, small[e].image) << d << " " << e;
    }
  }
  // The same digit in two colours must differ in pixels.
  EXPECT_NE(DamageDigits(DigitColour::Red, 1)[5].image, DamageDigits(DigitColour::Blue, 1)[5].image);
}

TEST(SampleArt, PreviewSceneReadsAsAScene) {
  const QImage scene = PreviewScene(QSize(800, 600), 1);
  ASSERT_EQ(scene.size(), QSize(800, 600));
  // Writes the preview to a fixed path on each run; the test fails if the file cannot be written.
  EXPECT_TRUE(scene.save("/tmp/sample-art-preview.png"));
  // Sky at the top is blue, the ground near the bottom is earth-coloured.
  const QRgb sky = scene.pixel(400, 5), earth = scene.pixel(200, 590);
  EXPECT_GT(qBlue(sky), qRed(sky));
  EXPECT_GT(qRed(earth), qBlue(earth));
}

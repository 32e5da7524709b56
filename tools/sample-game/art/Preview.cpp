// A still scene made of the sample pictures, placed the way the map loader places them.
#include "Paint.h"

#include <algorithm>

namespace sample_art {
using namespace detail;

namespace {
// Draws a picture with its origin at `at`.
void Put(QPainter& p, const Picture& picture, QPoint at) { p.drawImage(at - picture.origin, picture.image); }

// Repeats a picture along x across the whole canvas, its origin row at y.
void Band(QPainter& p, const Picture& picture, int y, int width) {
  for (int x = 0; x < width; x += picture.image.width()) p.drawImage(QPoint(x, y), picture.image);
}
}  // namespace

QImage PreviewScene(QSize size, std::uint64_t seed) {
  const int w = size.width(), h = size.height();
  QImage canvas(w, h, QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::black);
  QPainter p(&canvas);
  Prepare(p);

  // Backgrounds, back to front.
  p.drawImage(QRect(0, 0, w, h), SkyGradient(QSize(256, h), seed).image);
  Band(p, CloudStrip(QSize(512, 110), seed + 1), 30, w);
  Band(p, Hills(QSize(1024, 220), true, seed + 2), h / 2 - 130, w);
  Band(p, Hills(QSize(1024, 200), false, seed + 3), h / 2 - 40, w);
  const Picture trees = DistantTrees(QSize(512, 100), seed + 4);
  Band(p, trees, h / 2 + 60, w);
  const int below = h / 2 + 60 + trees.image.height();
  p.fillRect(QRect(0, below, w, h - below), trees.image.pixelColor(0, trees.image.height() - 1));

  const int ground = h - 130;     // main floor
  const int lower = ground + 60;  // floor after the slope
  const int platform = ground - 140;
  const int slopeX = 540;

  // Objects (drawn under the tiles of their layer).
  Put(p, Tree(0, seed), QPoint(110, ground));
  Put(p, Tree(2, seed), QPoint(470, ground));
  Put(p, Bush(0, seed), QPoint(200, ground));
  Put(p, Bush(1, seed), QPoint(395, ground));
  Put(p, Signpost(seed), QPoint(30, ground));
  Put(p, LampPost(seed), QPoint(280, ground));
  Put(p, Flag(seed)[1], QPoint(330, platform));

  // Tiles sorted by their z.
  const auto tileSet = GrassTileSet(seed);
  std::vector<TileRef> tiles;
  for (int x = -90; x < slopeX; x += 90) {
    for (int r = 0; r < 3; ++r) tiles.push_back({"bsc", (x / 90 + r) % 5 == 2 ? 1 : 0, x, ground + 60 * r});
    tiles.push_back({"enH0", ((x / 90) % 3 + 3) % 3, x, ground});
  }
  tiles.push_back({"slLU", 0, slopeX, ground});
  for (int r = 1; r < 3; ++r) tiles.push_back({"bsc", 0, slopeX, ground + 60 * r});
  for (int x = slopeX + 90; x < w + 90; x += 90) {
    for (int r = 0; r < 2; ++r) tiles.push_back({"bsc", r == 1 && x % 180 == 0 ? 2 : 0, x, lower + 60 * r});
    tiles.push_back({"enH0", (x / 90) % 3, x, lower});
  }
  for (const TileRef& t : BlockTiles(300, 2, platform, 1, true, seed)) tiles.push_back(t);
  std::stable_sort(tiles.begin(), tiles.end(), [&](const TileRef& a, const TileRef& b) {
    return tileSet.at(a.u)[a.no].zOrder.value_or(0) < tileSet.at(b.u)[b.no].zOrder.value_or(0);
  });
  for (const TileRef& t : tiles) Put(p, tileSet.at(t.u)[t.no], QPoint(t.x, t.y));

  // Ladder from the platform to the floor; a rope hanging from the platform's other end.
  Put(p, Ladder(ground - platform + 8), QPoint(465, platform - 6));
  Put(p, Rope(90), QPoint(315, platform + 20));

  // Portal, life, the avatar, drops and a damage number.
  Put(p, PortalFrames(seed)[0], QPoint(w - 40, lower));
  const auto npc = NpcActions(VillagerLook());
  Put(p, npc.at("stand")[0], QPoint(420, platform));
  const auto snail = MobActions(MobKind::Snail, QColor(90, 150, 230));
  Put(p, snail.at("move")[1], QPoint(620, lower));
  const auto blob = MobActions(MobKind::Blob, QColor(110, 200, 120));
  const Picture& blobStand = blob.at("stand")[0];
  Put(p, blobStand, QPoint(w - 120, lower));
  Put(p, ComposeAvatar(DefaultLook(), "stand1", 0), QPoint(230, ground));
  Put(p, PotionIcon(0), QPoint(170, ground));
  Put(p, CoinBagIcon(2)[0], QPoint(335, ground));
  const Frames digits = DamageDigits(DigitColour::Red, 1);
  const Frames first = DamageDigits(DigitColour::Red, 0);
  const QPoint head = QPoint(620, lower) + snail.at("move")[1].vectors.at("head");
  const int value[3] = {1, 2, 7};
  for (int i = 0; i < 3; ++i) {
    const Picture& digit = i == 0 ? first[value[i]] : digits[value[i]];
    p.drawImage(QPoint(head.x() - 42 + 29 * i, head.y() - 44 + (i == 0 ? -4 : 0)), digit.image);
  }
  const Frames crit = DamageDigits(DigitColour::Critical, 1);
  p.drawImage(QPoint(w - 150, lower + blobStand.vectors.at("head").y() - 78), crit[3].image);
  p.drawImage(QPoint(w - 121, lower + blobStand.vectors.at("head").y() - 78), crit[8].image);

  // Mini map in the corner.
  const Picture mini =
      MiniMap(QSize(150, 90),
              {QLine(0, 66, 80, 66), QLine(80, 66, 92, 72), QLine(92, 72, 150, 72), QLine(45, 45, 70, 45)}, seed);
  p.drawImage(QPoint(10, 10), mini.image);
  p.end();
  return canvas.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace sample_art

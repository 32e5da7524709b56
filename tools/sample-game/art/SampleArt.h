#pragma once
// Procedural pictures of the sample game folder.
//
// Every function draws with QPainter only (no fonts, no files) and is deterministic: the same arguments
// give the same pixels. Pictures are small (sized like the pictures of a 2D side-scroller of the kind the
// program opens) and the whole set draws in a small fraction of a second.
//
// Coordinates follow the archive format: a picture's `origin` is the pixel placed at the sprite's
// position; anchor vectors ("map/neck", ...) and the other vectors ("lt", "rb", "head") are relative to
// the origin, x to the right and y downwards. Characters, NPCs and mobs face left, as the format expects
// (the engine mirrors them to face right).
#include <QColor>
#include <QImage>
#include <QLine>
#include <QPoint>
#include <QSize>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sample_art {

// One canvas node with the children the loaders read.
struct Picture {
  QImage image;                           // Format_ARGB32, straight (not premultiplied) alpha
  QPoint origin;                          // "origin"
  std::map<std::string, QPoint> map;      // "map/<name>" anchor vectors (neck, navel, hand, brow)
  std::map<std::string, QPoint> vectors;  // other vector children: "lt", "rb", "head"
  std::string z;                          // "z" as a layer name (avatar parts); empty when none
  std::optional<int> zOrder;              // "z" as a number (tiles)
  int delay = 0;                          // "delay" in milliseconds; 0 = the node has none
};

using Frames = std::vector<Picture>;

// ---------------------------------------------------------------------------------------------------
// Backgrounds (Map.xq/Back/<set>.img/back/<n>)

Picture SkyGradient(QSize size, std::uint64_t seed);      // opaque sky: deep blue top to pale horizon, sun glow
Picture Hills(QSize size, bool far, std::uint64_t seed);  // rolling hills, transparent above; tiles horizontally
Picture DistantTrees(QSize size, std::uint64_t seed);     // a tree line on a green bank; tiles horizontally
Picture Cloud(int variant, std::uint64_t seed);           // one soft cloud, about 130-200 x 70-100
Picture CloudStrip(QSize size, std::uint64_t seed);       // several clouds, transparent; tiles horizontally
Picture GroundBackdrop(QSize size, std::uint64_t seed);   // dark earth with stones; tiles in both directions

// ---------------------------------------------------------------------------------------------------
// Tiles (Map.xq/Tile/<set>.img/<u>/<no>), all with a numeric z.
//
// The ground lies on a grid of 90 x 60 cells. A block of ground whose left edge is xl, right edge xr
// (xr - xl a multiple of 90) and grass surface (foothold line) y:
//   enH0 (top edge, 90 x 34, origin (0,12))   at (x, y) for x = xl, xl+90, ... < xr
//   bsc  (fill, 90 x 60, origin (0,0))         at (x, y + 60k) for every cell of the block
//   enH1 (bottom edge, 90 x 24, origin (0,0))  at (x, bottom) for a floating block (bottom = y + 60 rows)
//   enV0 (left edge, 24 x 60, origin (12,0))   at (xl, y + 60k);  enV1 (right edge) at (xr, y + 60k)
//   edU/0, edU/1 (top left and right corners, origin on the corner)    at (xl, y) and (xr, y)
//   edD/0, edD/1 (bottom left and right corners, origin on the corner) at (xl, bottom) and (xr, bottom)
// Slopes span one cell, 90 wide and 60 high, placed at (x, y) with y the higher surface end:
//   slLU: surface from (x, y) down to (x+90, y+60), dirt below;  slRU: from (x, y+60) up to (x+90, y)
//   slLD: bottom edge from (x, y) down to (x+90, y+60), dirt above;  slRD: from (x, y+60) up to (x+90, y)
// The dirt texture repeats every 90 x 60 from each tile's origin, so tiles join without seams.
struct TileRef {
  std::string u;
  int no = 0;
  int x = 0;
  int y = 0;
};

std::map<std::string, Frames> GrassTileSet(std::uint64_t seed);  // variant name -> pieces "0", "1", ...
std::vector<std::string> TileVariants();                         // the variant names above

// The tiles of a rectangular ground block (see above); `rows` cells of fill; `floating` adds the bottom
// edge and bottom corners. `seed` picks the piece numbers.
std::vector<TileRef> BlockTiles(int xl, int columns, int surfaceY, int rows, bool floating, std::uint64_t seed);

// ---------------------------------------------------------------------------------------------------
// Objects (Map.xq/Obj/<set>.img/<l0>/<l1>/<l2>/<frame>); origins stand on the ground point.

Picture Tree(int variant, std::uint64_t seed);   // broad-leaf tree about 130-170 x 160-200
Picture Bush(int variant, std::uint64_t seed);   // about 70 x 40
Picture Signpost(std::uint64_t seed);            // wooden arrow sign, about 60 x 60
Picture House(int variant, std::uint64_t seed);  // town house with roof, door, windows, about 190 x 170
Picture LampPost(std::uint64_t seed);            // iron lamp post with a lit, glowing lamp, about 50 x 120
Frames Flag(std::uint64_t seed);                 // a waving flag on a pole: 6 frames, delay 120
Frames Lantern(std::uint64_t seed);              // a hanging lantern swinging: 4 frames, delay 150; origin on the hook
Frames Water(QSize size, std::uint64_t seed);    // a water surface: 4 frames, delay 150; tiles horizontally
Picture FlowCloud(QSize size, std::uint64_t seed);  // a cloud band for a flowing object; tiles horizontally
Picture Ladder(int height);                         // rails and rungs, 28 wide; origin at the top centre
Picture Rope(int height);                           // a knotted rope, 12 wide; origin at the top centre

// Map.xq/MapHelper.img/portal/game/pv/default/0..3: a glowing swirl, 4 frames, origin on the ground point.
Frames PortalFrames(std::uint64_t seed);

// Mini map picture of `size`: a small landscape, with `ground` lines (in picture pixels) drawn as
// platforms when given.
Picture MiniMap(QSize size, const std::vector<QLine>& ground, std::uint64_t seed);

// ---------------------------------------------------------------------------------------------------
// Effect.xq/BasicEff.img/No<Colour><variant>/0..9. Variant 0 is the larger first digit, 1 the others.
enum class DigitColour { Red, Blue, Violet, Critical };
Frames DamageDigits(DigitColour colour, int variant);  // ten pictures "0".."9", origin (0,0)

// ---------------------------------------------------------------------------------------------------
// Items: 32 x 32 icons with origin (0, 32).
Picture PotionIcon(int index);  // index 0..21 varies the bottle shape and colour
Frames CoinBagIcon(int index);  // four frames (glint), index 0..3: bronze, silver, gold, big gold

// ---------------------------------------------------------------------------------------------------
// The character. An item is a set of actions; each action a list of frames; each frame holds named
// pictures ("body", "arm", "head", "face", "hair", "hairOverHead", "backHair", "mailChest", "mailArm",
// "pants", "shoes", "cap", "weapon"). A picture's `z` names its layer in ZMapLayers().
struct AvatarFrame {
  int delay = 0;                         // frame delay (body frames; face frames)
  std::map<std::string, Picture> parts;  // picture name -> picture
};
using Action = std::vector<AvatarFrame>;
using ItemActions = std::map<std::string, Action>;  // action (or expression) name -> frames

struct Look {
  QColor skin{255, 219, 182};
  QColor hair{122, 72, 38};
  QColor coat{206, 62, 52};
  QColor coatTrim{250, 206, 92};
  QColor pants{58, 78, 140};
  QColor shoes{120, 74, 40};
  QColor cap{52, 118, 196};
  QColor eyes{52, 42, 96};
  bool longHair = false;  // a longer back hair
};

Look DefaultLook();
Look VillagerLook();  // the NPC's look: grey hair, green coat, brown cap

// Body actions with their frame counts: every action of the avatar builder's export list (standing,
// walking, swinging, thrusting, shooting, healing, flying, lying, climbing, sitting) with as many
// frames as the list names.
std::vector<std::pair<std::string, int>> AvatarActions();
// Face expressions: blink (frame 0 open, then half-closed and closed), default, hit, smile, troubled,
// cry, angry, bewildered, stunned.
std::vector<std::string> FaceExpressions();
// Base.xq/zmap.img children, front first.
std::vector<std::string> ZMapLayers();

ItemActions BodyItem(const Look& look);    // "body" (map/neck, map/navel), "arm" (map/hand, map/navel) and, holding
                                           // the weapon with both hands, "lHand" (map/navel)
ItemActions HeadItem(const Look& look);    // "head" (map/neck, map/brow)
ItemActions FaceItem(const Look& look);    // by expression: "face" (map/brow)
ItemActions HairItem(const Look& look);    // "hair", "hairOverHead", "backHair" (map/brow)
ItemActions CoatItem(const Look& look);    // "mailChest", "mailArm" (map/navel)
ItemActions PantsItem(const Look& look);   // "pants" (map/navel)
ItemActions ShoesItem(const Look& look);   // "shoes" (map/navel)
ItemActions CapItem(const Look& look);     // "cap" (map/brow); short cap: show all hair ("Cp")
ItemActions WeaponItem(const Look& look);  // one-handed sword: "weapon" (map/hand); no ladder/rope frames

// One drawn part of an assembled avatar: the picture and where its top-left lands relative to the
// avatar's foot point (the body's origin).
struct PlacedPart {
  std::string name;
  const Picture* picture = nullptr;
  QPoint topLeft;
  int layer = 0;  // index in ZMapLayers(); a lower index is drawn in front
};

// Places the pictures of one frame of every item by their anchors: the head's neck meets the body's
// neck, brow pictures meet the head's brow, hand pictures meet the arm's hand, navel pictures meet the
// body's navel. Returns them back to front. `parts` must hold a "body" picture.
std::vector<PlacedPart> PlaceAvatar(const std::vector<std::pair<std::string, const Picture*>>& parts);

// The avatar of `look` in one frame of `action` with face `expression`/`faceFrame`, flattened. The
// returned picture's origin is the foot point. With `weapon` false the sword is left out; with `cap`
// false the cap. Face pictures are hidden on ladders and ropes.
Picture ComposeAvatar(const Look& look, const std::string& action, int frame, const std::string& expression = "blink",
                      int faceFrame = 0, bool weapon = true, bool cap = true);

// ---------------------------------------------------------------------------------------------------
// Life.
// Npc.xq/<id>.img: "stand" (3 frames) and "speak" (2 frames), flattened villager; origin at the feet.
std::map<std::string, Frames> NpcActions(const Look& look);

// Mob.xq/<id>.img: "stand" (2), "move" (4), "hit1" (1), "die1" (3) frames with origin on the ground
// point, delay, and vectors "lt", "rb" (body box) and "head" (where damage numbers start).
enum class MobKind { Snail, Blob };
std::map<std::string, Frames> MobActions(MobKind kind, QColor colour, double scale = 1.0);

// ---------------------------------------------------------------------------------------------------
// In-game window chrome (UI.xq), all with origin (0, 0) unless noted.
// A bevelled window: a title strip (with Title written on it), a light inner panel.
Picture WindowFrame(QSize size, std::uint64_t seed, const QString& title = {});
Picture CloseButton(int state);                       // 13 x 13: 0 normal, 1 hover, 2 pressed, 3 disabled
Picture ScrollPart(const std::string& part);          // 11 x 12 ("thumb0": 11 x 26): "base", "prev0", "next0", "thumb0"
// Mouse cursors, hot spot at the origin: 0 normal (2 frames, delay 400), 2 busy (4), 12 button held
// (1), 67 resize (2, origin in the middle); the others delay 120.
Frames CursorFrames(int kind);

// ---------------------------------------------------------------------------------------------------
// A preview scene (sky, hills, trees, ground tiles, a ladder, a portal, a mob, an NPC and the
// character in stand1 frame 0), for people to look at.
QImage PreviewScene(QSize size, std::uint64_t seed);

}  // namespace sample_art

// Name tags, item effects and the items that carry them: medals, titles, label and chat rings,
// effect rings, a totem, a soul, cash effects, and a few consumable, cash and etc items, all with
// icons and names. Every id here is made up for the sample folder (the "9xx" endings), following
// only the id prefixes the program sorts items by.
#include "Builders.h"
#include "Inventory.h"
#include "Paint.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>
#include <optional>

namespace sample_game::detail {

using sample_art::Picture;
using xqwrite::ImgNode;
using namespace sample_art::detail;

namespace {

// Draws small item icons, name-tag plates and animated effect frames with QPainter, then writes
// them, along with item names and info values, into ImgNode trees of the sample game. The id, name
// and skin tables below are shared by the six exported functions, and the same ids tie the results
// together. A medal's medalTag or a ring's nameTag names a skin under NameTag.img, the set in
// SetEff.img lists the third effect ring, and SoulCollection.img names the soul item and the skill
// whose frames sit under SoulSkillReadied. Each function either fills nodes the caller passes in
// or serialises its own nodes with the edition's Img and adds them as files to the given
// directory. Tints for repeated items come from Hue, so the index offsets callers add decide which
// colour each item gets.
constexpr double kPi = 3.14159265358979;

// --- Icons -----------------------------------------------------------------------------------------

enum class IconShape { Medal, Ring, Scroll, Totem, Orb, Jar, Box, Leaf, Ore, Feather };

// A 32 x 32 icon (origin at the bottom left) of the shape in the colour.
Picture Icon(IconShape shape, QColor colour) {
  QImage canvas = NewCanvas(32, 32);
  QPainter p(&canvas);
  Prepare(p);
  const QColor outline = Dark(colour);
  QPainterPath path;
  switch (shape) {
    case IconShape::Medal:
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(200, 50, 60));
      // The ribbon is drawn before the disc so the disc covers the ribbon's upper point at (16,
      // 12).
      p.drawPolygon(QPolygonF({QPointF(10, 1), QPointF(16, 12), QPointF(22, 1)}));
      path.addEllipse(QRectF(6, 10, 20, 20));
      FillOutlined(p, path, colour, outline, 1.5);
      p.setPen(QPen(Light(colour, 0.6), 1.5));
      p.drawEllipse(QRectF(11, 15, 10, 10));
      break;
    case IconShape::Ring:
      p.setBrush(Qt::NoBrush);
      // The same ellipse is stroked twice, first with a 6 wide dark pen and then with a 4 wide
      // gold pen, which leaves a (6 - 4) / 2 = 1 pixel dark border on each side of the band.
      p.setPen(QPen(outline, 6));
      p.drawEllipse(QRectF(7, 11, 18, 16));
      p.setPen(QPen(QColor(230, 200, 90), 4));
      p.drawEllipse(QRectF(7, 11, 18, 16));
      path.addEllipse(QRectF(11, 3, 10, 10));
      FillOutlined(p, path, colour, outline, 1.2);
      break;
    case IconShape::Scroll:
      path.addRoundedRect(QRectF(4, 6, 24, 20), 3, 3);
      FillOutlined(p, path, QColor(245, 232, 200), QColor(120, 90, 50), 1.5);
      p.setPen(QPen(colour, 2));
      // This draws four text lines, at y = 11, 15, 19 and 23; the next step, 27, fails the test
      // against 24.
      for (int y = 11; y < 24; y += 4) p.drawLine(QPointF(8, y), QPointF(24, y));
      break;
    case IconShape::Totem:
      path.addRoundedRect(QRectF(10, 2, 12, 28), 3, 3);
      FillOutlined(p, path, colour, outline, 1.5);
      p.setPen(QPen(outline, 2));
      p.drawLine(QPointF(12, 10), QPointF(20, 10));
      p.drawLine(QPointF(12, 19), QPointF(20, 19));
      break;
    case IconShape::Orb: {
      // The gradient centre (13, 13) sits above and left of the disc's centre (16, 16), so the
      // light spot falls off-centre like a highlight.
      QRadialGradient g(QPointF(13, 13), 14);
      g.setColorAt(0, Light(colour, 0.7));
      g.setColorAt(1, colour);
      path.addEllipse(QRectF(4, 4, 24, 24));
      FillOutlined(p, path, g, outline, 1.5);
      break;
    }
    case IconShape::Jar:
      path.addRoundedRect(QRectF(7, 9, 18, 21), 5, 5);
      FillOutlined(p, path, WithAlpha(colour, 200), outline, 1.5);
      // The path must be cleared here, or FillOutlined would fill the jar body again in the lid's
      // brown along with the lid rectangle.
      path = QPainterPath();
      path.addRect(QRectF(10, 3, 12, 6));
      FillOutlined(p, path, QColor(150, 100, 60), QColor(80, 50, 30), 1.2);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(255, 250, 180));
      for (const QPointF c : {QPointF(13, 16), QPointF(19, 22), QPointF(14, 25)}) p.drawEllipse(c, 1.8, 1.8);
      break;
    case IconShape::Box: {
      QLinearGradient g(0, 4, 0, 30);
      g.setColorAt(0, Light(colour));
      g.setColorAt(1, colour);
      path.addRoundedRect(QRectF(4, 8, 24, 21), 2, 2);
      FillOutlined(p, path, g, outline, 1.5);
      // Both bands are painted after the outlined box, so they cross over its outline as well as
      // its fill.
      p.fillRect(QRectF(14, 8, 4, 21), QColor(250, 220, 90));
      p.fillRect(QRectF(4, 15, 24, 4), QColor(250, 220, 90));
      break;
    }
    case IconShape::Leaf:
      path.moveTo(5, 28);
      path.cubicTo(5, 10, 18, 3, 28, 3);
      path.cubicTo(28, 16, 20, 28, 5, 28);
      FillOutlined(p, path, colour, outline, 1.5);
      p.setPen(QPen(outline, 1.2));
      p.drawLine(QPointF(6, 27), QPointF(24, 8));
      break;
    case IconShape::Ore:
      // The first point is repeated at the end so the polygon is closed before it is filled and
      // outlined.
      path.addPolygon(QPolygonF({QPointF(4, 24), QPointF(9, 9), QPointF(20, 4), QPointF(28, 14), QPointF(24, 28),
                                 QPointF(10, 29), QPointF(4, 24)}));
      FillOutlined(p, path, colour, outline, 1.5);
      p.setPen(QPen(Light(colour, 0.6), 1.5));
      p.drawLine(QPointF(11, 12), QPointF(18, 9));
      break;
    case IconShape::Feather:
      path.moveTo(6, 29);
      path.cubicTo(8, 16, 16, 6, 27, 3);
      path.cubicTo(24, 14, 16, 24, 6, 29);
      FillOutlined(p, path, colour, outline, 1.2);
      break;
  }
  p.end();
  // The origin (0, 32) is the canvas's bottom-left corner in image coordinates, which is what the
  // header comment means by the origin.
  return Finish(canvas, QPoint(0, 32));
}

// Adds "icon" and "iconRaw" of the picture to an item's "info".
void AddIcons(const Edition& e, ImgNode& info, const Picture& icon) {
  AddPicture(e, info, "icon", icon, kPlain);
  AddPicture(e, info, "iconRaw", icon, kPlain);
}

// Zero-pads the id to at least eight digits, so 1142990 becomes "01142990" while 80001990 stays as
// it is. File and child names built with it therefore differ from the unpadded std::to_string keys
// used in the string nodes.
std::string Id8(int id) {
  char text[16];
  std::snprintf(text, sizeof text, "%08d", id);
  return text;
}

// --- Name tag skins --------------------------------------------------------------------------------

// A tag skin: a rounded plate cut into a west cap, a centre slice CentreWidth wide and an east cap;
// each piece's origin lies 5 pixels below its top, so the text sits inside the plate.
std::map<std::string, Picture> TagSkin(QColor fill, QColor outline, int centreWidth, bool studs) {
  // Example: with centreWidth 2 the canvas is 2 * 9 + 2 = 20 pixels wide and 19 high.
  constexpr int kCap = 9, kHeight = 19;
  const int width = 2 * kCap + centreWidth;
  QImage canvas = NewCanvas(width, kHeight);
  QPainter p(&canvas);
  Prepare(p);
  QLinearGradient g(0, 0, 0, kHeight);
  g.setColorAt(0, Light(fill, 0.3));
  g.setColorAt(1, fill);
  // The plate's middle continues through the centre slice without corners.
  QPainterPath plate;
  // The 0.75 inset is half the 1.5 outline width, so the stroke stays on the canvas. The corner
  // radius 7 ends at 0.75 + 7 = 7.75, inside the 9 pixel caps.
  plate.addRoundedRect(QRectF(0.75, 0.75, width - 1.5, kHeight - 1.5), 7, 7);
  FillOutlined(p, plate, g, outline, 1.5);
  if (studs) {
    p.setPen(Qt::NoPen);
    p.setBrush(Light(outline, 0.5));
    // The studs sit at x = 4.5 in the west cap and at width - 4.5 in the east cap, both at y =
    // 9.5, so slicing never cuts through them.
    p.drawEllipse(QPointF(4.5, kHeight / 2.0), 1.8, 1.8);
    p.drawEllipse(QPointF(width - 4.5, kHeight / 2.0), 1.8, 1.8);
  }
  p.end();
  std::map<std::string, Picture> pieces;
  // The three copies tile the canvas exactly: [0, 9), [9, 9 + centreWidth) and [9 + centreWidth,
  // width).
  pieces["w"] = Finish(canvas.copy(0, 0, kCap, kHeight), QPoint(0, 5));
  pieces["c"] = Finish(canvas.copy(kCap, 0, centreWidth, kHeight), QPoint(0, 5));
  pieces["e"] = Finish(canvas.copy(kCap + centreWidth, 0, kCap, kHeight), QPoint(0, 5));
  return pieces;
}

void AddTagSkin(const Edition& e, ImgNode& parent, const std::string& name, QColor fill, QColor outline,
                int centreWidth, bool studs, std::optional<QRgb> textColour) {
  // The pieces are written under the node called name, keyed "w", "c" and "e" as TagSkin returns
  // them.
  ImgNode& skin = parent.Property(name);
  for (const auto& [piece, picture] : TagSkin(fill, outline, centreWidth, studs))
    AddPicture(e, skin, piece, picture, kPlain);
  // "clr" is the text colour as a signed 0xAARRGGBB number.
  if (textColour) skin.Int("clr", static_cast<std::int32_t>(*textColour | 0xFF000000u));
}

// --- Effect frames ---------------------------------------------------------------------------------

enum class EffectLook { Sparkles, Halo, Leaves, Flames, Motes };

// Count frames of an effect about the size of the avatar. The origin is placed so that the
// picture hangs around the avatar's body.
sample_art::Frames EffectFrames(EffectLook look, QColor colour, int count, int delay, int phase = 0) {
  sample_art::Frames frames;
  // Every frame is 72 x 86, centred on (36, 43).
  const int w = 72, h = 86;
  for (int f = 0; f < count; ++f) {
    QImage canvas = NewCanvas(w, h);
    QPainter p(&canvas);
    Prepare(p);
    // t runs over [0, 1) across the cycle, and phase shifts it by whole frames. With count 4 and
    // phase 1, t takes the values 0.25, 0.5, 0.75 and 1.0.
    const double t = (f + phase) / static_cast<double>(count);
    // The generator is re-seeded inside the loop from the look and colour alone, so the Leaves and
    // Motes looks draw the same base positions in every frame and only t moves them. Seeding it
    // once outside the loop would scatter them anew each frame.
    Rng rng(static_cast<std::uint64_t>(look) * 131 + static_cast<std::uint64_t>(colour.rgb()));
    switch (look) {
      case EffectLook::Sparkles:
        for (int i = 0; i < 9; ++i) {
          // Nine sparkles spaced 40 degrees apart make one full turn over the cycle.
          const double a = 2 * kPi * (i / 9.0 + t);
          // The path is an ellipse with radii 28 across and 34 * 0.9 = 30.6 down.
          const QPointF c(w / 2.0 + 28 * std::cos(a), h / 2.0 + 34 * std::sin(a) * 0.9);
          // The sparkle size r stays between 2.5 and 4.5, and its cross arms reach r * 1.8.
          const double r = 2.5 + 2.0 * std::fabs(std::sin(a * 2 + t * 6));
          p.setPen(QPen(WithAlpha(Light(colour, 0.5), 230), 1.2));
          p.drawLine(QPointF(c.x() - r * 1.8, c.y()), QPointF(c.x() + r * 1.8, c.y()));
          p.drawLine(QPointF(c.x(), c.y() - r * 1.8), QPointF(c.x(), c.y() + r * 1.8));
          p.setPen(Qt::NoPen);
          p.setBrush(WithAlpha(colour, 220));
          p.drawEllipse(c, r * 0.6, r * 0.6);
        }
        break;
      case EffectLook::Halo: {
        QRadialGradient g(QPointF(w / 2.0, h / 2.0), w / 2.0);
        // Alpha swings between 40 and 180 (110 ± 70) once per cycle. The inner stop gets a third
        // of it, so the ring is brightest near 0.85 of the radius.
        const int alpha = static_cast<int>(110 + 70 * std::sin(2 * kPi * t));
        g.setColorAt(0, WithAlpha(colour, 0));
        g.setColorAt(0.65, WithAlpha(colour, alpha / 3));
        g.setColorAt(0.85, WithAlpha(Light(colour, 0.4), alpha));
        g.setColorAt(1, WithAlpha(colour, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        // The ellipse is inset by 4 at the top and bottom, so the fade stays inside the 86 pixel
        // height.
        p.drawEllipse(QRectF(0, 4, w, h - 8));
        break;
      }
      case EffectLook::Leaves:
        for (int i = 0; i < 6; ++i) {
          // Each leaf keeps its random column and sways by up to ±6 pixels; the i / 6 offset puts
          // the sways out of step.
          const double x = rng.Uniform(8, w - 8) + 6 * std::sin(2 * kPi * (t + i / 6.0));
          // Each leaf falls by h over the cycle and wraps modulo h - 8 = 78. With the offset of 4,
          // y stays within [4, 82).
          const double y = std::fmod(rng.Uniform(0, h) + t * h, h - 8) + 4;
          p.save();
          p.translate(x, y);
          // Each leaf turns once per cycle, starting 60 degrees after the previous one.
          p.rotate(360 * t + i * 60);
          QPainterPath leaf;
          leaf.moveTo(-5, 0);
          leaf.quadTo(0, -4, 5, 0);
          leaf.quadTo(0, 4, -5, 0);
          FillOutlined(p, leaf, colour, Dark(colour), 0.8);
          p.restore();
        }
        break;
      case EffectLook::Flames:
        // Five flames stand at x = 10, 23, 36, 49 and 62 along the bottom.
        for (int i = 0; i < 5; ++i) {
          const double x = 10 + i * 13;
          // A flame's tip moves between y = 56 (h - 30) and y = 42 (h - 44). The + i term puts
          // neighbouring flames out of step.
          const double top = h - 30 - 14 * std::fabs(std::sin(2 * kPi * t + i));
          QLinearGradient g(0, top, 0, h);
          g.setColorAt(0, WithAlpha(Light(colour, 0.6), 40));
          g.setColorAt(0.6, WithAlpha(colour, 190));
          g.setColorAt(1, WithAlpha(Dark(colour, 0.2), 0));
          QPainterPath flame;
          flame.moveTo(x - 6, h - 4);
          flame.quadTo(x - 7, top + 12, x, top);
          flame.quadTo(x + 7, top + 12, x + 6, h - 4);
          flame.closeSubpath();
          p.setPen(Qt::NoPen);
          p.setBrush(g);
          p.drawPath(flame);
        }
        break;
      case EffectLook::Motes:
        for (int i = 0; i < 12; ++i) {
          const double x = rng.Uniform(6, w - 6);
          // Subtracting from h makes the motes rise, by 0.8 * h per cycle. Because the fmod result
          // lies in [0, h), y stays within (0, 86].
          const double y = h - std::fmod(rng.Uniform(0, h) + t * h * 0.8, h);
          QRadialGradient g(QPointF(x, y), 5);
          g.setColorAt(0, WithAlpha(Light(colour, 0.7), 240));
          g.setColorAt(1, WithAlpha(colour, 0));
          p.setPen(Qt::NoPen);
          p.setBrush(g);
          p.drawEllipse(QPointF(x, y), 5, 5);
        }
        break;
    }
    p.end();
    // The origin works out to (32, 77): 4 pixels left of the horizontal centre and 34 below the
    // vertical centre.
    Picture picture = Finish(canvas, QPoint(w / 2 - 4, h / 2 + 34));
    picture.delay = delay;
    frames.push_back(std::move(picture));
  }
  return frames;
}

// The frames become children "0", "1", … in playback order, each carrying its delay.
void AddFrames(const Edition& e, ImgNode& parent, const sample_art::Frames& frames) {
  for (std::size_t f = 0; f < frames.size(); ++f) AddPicture(e, parent, std::to_string(f), frames[f], kPlain);
}

// --- The items -------------------------------------------------------------------------------------

struct Named {
  // Each id here is also written as the item's key, padded through Id8 in item files and unpadded
  // in string nodes.
  int id;
  const char* name;
};

// Accessories with a medal tag (the last names a skin that does not exist).
const Named kMedals[] = {{1142990, "Moorland Walker"}, {1142991, "Lantern Bearer"}, {1142992, "Lost Medal"}};
// The skin arrays run parallel to the item arrays: entry i of one belongs to entry i of the other.
const char* const kMedalSkins[] = {"moor", "lantern", "faded"};
// Install items with a title tag (the last names a skin that does not exist).
const Named kTitles[] = {
    {3700990, "Friend of Snails"}, {3700991, "Keeper of the Hollow"}, {3700992, "Forgotten Title"}};
const char* const kTitleSkins[] = {"fern", "dusk", "faded"};
// Label rings and chat rings (their skins under NameTag.img and ChatBalloon.img).
const Named kLabelRings[] = {{1112190, "Heather Label Ring"}, {1115190, "Brass Label Ring"}};
// These keys are used both as NameTag.img child names and as the rings' nameTag values, so both
// places must change together.
const char* const kLabelSkins[] = {"990", "991"};
const Named kChatRings[] = {{1112290, "Honey Chat Ring"}, {1115090, "Frost Chat Ring"}};
const char* const kChatStyles[] = {"90", "91"};
// Effect rings: one with an extra "effect" node and a layer, one with a layer only, one of a set.
const Named kEffectRings[] = {{1112990, "Starlit Ring"}, {1113990, "Ember Ring"}, {1114990, "Moorland Set Ring"}};
// The ring set's key in SetEff.img.
constexpr const char* kRingSet = "90";
constexpr Named kTotem{1202990, "Owl Totem"};
// The soul item and its skill id are linked in SoulCollection.img, and the skill id also keys the
// soul's effect frames.
constexpr int kSoulItem = 2591990;
constexpr int kSoulSkill = 80001990;
// Consumables with an effect on the avatar: one with pictures per action, one without.
const Named kEffectConsumes[] = {{2022990, "Firefly Jar"}, {2022991, "Ember Draught"}};
// Cash items in "0501.img" (with effects) and "0520.img".
const Named kCashEffects[] = {{5010990, "Sparkle Aura"}, {5010991, "Falling Leaves"}};
const Named kCashItems[] = {{5200990, "Gift Box"}, {5200991, "Party Crate"}};
const Named kEtcItems[] = {{4000990, "Fern Curl"},
                           {4000991, "Peat Jelly"},
                           {4000992, "Moss Tuft"},
                           {4000993, "Iron Ore"},
                           {4000994, "Owl Feather"}};

// The hue advances 67 degrees per index from 20: i = 0 gives 20, i = 1 gives 87, and i = 6 gives
// (6 * 67 + 20) % 360 = 62. Callers add offsets (1 to 9) so that neighbouring item groups get
// different tints.
QColor Hue(int i) { return QColor::fromHsv((i * 67 + 20) % 360, 150, 220); }

}  // namespace

// Item names go into the consume and eqpRoot nodes the caller owns, while install, cash and etc
// names go into three new files. Only Etc.img wraps its entries under an "Etc" child.
void AddAdornmentStrings(xqwrite::WriterDir& root, const Edition& e, ImgNode& consume, ImgNode& eqpRoot) {
  ImgNode& accessory = eqpRoot.Property("Accessory");
  for (const Named& n : kMedals) accessory.Property(std::to_string(n.id)).String("name", n.name);
  accessory.Property(std::to_string(kTotem.id)).String("name", kTotem.name);
  ImgNode& ring = eqpRoot.Property("Ring");
  for (const auto* list : {&kLabelRings, &kChatRings})
    for (const Named& n : *list) ring.Property(std::to_string(n.id)).String("name", n.name);
  for (const Named& n : kEffectRings) ring.Property(std::to_string(n.id)).String("name", n.name);

  for (const Named& n : kEffectConsumes) consume.Property(std::to_string(n.id)).String("name", n.name);
  consume.Property(std::to_string(kSoulItem)).String("name", "Soul of the Old Owl");

  ImgNode ins;
  for (const Named& n : kTitles) ins.Property(std::to_string(n.id)).String("name", n.name);
  // The companion install names must be added before Ins.img is serialised on the next line, or
  // they would be left out of the file.
  AddCompanionInstallNames(ins);
  root.AddFile("Ins.img", e.Img(ins));
  ImgNode cash;
  for (const auto* list : {&kCashEffects, &kCashItems})
    for (const Named& n : *list) cash.Property(std::to_string(n.id)).String("name", n.name);
  root.AddFile("Cash.img", e.Img(cash));
  ImgNode etc;
  ImgNode& etcRoot = etc.Property("Etc");
  for (const Named& n : kEtcItems) etcRoot.Property(std::to_string(n.id)).String("name", n.name);
  root.AddFile("Etc.img", e.Img(etc));
}

void AddAdornmentCharacter(xqwrite::WriterDir& root, const Edition& e) {
  xqwrite::WriterDir& accessory = root.Dir("Accessory");
  // Index i picks the medal, its skin and its hue together, so the tag written for "Moorland
  // Walker" is "moor".
  for (int i = 0; i < 3; ++i) {
    ImgNode item;
    ImgNode& info = item.Property("info");
    AddIcons(e, info, Icon(IconShape::Medal, Hue(i)));
    info.String("medalTag", kMedalSkins[i]).String("islot", "Me").String("vslot", "Me");
    accessory.AddFile(Id8(kMedals[i].id) + ".img", e.Img(item));
  }
  xqwrite::WriterDir& ring = root.Dir("Ring");
  // A null key writes no extra info value, which is how the effect rings end up with an icon only.
  const auto Ring = [&](const Named& n, QColor colour, const char* key, const char* value) {
    ImgNode item;
    ImgNode& info = item.Property("info");
    AddIcons(e, info, Icon(IconShape::Ring, colour));
    if (key) info.String(key, value);
    ring.AddFile(Id8(n.id) + ".img", e.Img(item));
  };
  // The hue offsets 3–4, 5–6 and 7–9 give the nine rings in this function and the medals nine
  // different hue indices.
  for (int i = 0; i < 2; ++i) Ring(kLabelRings[i], Hue(i + 3), "nameTag", kLabelSkins[i]);
  for (int i = 0; i < 2; ++i) Ring(kChatRings[i], Hue(i + 5), "chatBalloon", kChatStyles[i]);
  for (int i = 0; i < 3; ++i) Ring(kEffectRings[i], Hue(i + 7), nullptr, nullptr);
  ImgNode totem;
  AddIcons(e, totem.Property("info"), Icon(IconShape::Totem, QColor(150, 110, 70)));
  root.Dir("Totem").AddFile(Id8(kTotem.id) + ".img", e.Img(totem));
}

void AddAdornmentUI(xqwrite::WriterDir& root, const Edition& e, ImgNode& balloon) {
  ImgNode tags;
  ImgNode& medal = tags.Property("medal");
  // These skin names must match the strings in kMedalSkins, and the "nick" skins below must match
  // kTitleSkins, since the items point to skins by those strings.
  AddTagSkin(e, medal, "moor", QColor(70, 120, 60), QColor(30, 60, 25), 2, true, qRgb(250, 240, 160));
  AddTagSkin(e, medal, "lantern", QColor(60, 60, 90), QColor(200, 170, 80), 4, false, std::nullopt);
  ImgNode& nick = tags.Property("nick");
  AddTagSkin(e, nick, "fern", QColor(230, 250, 220), QColor(60, 120, 60), 6, false, qRgb(40, 90, 40));
  AddTagSkin(e, nick, "dusk", QColor(90, 50, 110), QColor(40, 20, 60), 10, true, qRgb(255, 200, 240));
  // Label skins sit directly under the root, keyed "990" and "991", which are the same strings the
  // label rings store as nameTag.
  AddTagSkin(e, tags, kLabelSkins[0], QColor(170, 110, 170), QColor(80, 40, 80), 1, false, qRgb(255, 255, 255));
  AddTagSkin(e, tags, kLabelSkins[1], QColor(200, 160, 80), QColor(100, 70, 20), 3, true, qRgb(60, 30, 0));
  AddCompanionTagSkins(e, tags);
  root.AddFile("NameTag.img", e.Img(tags));

  PictureWriter w(e);
  const std::pair<QColor, QColor> styles[] = {{QColor(255, 236, 170), QColor(180, 120, 20)},
                                              {QColor(220, 240, 255), QColor(70, 120, 190)}};
  for (int i = 0; i < 2; ++i) {
    ImgNode& style = balloon.Property(kChatStyles[i]);
    for (const auto& [slice, picture] : BalloonSlices(styles[i].first, styles[i].second))
      w.Add(style, kChatStyles[i], slice, picture, kPlain);
    // rgb() includes full alpha, so the stored int is negative, just as with the tag skins' "clr".
    style.Int("clr", static_cast<std::int32_t>(Dark(styles[i].second, 0.3).rgb()));
  }
}

void AddAdornmentEffect(xqwrite::WriterDir& root, const Edition& e, ImgNode& basic) {
  // A soul's effect: frames right under its node.
  ImgNode& soul = basic.Property("SoulSkillReadied").Property("Repeat").Property(std::to_string(kSoulSkill));
  // The soul's four frames are keyed by kSoulSkill, the same id that SoulCollection.img stores as
  // soulSkill.
  AddFrames(e, soul, EffectFrames(EffectLook::Motes, QColor(150, 200, 255), 4, 120));

  ImgNode sets;
  ImgNode& set = sets.Property(kRingSet);
  // The set's member list holds one entry, info/0/0, set to the third effect ring's id 1114990.
  set.Property("info").Property("0").Int("0", kEffectRings[2].id);
  // The set's sparkles, with frames of their own while the avatar walks.
  ImgNode& setEffect = set.Property("effect");
  AddFrames(e, setEffect, EffectFrames(EffectLook::Sparkles, QColor(250, 230, 120), 4, 110));
  // These walking frames start one frame into their three-frame cycle.
  AddFrames(e, setEffect.Property("walk1"), EffectFrames(EffectLook::Sparkles, QColor(255, 150, 80), 3, 90, 1));
  root.AddFile("SetEff.img", e.Img(sets));

  ImgNode items;
  // The starlit ring: an "effect" node by action, and one numbered layer.
  ImgNode& starlit = items.Property(std::to_string(kEffectRings[0].id));
  AddFrames(e, starlit.Property("effect").Property("default"),
            EffectFrames(EffectLook::Halo, QColor(180, 200, 255), 4, 120));
  // The layer's frames start two frames into their cycle, so they do not pulse in step with the
  // halo.
  AddFrames(e, starlit.Property("0"), EffectFrames(EffectLook::Sparkles, QColor(200, 220, 255), 3, 100, 2));
  // The ember ring: one layer only.
  AddFrames(e, items.Property(std::to_string(kEffectRings[1].id)).Property("0"),
            EffectFrames(EffectLook::Flames, QColor(255, 120, 40), 4, 100));
  // The totem hangs above the avatar.
  AddFrames(e, items.Property(std::to_string(kTotem.id)).Property("default"),
            EffectFrames(EffectLook::Halo, QColor(200, 160, 100), 3, 150));
  // Consumables: the firefly jar has pictures for walking besides its default ones, the ember
  // draught one layer of frames for every action.
  ImgNode& jar = items.Property(std::to_string(kEffectConsumes[0].id));
  // The default and walk1 frames differ in colour, count and delay, so switching between them is
  // visible.
  AddFrames(e, jar.Property("default"), EffectFrames(EffectLook::Motes, QColor(250, 240, 120), 4, 120));
  AddFrames(e, jar.Property("walk1"), EffectFrames(EffectLook::Motes, QColor(120, 250, 140), 3, 90, 1));
  AddFrames(e, items.Property(std::to_string(kEffectConsumes[1].id)).Property("0"),
            EffectFrames(EffectLook::Flames, QColor(255, 90, 60), 4, 100));
  root.AddFile("ItemEff.img", e.Img(items));
}

void AddAdornmentItem(xqwrite::WriterDir& root, const Edition& e) {
  // Titles.
  ImgNode install;
  for (int i = 0; i < 3; ++i) {
    // Install entries are keyed by the padded id, for example "03700990", all in the single file
    // 0370.img.
    ImgNode& info = install.Property(Id8(kTitles[i].id)).Property("info");
    AddIcons(e, info, Icon(IconShape::Scroll, Hue(i + 1)));
    info.String("nickTag", kTitleSkins[i]);
  }
  root.Dir("Install").AddFile("0370.img", e.Img(install));

  // Consumables with effects, and the soul.
  xqwrite::WriterDir& consume = root.Dir("Consume");
  ImgNode jars;
  for (int i = 0; i < 2; ++i) {
    ImgNode& info = jars.Property(Id8(kEffectConsumes[i].id)).Property("info");
    // The first jar is drawn yellow and the second red, matching the colours of their effect
    // frames.
    AddIcons(e, info, Icon(IconShape::Jar, i == 0 ? QColor(250, 230, 120) : QColor(240, 100, 60)));
    // Both consumables get the same price of 300 and a stack limit of 50.
    info.Int("price", 300).Int("slotMax", 50);
  }
  consume.AddFile("0202.img", e.Img(jars));
  ImgNode souls;
  // The soul item is the only entry in 0259.img and is drawn as a blue orb.
  AddIcons(e, souls.Property(Id8(kSoulItem)).Property("info"), Icon(IconShape::Orb, QColor(140, 190, 255)));
  consume.AddFile("0259.img", e.Img(souls));

  // Cash items: the effects (each with its "effect" node) and two plain ones.
  xqwrite::WriterDir& cash = root.Dir("Cash");
  ImgNode effects;
  ImgNode& sparkle = effects.Property(Id8(kCashEffects[0].id));
  AddIcons(e, sparkle.Property("info"), Icon(IconShape::Orb, QColor(250, 220, 90)));
  ImgNode& sparkleEffect = sparkle.Property("effect");
  // The sparkle aura has both default and walk1 frames, the walking set starting two frames in;
  // the leaves effect below has default frames only.
  AddFrames(e, sparkleEffect.Property("default"), EffectFrames(EffectLook::Sparkles, QColor(255, 240, 140), 4, 120));
  AddFrames(e, sparkleEffect.Property("walk1"), EffectFrames(EffectLook::Sparkles, QColor(140, 230, 255), 4, 90, 2));
  ImgNode& leaves = effects.Property(Id8(kCashEffects[1].id));
  AddIcons(e, leaves.Property("info"), Icon(IconShape::Leaf, QColor(200, 140, 60)));
  AddFrames(e, leaves.Property("effect").Property("default"),
            EffectFrames(EffectLook::Leaves, QColor(210, 130, 50), 4, 130));
  // The inventory cash icons go into the same node before it is serialised, so they end up in
  // 0501.img too.
  AddInventoryCashIcons(e, effects);
  cash.AddFile("0501.img", e.Img(effects));
  ImgNode boxes;
  for (int i = 0; i < 2; ++i)
    AddIcons(e, boxes.Property(Id8(kCashItems[i].id)).Property("info"), Icon(IconShape::Box, Hue(i + 2)));
  cash.AddFile("0520.img", e.Img(boxes));

  // Etc items.
  ImgNode etc;
  // The looks run parallel to kEtcItems, so the fourth entry gives "Iron Ore" its grey ore icon.
  const std::pair<IconShape, QColor> looks[] = {{IconShape::Orb, QColor(120, 170, 230)},
                                                {IconShape::Orb, QColor(110, 200, 120)},
                                                {IconShape::Leaf, QColor(90, 150, 70)},
                                                {IconShape::Ore, QColor(140, 140, 150)},
                                                {IconShape::Feather, QColor(190, 170, 130)}};
  for (int i = 0; i < 5; ++i) {
    ImgNode& info = etc.Property(Id8(kEtcItems[i].id)).Property("info");
    AddIcons(e, info, Icon(looks[i].first, looks[i].second));
    info.Int("slotMax", 200);
  }
  // A child that is no item and one without an icon stay off the icon wall.
  etc.Property("note").String("text", "not an item");
  // The id 4000999 is not in kEtcItems, so this entry has no name string either.
  etc.Property(Id8(4000999)).Property("info").Int("slotMax", 1);
  root.Dir("Etc").AddFile("0400.img", e.Img(etc));
}

void AddAdornmentEtc(xqwrite::WriterDir& root, const Edition& e) {
  ImgNode souls;
  ImgNode& soul = souls.Property("0");
  // Collection "0" lists the soul item at soulList/0/0 and names the skill whose effect
  // AddAdornmentEffect writes.
  soul.Property("soulList").Property("0").Int("0", kSoulItem);
  soul.Int("soulSkill", kSoulSkill);
  root.AddFile("SoulCollection.img", e.Img(souls));
}

}  // namespace sample_game::detail

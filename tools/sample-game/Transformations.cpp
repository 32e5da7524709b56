// Androids and morph potions: an android dressed by its Etc definition (a skin whose head comes
// with it, a face, hair and one costume of each kind), an android whose definition and icon are
// missing, an entry of the "0167" group that the android list leaves out; three morph potions: one
// that turns the avatar into the sample morph, one whose morph has no file and one whose morph file
// holds no pictures. Every id here is made up for the sample folder (the "99x" endings), following
// only the id prefixes the program sorts items by.
#include "Builders.h"
#include "Paint.h"

namespace sample_game::detail {

using sample_art::Picture;
using xqwrite::ImgNode;
using namespace sample_art::detail;

namespace {

constexpr const char* kAndroid = "01662990";  // "Brass Sentinel", definition 0990.img
constexpr const char* kAndroidWithoutDefinition = "01662991";
constexpr const char* kAndroidOtherGroup = "01672990";
constexpr int kAndroidNumber = 990;
constexpr int kAndroidWithoutDefinitionNumber = 991;
constexpr const char* kAndroidTagSkin = "990";  // the pet tag skin of the sample

constexpr const char* kMorphPotion = "02210990";          // the sample morph 1000.img
constexpr const char* kMorphPotionNoFile = "02210991";    // morph 990: no file
constexpr const char* kMorphPotionNoFrames = "02210992";  // morph 1001.img: no pictures
constexpr const char* kEmptyMorph = "1001.img";

// A 32 x 32 round brass head with two glowing eyes; Lit brightens the eyes.
Picture AndroidIcon(bool lit) {
  QImage canvas = NewCanvas(32, 32);
  QPainter p(&canvas);
  Prepare(p);
  const QColor brass(196, 160, 80);
  QPainterPath head;
  head.addRoundedRect(QRectF(5, 6, 22, 22), 7, 7);
  FillOutlined(p, head, brass, Dark(brass), 1.2);
  p.setPen(QPen(Dark(brass), 1.5));
  p.drawLine(QPointF(16, 6), QPointF(16, 1));
  p.setPen(Qt::NoPen);
  p.setBrush(lit ? QColor(120, 230, 255) : QColor(60, 120, 150));
  p.drawEllipse(QRectF(9, 13, 5, 5));
  p.drawEllipse(QRectF(18, 13, 5, 5));
  p.end();
  return Finish(canvas, QPoint(0, 32));
}

// A 32 x 32 stoppered flask with a mask on its label, tinted by Liquid.
Picture MaskPotionIcon(const QColor& liquid) {
  QImage canvas = NewCanvas(32, 32);
  QPainter p(&canvas);
  Prepare(p);
  QPainterPath flask;
  flask.moveTo(13, 4);
  flask.lineTo(19, 4);
  flask.lineTo(19, 12);
  flask.cubicTo(29, 15, 29, 30, 16, 30);
  flask.cubicTo(3, 30, 3, 15, 13, 12);
  flask.closeSubpath();
  FillOutlined(p, flask, liquid, Dark(liquid), 1.2);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(150, 100, 60));
  p.drawRect(QRectF(12, 1, 8, 4));
  p.setBrush(QColor(245, 240, 230));
  p.drawEllipse(QRectF(10, 17, 12, 8));
  p.setBrush(Dark(liquid));
  p.drawEllipse(QRectF(12, 19, 3, 3));
  p.drawEllipse(QRectF(17, 19, 3, 3));
  p.end();
  return Finish(canvas, QPoint(0, 32));
}

}  // namespace

void AddTransformationStrings(ImgNode& consume, ImgNode& eqpRoot) {
  consume.Property(std::string(kMorphPotion).substr(1))
      .String("name", "Moorland Mask Potion")
      .String("desc", "You look like someone else for a while.");
  consume.Property(std::string(kMorphPotionNoFile).substr(1)).String("name", "Faded Mask Potion");
  consume.Property(std::string(kMorphPotionNoFrames).substr(1)).String("name", "Cracked Mask Potion");
  ImgNode& androids = eqpRoot.Property("Android");
  androids.Property(std::string(kAndroid).substr(1)).String("Name", "Brass Sentinel");
  androids.Property(std::string(kAndroidWithoutDefinition).substr(1)).String("Name", "Hollow Shell");
  androids.Property(std::string(kAndroidOtherGroup).substr(1)).String("Name", "Brass Heart");
}

void AddTransformationCharacter(xqwrite::WriterDir& root, const Edition& e) {
  xqwrite::WriterDir& dir = root.Dir("Android");
  ImgNode sentinel;
  ImgNode& info = sentinel.Property("info");
  AddPicture(e, info, "iconD", AndroidIcon(false), kPlain);
  AddPicture(e, info, "iconR", AndroidIcon(true), kPlain);
  info.Int("android", kAndroidNumber);
  dir.AddFile(std::string(kAndroid) + ".img", e.Img(sentinel));

  // Neither an icon nor a definition to dress it by.
  ImgNode shell;
  shell.Property("info").Int("android", kAndroidWithoutDefinitionNumber);
  dir.AddFile(std::string(kAndroidWithoutDefinition) + ".img", e.Img(shell));

  ImgNode heart;
  AddPicture(e, heart.Property("info"), "iconD", AndroidIcon(true), kPlain);
  dir.AddFile(std::string(kAndroidOtherGroup) + ".img", e.Img(heart));
}

void AddTransformationItem(xqwrite::WriterDir& root, const Edition& e) {
  ImgNode potions;
  const struct {
    const char* id;
    QColor liquid;
    int morph;
  } rows[] = {{kMorphPotion, QColor(150, 90, 200), 1000},
              {kMorphPotionNoFile, QColor(160, 160, 170), 990},
              {kMorphPotionNoFrames, QColor(200, 120, 70), 1001}};
  for (const auto& row : rows) {
    ImgNode& item = potions.Property(row.id);
    AddPicture(e, item.Property("info"), "icon", MaskPotionIcon(row.liquid), kPlain);
    item.Property("spec").Int("morph", row.morph).Int("time", 60000);
  }
  root.Dir("Consume").AddFile("0221.img", e.Img(potions));
}

void AddTransformationMorphs(xqwrite::WriterDir& root, const Edition& e) {
  ImgNode empty;
  empty.Property("info").Int("speed", 10);
  root.AddFile(kEmptyMorph, e.Img(empty));
}

void AddTransformationEtc(xqwrite::WriterDir& root, const Edition& e) {
  ImgNode definition;
  definition.Property("info").String("nameTag", kAndroidTagSkin);
  // The skin (its head comes with it), the face and the hair, then the first option of each
  // costume; the coat's second option (the sample cap) is never worn. Skin, face, hair, coat and
  // cape are none of the avatar's first outfit, so the android is told apart from the avatar.
  definition.Property("basic").Int("0", 2001).Int("1", 20001).Int("2", 30030);
  ImgNode& costume = definition.Property("costume");
  costume.Property("coat").Int("0", 1040990).Int("1", 1009901);
  costume.Property("pants").Int("0", 1062055);
  costume.Property("shoes").Int("0", 1072054);
  costume.Property("cape").Int("0", 1102990);
  root.Dir("Android").AddFile("0" + std::to_string(kAndroidNumber) + ".img", e.Img(definition));
}

}  // namespace sample_game::detail

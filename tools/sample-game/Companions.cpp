// Companions of the avatar: a pet with one piece of pet equipment and its name-tag skin, a pet
// whose pictures are missing, a mount with its saddle (and one whose pictures are missing), and two
// chairs: a bench with effect layers and a cushion that carries a chair mount, and a familiar (the
// field's blue snail) with its card and the familiar ring's tag skin. Every id here is made up for the sample folder (the "99x" endings),
// following only the id prefixes the program sorts items by.
#include "Builders.h"
#include "Paint.h"

#include <QLinearGradient>

#include <cmath>

namespace sample_game::detail {

using sample_art::Picture;
using xqwrite::ImgNode;
using namespace sample_art::detail;

namespace {

constexpr const char* kPet = "5000990";  // "Moss Pup"
constexpr const char* kPetWithoutPictures = "5000991";
constexpr const char* kPetHat = "01802990";  // a leaf hat for the moss pup
constexpr const char* kPetTagSkin = "990";
constexpr const char* kMount = "01902990";  // "Moor Ram"
constexpr const char* kMountWithoutPictures = "01902991";
constexpr const char* kSaddle = "01912990";
constexpr const char* kBench = "03010990";    // effect layers, body moved
constexpr const char* kCushion = "03010991";  // carries the chair mount
constexpr const char* kChairMount = "01983990";
constexpr const char* kFamiliar = "9960990";  // listed in FamiliarInfo.img
constexpr const char* kFamiliarUnlisted = "9960991";
constexpr const char* kFamiliarMob = "100100";
constexpr const char* kFamiliarCard = "2870990";
constexpr const char* kFamiliarRing = "01112146";  // the ring whose skin every familiar tag wears
constexpr const char* kFamiliarTagSkin = "familiar";

// Colours only the front of the ram and of its saddle wear.
const QColor kHorn(180, 150, 90);
const QColor kPommel(120, 78, 40);

// The fern bench: a log seat on two stumps, 72 x 34, origin at the middle of its foot.
Picture FernBench() {
  QImage canvas = NewCanvas(72, 34);
  QPainter p(&canvas);
  Prepare(p);
  const QColor bark(130, 90, 55);
  for (int x : {10, 52}) {
    QPainterPath stump;
    stump.addRoundedRect(QRectF(x, 16, 10, 17), 2, 2);
    FillOutlined(p, stump, Dark(bark, 0.2), Dark(bark), 1);
  }
  QPainterPath log;
  log.addRoundedRect(QRectF(2, 8, 68, 10), 5, 5);
  FillOutlined(p, log, bark, Dark(bark), 1.2);
  p.setPen(QPen(QColor(90, 150, 70), 2));
  p.drawLine(QPointF(8, 8), QPointF(14, 1));
  p.drawLine(QPointF(60, 8), QPointF(66, 2));
  p.end();
  Picture picture = Finish(canvas, QPoint(36, 33));
  picture.delay = 200;
  return picture;
}

// Fern fronds that sway over the bench, frame Step of 2.
Picture Fronds(int step) {
  QImage canvas = NewCanvas(80, 40);
  QPainter p(&canvas);
  Prepare(p);
  p.setPen(QPen(QColor(80, 160, 70), 2.5));
  const double sway = step ? 4 : -4;
  for (int i = 0; i < 3; ++i) p.drawLine(QPointF(10 + 30 * i, 38), QPointF(14 + 30 * i + sway, 6));
  p.end();
  Picture picture = Finish(canvas, QPoint(40, 39));
  picture.delay = 300;
  return picture;
}

// A round cushion for the chair mount's seat, 48 x 20, origin at its foot.
Picture Cushion() {
  QImage canvas = NewCanvas(48, 20);
  QPainter p(&canvas);
  Prepare(p);
  QPainterPath round;
  round.addEllipse(QRectF(2, 3, 44, 15));
  FillOutlined(p, round, QColor(120, 90, 170), QColor(60, 40, 90), 1.2);
  p.end();
  Picture picture = Finish(canvas, QPoint(24, 19));
  picture.map["navel"] = QPoint(0, -14);
  return picture;
}

// The moor ram, facing left as the format stores whatever faces a way (the scene mirrors it to face
// right): a shaggy body on four legs with its head and curled horns in front, on the left, 96 x 72,
// origin under the body's middle; its "navel" anchor is where the rider sits, a little behind the
// middle. Step moves the legs; Kneel folds them.
Picture MoorRam(int step, bool kneel) {
  QImage canvas = NewCanvas(96, 72);
  QPainter p(&canvas);
  Prepare(p);
  const QColor wool(236, 228, 210), outline = Dark(wool, 0.6), dark(90, 70, 60);
  const double lift = kneel ? 14 : 0;
  for (int leg = 0; leg < 4; ++leg) {
    const double x = 74 - leg * 16;
    const double swing = kneel ? 0 : ((step + leg) % 2 ? 4 : -4);
    Limb(p, {QPointF(x, 44 + lift), QPointF(x - swing, 70)}, 5, dark, Dark(dark));
  }
  QPainterPath body =
      SmoothClosed({QPointF(82, 34 + lift), QPointF(66, 18 + lift), QPointF(36, 16 + lift), QPointF(14, 26 + lift),
                    QPointF(18, 48 + lift), QPointF(56, 52 + lift), QPointF(80, 48 + lift)});
  FillOutlined(p, body, wool, outline, 1.5);
  QPainterPath head;
  head.addEllipse(QRectF(2, 12 + lift, 20, 16));
  FillOutlined(p, head, dark, Dark(dark), 1);
  p.setPen(QPen(kHorn, 3));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(10, 6 + lift, 14, 14), 150 * 16, -250 * 16);
  p.end();
  Picture picture = Finish(canvas, QPoint(48, 70));
  picture.map["navel"] = QPoint(6, -50 + static_cast<int>(lift));
  return picture;
}

// The saddle on the ram's canvas size and origin: a red blanket under the rider's seat with a
// leather pommel at its front (left) end.
Picture SaddleBlanket(bool kneel) {
  QImage canvas = NewCanvas(96, 72);
  QPainter p(&canvas);
  Prepare(p);
  const double lift = kneel ? 14 : 0;
  QPainterPath blanket;
  blanket.addRoundedRect(QRectF(34, 14 + lift, 30, 16), 4, 4);
  FillOutlined(p, blanket, QColor(190, 50, 50), QColor(90, 20, 20), 1.2);
  QPainterPath pommel;
  pommel.addRoundedRect(QRectF(36, 9 + lift, 7, 9), 3, 3);
  FillOutlined(p, pommel, kPommel, Dark(kPommel), 1);
  p.end();
  return Finish(canvas, QPoint(48, 70));
}

// The moss pup: a round green body with ears, eyes and feet, 40 x 34, origin at the feet's middle.
// Step moves the feet and bobs the body (walking); Hang lifts the paws.
Picture MossPup(int step, bool hang) {
  QImage canvas = NewCanvas(40, 34);
  QPainter p(&canvas);
  Prepare(p);
  const QColor body(120, 180, 90), outline = Dark(body);
  const double bob = step % 2 ? 1.5 : 0;
  // Feet.
  for (int side = 0; side < 2; ++side) {
    const double fx = side ? 25 : 11;
    const double shift = step % 2 ? (side ? -2 : 2) : 0;
    QPainterPath foot;
    foot.addEllipse(QRectF(fx + shift, 27, 6, 6));
    FillOutlined(p, foot, Dark(body, 0.2), outline, 1);
  }
  // Body and ears.
  QPainterPath ear;
  ear.addEllipse(QRectF(7, 3 + bob, 9, 12));
  ear.addEllipse(QRectF(24, 3 + bob, 9, 12));
  FillOutlined(p, ear, Dark(body, 0.15), outline, 1);
  QLinearGradient g(0, 6, 0, 30);
  g.setColorAt(0, Light(body, 0.3));
  g.setColorAt(1, body);
  QPainterPath round;
  round.addEllipse(QRectF(5, 8 + bob, 30, 22));
  FillOutlined(p, round, g, outline, 1.3);
  // Eyes.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(30, 30, 30));
  p.drawEllipse(QPointF(15, 17 + bob), 2, 2.5);
  p.drawEllipse(QPointF(25, 17 + bob), 2, 2.5);
  if (hang) {
    // Paws held up.
    QPainterPath paw;
    paw.addEllipse(QRectF(4, 2, 6, 6));
    paw.addEllipse(QRectF(30, 2, 6, 6));
    FillOutlined(p, paw, Light(body, 0.2), outline, 1);
  }
  p.end();
  Picture picture = Finish(canvas, QPoint(20, 33));
  picture.delay = 180;
  return picture;
}

// A leaf hat that sits on the pup's head, drawn on the pup's own canvas size and origin.
Picture LeafHat(int step) {
  QImage canvas = NewCanvas(40, 34);
  QPainter p(&canvas);
  Prepare(p);
  const double bob = step % 2 ? 1.5 : 0;
  QPainterPath leaf =
      SmoothClosed({QPointF(10, 8 + bob), QPointF(20, 0 + bob), QPointF(31, 7 + bob), QPointF(20, 11 + bob)});
  FillOutlined(p, leaf, QColor(210, 150, 60), QColor(110, 70, 20), 1.2);
  p.setPen(QPen(QColor(110, 70, 20), 1));
  p.drawLine(QPointF(12, 8 + bob), QPointF(29, 6 + bob));
  p.end();
  Picture picture = Finish(canvas, QPoint(20, 33));
  picture.delay = 180;
  return picture;
}

// A 32 x 32 icon (origin at the bottom left) of a picture scaled into it.
Picture IconOf(const Picture& picture) {
  QImage canvas = NewCanvas(32, 32);
  QPainter p(&canvas);
  Prepare(p);
  const QImage scaled = picture.image.scaled(30, 30, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  p.drawImage(QPointF((32 - scaled.width()) / 2.0, 31 - scaled.height()), scaled);
  p.end();
  return Finish(canvas, QPoint(0, 32));
}

// The actions a pet (or a piece of its equipment) shows: stand0 and move of two frames, hang of one.
template <class Draw>
void AddPetActions(const Edition& e, ImgNode& parent, const std::string& parentPath, Draw draw) {
  PictureWriter w(e);
  const std::string base = parentPath.empty() ? std::string() : parentPath + "/";
  ImgNode& stand = parent.Property("stand0");
  for (int f = 0; f < 2; ++f) w.Add(stand, base + "stand0", std::to_string(f), draw(0, false), kPlain);
  ImgNode& move = parent.Property("move");
  for (int f = 0; f < 2; ++f) w.Add(move, base + "move", std::to_string(f), draw(f, false), kPlain);
  w.Add(parent.Property("hang"), base + "hang", "0", draw(0, true), kPlain);
}

// The pet's tag: a leafy plate cut into west, centre and east pieces.
void AddPetTagSkin(const Edition& e, ImgNode& parent, const char* name = kPetTagSkin) {
  constexpr int kCap = 8, kCentre = 4, kHeight = 17;
  const int width = 2 * kCap + kCentre;
  QImage canvas = NewCanvas(width, kHeight);
  QPainter p(&canvas);
  Prepare(p);
  QPainterPath plate;
  plate.addRoundedRect(QRectF(0.75, 0.75, width - 1.5, kHeight - 1.5), 6, 6);
  FillOutlined(p, plate, QColor(220, 240, 200), QColor(70, 120, 50), 1.5);
  p.end();
  ImgNode& skin = parent.Property(name);
  AddPicture(e, skin, "w", Finish(canvas.copy(0, 0, kCap, kHeight), QPoint(0, 4)), kPlain);
  AddPicture(e, skin, "c", Finish(canvas.copy(kCap, 0, kCentre, kHeight), QPoint(0, 4)), kPlain);
  AddPicture(e, skin, "e", Finish(canvas.copy(kCap + kCentre, 0, kCap, kHeight), QPoint(0, 4)), kPlain);
  skin.Int("clr", static_cast<std::int32_t>(0xFF2E5A1Eu));
}

// The ram's actions (frames with one picture "0" and a delay); Saddle draws the blanket instead.
void AddMountActions(const Edition& e, ImgNode& parent, bool saddle) {
  struct Action {
    const char* name;
    int frames;
    bool kneel;
  };
  const Action actions[] = {
      {"stand1", 2, false}, {"walk1", 3, false}, {"jump", 1, false}, {"prone", 1, true}, {"sit", 1, true}};
  for (const Action& a : actions) {
    ImgNode& action = parent.Property(a.name);
    for (int f = 0; f < a.frames; ++f) {
      ImgNode& frame = action.Property(std::to_string(f));
      AddPicture(e, frame, "0", saddle ? SaddleBlanket(a.kneel) : MoorRam(f, a.kneel), kPlain);
      if (!saddle) frame.Int("delay", 150 + 30 * f);
    }
  }
}

}  // namespace

void AddCompanionStrings(xqwrite::WriterDir& root, const Edition& e, ImgNode& consume, ImgNode& eqpRoot) {
  consume.Property(kFamiliarCard).String("name", "Moss Creeper Card");
  ImgNode familiars;
  familiars.Property(kFamiliar).String("name", "Moss Creeper");
  root.AddFile("Familiar.img", e.Img(familiars));

  ImgNode pets;
  pets.Property(kPet).String("name", "Moss Pup");
  pets.Property(kPetWithoutPictures).String("name", "Hollow Wisp");
  root.AddFile("Pet.img", e.Img(pets));
  eqpRoot.Property("PetEquip").Property(std::string(kPetHat).substr(1)).String("name", "Autumn Leaf Hat");
  ImgNode& taming = eqpRoot.Property("Taming");
  taming.Property(std::string(kMount).substr(1)).String("name", "Moor Ram");
  taming.Property(std::string(kMountWithoutPictures).substr(1)).String("name", "Paper Ram");
}

void AddCompanionCharacter(xqwrite::WriterDir& root, const Edition& e) {
  ImgNode hat;
  AddPicture(e, hat.Property("info"), "icon", IconOf(LeafHat(0)), kPlain);
  AddPetActions(e, hat.Property(kPet), kPet, [](int step, bool) { return LeafHat(step); });
  root.Dir("PetEquip").AddFile(std::string(kPetHat) + ".img", e.Img(hat));

  // The ram kneels for the rider's "sit"; it lists no "jump" character action, so a jumping rider
  // takes the one of "walk1".
  xqwrite::WriterDir& taming = root.Dir("TamingMob");
  ImgNode ram;
  AddPicture(e, ram.Property("info"), "icon", IconOf(MoorRam(0, false)), kPlain);
  ram.Property("characterAction").String("stand1", "sit").String("walk1", "stand1").String("prone", "prone");
  AddMountActions(e, ram, false);
  taming.AddFile(std::string(kMount) + ".img", e.Img(ram));
  ImgNode saddle;
  AddMountActions(e, saddle.Property(std::string(kMount).substr(1)), true);
  taming.AddFile(std::string(kSaddle) + ".img", e.Img(saddle));
  ImgNode paper;
  AddPicture(e, paper.Property("info"), "icon", IconOf(MoorRam(1, true)), kPlain);
  taming.AddFile(std::string(kMountWithoutPictures) + ".img", e.Img(paper));

  // The cushion's chair mount: only a "sit" picture and the rider's sit action.
  ImgNode seat;
  ImgNode& sitFrame = seat.Property("sit").Property("0");
  AddPicture(e, sitFrame, "0", Cushion(), kPlain);
  sitFrame.Int("delay", 200);
  seat.Property("characterAction").String("sit", "sit");
  taming.AddFile(std::string(kChairMount) + ".img", e.Img(seat));

  // Familiars (the newer data: FamiliarInfo.img of the Etc archive lists the first only).
  for (const char* id : {kFamiliar, kFamiliarUnlisted}) {
    ImgNode familiar;
    familiar.Property("info").Int("MobID", std::stoi(kFamiliarMob)).Int("monsterCardID", std::stoi(kFamiliarCard));
    root.Dir("Familiar").AddFile(std::string(id) + ".img", e.Img(familiar));
  }
  ImgNode ring;
  ImgNode& ringInfo = ring.Property("info");
  AddPicture(e, ringInfo, "icon", IconOf(MossPup(0, false)), kPlain);
  ringInfo.String("nameTag", kFamiliarTagSkin);
  root.Dir("Ring").AddFile(std::string(kFamiliarRing) + ".img", e.Img(ring));
}

void AddCompanionItem(xqwrite::WriterDir& root, const Edition& e) {
  xqwrite::WriterDir& pets = root.Dir("Pet");
  ImgNode pup;
  ImgNode& info = pup.Property("info");
  AddPicture(e, info, "icon", IconOf(MossPup(0, false)), kPlain);
  AddPicture(e, info, "iconD", IconOf(MossPup(1, false)), kPlain);
  info.String("nameTag", kPetTagSkin);
  AddPetActions(e, pup, "", [](int step, bool hang) { return MossPup(step, hang); });
  pets.AddFile(std::string(kPet) + ".img", e.Img(pup));

  // Only an icon: no pictures to show.
  ImgNode wisp;
  AddPicture(e, wisp.Property("info"), "iconD", IconOf(LeafHat(1)), kPlain);
  pets.AddFile(std::string(kPetWithoutPictures) + ".img", e.Img(wisp));

  // Chairs.
  ImgNode chairs;
  ImgNode& bench = chairs.Property(kBench);
  ImgNode& benchInfo = bench.Property("info");
  AddPicture(e, benchInfo, "icon", IconOf(FernBench()), kPlain);
  benchInfo.Vector("bodyRelMove", 10, -5);
  AddPicture(e, bench.Property("effect"), "0", FernBench(), kPlain);
  ImgNode& fronds = bench.Property("effect2");
  for (int f = 0; f < 2; ++f) AddPicture(e, fronds, std::to_string(f), Fronds(f), kPlain);
  fronds.Int("pos", 1);
  ImgNode& cushion = chairs.Property(kCushion);
  ImgNode& cushionInfo = cushion.Property("info");
  AddPicture(e, cushionInfo, "icon", IconOf(Cushion()), kPlain);
  cushionInfo.Int("tamingMob", std::stoi(std::string(kChairMount).substr(1)));
  root.Dir("Install").AddFile("0301.img", e.Img(chairs));

  // The familiar's card.
  ImgNode cards;
  AddPicture(e, cards.Property("0" + std::string(kFamiliarCard)).Property("info"), "icon", IconOf(LeafHat(0)), kPlain);
  root.Dir("Consume").AddFile("0287.img", e.Img(cards));
}

void AddCompanionInstallNames(ImgNode& ins) {
  ins.Property(std::string(kBench).substr(1)).String("name", "Fern Bench").String("desc", "A log to rest on.");
  ins.Property(std::string(kCushion).substr(1)).String("name", "Violet Cushion");
}

void AddCompanionTagSkins(const Edition& e, ImgNode& tags) {
  AddPetTagSkin(e, tags.Property("pet"));
  AddPetTagSkin(e, tags, kFamiliarTagSkin);
}

void AddCompanionEtc(xqwrite::WriterDir& root, const Edition& e) {
  ImgNode info;
  info.Property(kFamiliar).Int("consume", std::stoi(kFamiliarCard)).Int("mob", std::stoi(kFamiliarMob));
  root.AddFile("FamiliarInfo.img", e.Img(info));
}

}  // namespace sample_game::detail

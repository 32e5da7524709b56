// The wardrobe: equipment of every kind the avatar builder offers (the avatar's own head, face and
// hair and a second head, faces and hairs of both id ranges, caps of both ranges, coats, a long coat,
// a cape, a shield, gloves, a cash weapon and three face accessories), each with the picture the
// builder shows for it (info/icon; default/face, default/hairOverHead and front/head for faces,
// hairs and heads) and, but for the heads, its name in String.xq/Eqp.img; one coat has no icon at
// all.
#include "Builders.h"
#include "Paint.h"

#include <cstdio>

namespace sample_game::detail {

using sample_art::Picture;
using xqwrite::ImgNode;

namespace {

const Storage kWardrobeStorage{kArgb8888};

std::string Id8(int id) {
  char text[16];
  std::snprintf(text, sizeof text, "%08d", id);
  return text;
}

// The child Name of Parent, added when it has none (names in a property list are unique).
ImgNode& ChildOf(ImgNode& parent, const std::string& name) {
  for (const auto& child : parent.Children())
    if (child->name == name) return *child;
  return parent.Property(name);
}

// A 32 x 32 icon (origin at the bottom left) showing the picture scaled to fit.
Picture IconFrom(const Picture& picture) {
  QImage canvas = sample_art::detail::NewCanvas(32, 32);
  QPainter p(&canvas);
  sample_art::detail::Prepare(p);
  const QImage& img = picture.image;
  const double scale = std::min({1.0, 28.0 / std::max(1, img.width()), 28.0 / std::max(1, img.height())});
  const QSizeF size(img.width() * scale, img.height() * scale);
  p.drawImage(QRectF(QPointF((32 - size.width()) / 2, (32 - size.height()) / 2), size), img);
  p.end();
  return sample_art::detail::Finish(canvas, QPoint(0, 32));
}

// The picture in another colour: every pixel takes Colour, keeping its alpha and its shading.
Picture Tinted(const Picture& picture, QColor colour) {
  Picture out = picture;
  QImage image = picture.image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const int alpha = qAlpha(row[x]);
      if (alpha == 0) continue;
      const int shade = qGray(row[x]);
      const auto scale = [shade](int c) { return std::min(255, c * (96 + shade) / 224); };
      row[x] = qRgba(scale(colour.red()), scale(colour.green()), scale(colour.blue()), alpha);
    }
  }
  out.image = image;
  return out;
}

// A small picture drawn around its origin (the middle), anchored to the brow or the navel at Offset.
Picture Trinket(int w, int h, const std::string& z, const std::string& anchor, QPoint offset,
                const std::function<void(QPainter&)>& draw) {
  QImage canvas = sample_art::detail::NewCanvas(w, h);
  {
    QPainter p(&canvas);
    sample_art::detail::Prepare(p);
    draw(p);
  }
  Picture picture = sample_art::detail::Finish(canvas, QPoint(w / 2, h / 2));
  picture.map[anchor] = -offset;
  picture.z = z;
  return picture;
}

// The same picture in every frame of every body action.
sample_art::ItemActions Still(const std::string& name, const Picture& picture) {
  sample_art::ItemActions item;
  for (const auto& [action, count] : sample_art::AvatarActions()) {
    sample_art::Action frames(static_cast<std::size_t>(count));
    for (sample_art::AvatarFrame& frame : frames) frame.parts[name] = picture;
    item[action] = std::move(frames);
  }
  return item;
}

// The pictures of an item with every picture named From renamed To, tinted and put on layer Z.
sample_art::ItemActions Restyled(const sample_art::ItemActions& item, const std::string& from, const std::string& to,
                                 QColor colour, const std::string& z) {
  sample_art::ItemActions out;
  for (const auto& [action, frames] : item) {
    sample_art::Action copy;
    for (const sample_art::AvatarFrame& frame : frames) {
      sample_art::AvatarFrame f;
      f.delay = frame.delay;
      for (const auto& [name, picture] : frame.parts) {
        if (name != from) continue;
        Picture p = Tinted(picture, colour);
        if (!z.empty()) p.z = z;
        f.parts[to] = p;
      }
      if (!f.parts.empty()) copy.push_back(std::move(f));
    }
    if (!copy.empty()) out[action] = std::move(copy);
  }
  return out;
}

// Two items worn together as one (a long coat from a coat and pants).
sample_art::ItemActions Joined(const sample_art::ItemActions& a, const sample_art::ItemActions& b) {
  sample_art::ItemActions out = a;
  for (const auto& [action, frames] : b) {
    sample_art::Action& into = out[action];
    if (into.size() < frames.size()) into.resize(frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i)
      for (const auto& [name, picture] : frames[i].parts) into[i].parts[name] = picture;
  }
  return out;
}

struct Garment {
  std::string folder;  // Character folder without "/"
  int id;
  std::string name;   // String.xq name; "" for none
  std::string vslot;  // "" writes no info at all
  bool icon;          // info/icon is written
  sample_art::ItemActions actions;
};

void WriteFrames(PictureWriter& w, ImgNode& parent, const std::string& parentPath,
                 const sample_art::ItemActions& item) {
  for (const auto& [action, frames] : item) {
    ImgNode& a = parent.Property(action);
    for (std::size_t f = 0; f < frames.size(); ++f) {
      const std::string path = (parentPath.empty() ? "" : parentPath + "/") + action + "/" + std::to_string(f);
      ImgNode& frame = a.Property(std::to_string(f));
      for (const auto& [name, picture] : frames[f].parts) w.Add(frame, path, name, picture, kWardrobeStorage);
      if (frames[f].delay != 0) frame.Int("delay", frames[f].delay);
    }
  }
}

const Picture& FirstPicture(const sample_art::ItemActions& item) {
  const auto& frames = item.count("stand1") ? item.at("stand1") : item.begin()->second;
  return frames.front().parts.begin()->second;
}

std::vector<std::uint8_t> GarmentImg(const Edition& e, const Garment& g, const std::string& innerNode = {}) {
  ImgNode root;
  PictureWriter w(e);
  if (!g.vslot.empty()) {
    ImgNode& info = root.Property("info");
    if (g.icon) {
      const Picture icon = IconFrom(FirstPicture(g.actions));
      AddPicture(e, info, "icon", icon, kWardrobeStorage);
      AddPicture(e, info, "iconRaw", icon, kWardrobeStorage);
    }
    info.String("islot", g.vslot.substr(0, 2)).String("vslot", g.vslot).Int("reqLevel", 0);
    info.Int("cash", innerNode.empty() ? 0 : 1);
  }
  if (innerNode.empty())
    WriteFrames(w, root, "", g.actions);
  else
    WriteFrames(w, root.Property(innerNode), innerNode, g.actions);
  return e.Img(root);
}

sample_art::Look LookWith(QColor hair, QColor coat, QColor pants, QColor cap, QColor eyes) {
  sample_art::Look look;
  look.hair = hair;
  look.coat = coat;
  look.coatTrim = sample_art::detail::Light(coat, 0.5);
  look.pants = pants;
  look.cap = cap;
  look.eyes = eyes;
  return look;
}

std::vector<Garment> Garments() {
  using sample_art::detail::Dark;
  const sample_art::Look green =
      LookWith(QColor(230, 196, 90), QColor(70, 150, 80), QColor(90, 70, 50), QColor(200, 80, 60), QColor(40, 110, 60));
  const sample_art::Look violet = LookWith(QColor(40, 40, 48), QColor(120, 70, 180), QColor(40, 40, 60),
                                           QColor(240, 200, 80), QColor(120, 40, 120));
  const sample_art::Look longHair = [] {
    sample_art::Look look = LookWith(QColor(200, 90, 40), QColor(206, 62, 52), QColor(58, 78, 140),
                                     QColor(52, 118, 196), QColor(52, 42, 96));
    look.longHair = true;
    return look;
  }();
  const Picture shield = Trinket(26, 30, "hand", "navel", QPoint(-10, -2), [](QPainter& p) {
    QPainterPath path;
    path.moveTo(2, 3);
    path.quadTo(13, -1, 24, 3);
    path.quadTo(24, 20, 13, 28);
    path.quadTo(2, 20, 2, 3);
    sample_art::detail::FillOutlined(p, path, QColor(150, 100, 50), QColor(70, 44, 20), 1.6);
    p.setPen(QPen(QColor(200, 200, 210), 2));
    p.drawLine(QPointF(13, 4), QPointF(13, 25));
  });
  const Picture cheeks = Trinket(24, 8, "hairOverHead", "brow", QPoint(0, 14), [](QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 110, 130, 150));
    p.drawEllipse(QRectF(1, 1, 7, 5));
    p.drawEllipse(QRectF(16, 1, 7, 5));
  });
  const Picture glasses = Trinket(26, 10, "hairOverHead", "brow", QPoint(-2, 8), [](QPainter& p) {
    p.setPen(QPen(QColor(40, 40, 50), 1.5));
    p.setBrush(QColor(200, 230, 255, 90));
    p.drawEllipse(QRectF(1, 1, 9, 8));
    p.drawEllipse(QRectF(15, 1, 9, 8));
    p.drawLine(QPointF(10, 4), QPointF(15, 4));
  });
  const Picture earring = Trinket(6, 10, "hairOverHead", "brow", QPoint(10, 12), [](QPainter& p) {
    p.setPen(QPen(QColor(120, 120, 130), 1));
    p.setBrush(QColor(220, 220, 235));
    p.drawEllipse(QRectF(1, 3, 4, 6));
  });
  const sample_art::ItemActions coat = sample_art::CoatItem(green);
  return {
      {"Coat", 1040990, "Green Jerkin", "Ma", true, coat},
      {"Coat", 1040009, "Plain Smock", "Ma", false, sample_art::CoatItem(violet)},
      {"Longcoat", 1050990, "Violet Robe", "MaPn", true,
       Joined(Restyled(sample_art::CoatItem(violet), "mailChest", "mailChest", QColor(120, 70, 180), ""),
              Restyled(sample_art::PantsItem(violet), "pants", "pants", QColor(100, 60, 160), ""))},
      {"Cape", 1102990, "Traveller's Cape", "Sr", true,
       Restyled(coat, "mailChest", "cape", Dark(QColor(60, 90, 160), 0.1), "backHair")},
      {"Shield", 1092990, "Oak Buckler", "Si", true, Still("shield", shield)},
      {"Glove", 1082990, "Fernweave Gloves", "Gv", true,
       Restyled(sample_art::BodyItem(green), "arm", "glove", QColor(150, 110, 70), "")},
      {"Cap", 1002990, "Sun Hat", "Cp", true, sample_art::CapItem(green)},
      {"Cap", 1004990, "Night Cap", "Cp", true, sample_art::CapItem(violet)},
      {"Accessory", 1012990, "Rosy Cheeks", "Af", true, Still("accessoryFace", cheeks)},
      {"Accessory", 1022990, "Round Glasses", "Ay", true, Still("accessoryEye", glasses)},
      {"Accessory", 1032990, "Silver Earring", "Ae", true, Still("accessoryEar", earring)},
      {"Hair", 30020, "Chestnut Mop", "", false, sample_art::HairItem(sample_art::DefaultLook())},
      {"Hair", 30030, "Sandy Crop", "", false, sample_art::HairItem(green)},
      {"Hair", 40010, "Long Copper", "", false, sample_art::HairItem(longHair)},
      {"Face", 20000, "Bright Look", "", false, sample_art::FaceItem(sample_art::DefaultLook())},
      {"Face", 20001, "Keen Look", "", false, sample_art::FaceItem(green)},
      {"Face", 24001, "Calm Look", "", false, sample_art::FaceItem(violet)},
  };
}

// Faces and hairs show their default look under "default" itself (default/face,
// default/hairOverHead), as the builder's thumbnails read them.
std::vector<std::uint8_t> FaceOrHairImg(const Edition& e, const Garment& g) {
  ImgNode root;
  PictureWriter w(e);
  sample_art::ItemActions actions = g.actions;
  ImgNode& def = root.Property("default");
  if (g.folder == "Face") {
    const Picture face = actions.at("default").front().parts.at("face");
    actions.erase("default");
    w.Add(def, "default", "face", face, kWardrobeStorage);
  } else {
    const auto& parts = actions.at("stand1").front().parts;
    w.Add(def, "default", "hairOverHead", parts.at("hairOverHead"), kWardrobeStorage);
    w.Add(def, "default", "hair", parts.at("hair"), kWardrobeStorage);
  }
  WriteFrames(w, root, "", actions);
  return e.Img(root);
}

// A head that also shows itself from the front ("front/head").
std::vector<std::uint8_t> HeadImg(const Edition& e, const sample_art::Look& look) {
  ImgNode root;
  PictureWriter w(e);
  const sample_art::ItemActions head = sample_art::HeadItem(look);
  w.Add(root.Property("front"), "front", "head", FirstPicture(head), kWardrobeStorage);
  WriteFrames(w, root, "", head);
  return e.Img(root);
}

// A second body (stand1/0/body, as every body has).
std::vector<std::uint8_t> BodyImg(const Edition& e) {
  sample_art::Look look;
  look.skin = QColor(226, 180, 140);
  ImgNode root;
  PictureWriter w(e);
  WriteFrames(w, root, "", sample_art::BodyItem(look));
  return e.Img(root);
}

}  // namespace

void AddWardrobeCharacter(xqwrite::WriterDir& root, const Edition& e) {
  root.AddFile(Id8(2001) + ".img", BodyImg(e));
  root.AddFile(Id8(12000) + ".img", HeadImg(e, sample_art::DefaultLook()));
  sample_art::Look tanned;
  tanned.skin = QColor(226, 180, 140);
  root.AddFile(Id8(12001) + ".img", HeadImg(e, tanned));
  for (const Garment& g : Garments()) {
    xqwrite::WriterDir& dir = root.Dir(g.folder);
    if (g.folder == "Face" || g.folder == "Hair")
      dir.AddFile(Id8(g.id) + ".img", FaceOrHairImg(e, g));
    else
      dir.AddFile(Id8(g.id) + ".img", GarmentImg(e, g));
  }
  // A cash weapon keeps its pictures under the number of the weapon kind it looks like.
  const Garment cashSword{
      "Weapon", 1702990, "Paper Fan",
      "WpSi",   true,    Restyled(sample_art::WeaponItem({}), "weapon", "weapon", QColor(240, 170, 200), "")};
  root.Dir("Weapon").AddFile(Id8(cashSword.id) + ".img", GarmentImg(e, cashSword, "30"));
}

void AddWardrobeStrings(ImgNode& eqpRoot) {
  for (const Garment& g : Garments()) ChildOf(ChildOf(eqpRoot, g.folder), std::to_string(g.id)).String("name", g.name);
  ChildOf(ChildOf(eqpRoot, "Weapon"), "1702990").String("name", "Paper Fan");
}

}  // namespace sample_game::detail

// The archives of everything that is not a map: names, life, sounds, the character and its
// equipment, the z-map, effects, a skill, items, a morph, UI balloons and a small Etc.
#include "Builders.h"
#include "Inventory.h"
#include "Paint.h"

#include <cstdio>

namespace sample_game::detail {

using sample_art::Picture;
using xqwrite::ImgNode;

namespace {

// Full ARGB8888 pixels in scrambled blocks; BuildMob uses it for the blob mob.
const Storage kScrambled{kArgb8888, xqwrite::BlockForm::Scrambled};
// ARGB4444 pixels in scrambled blocks; the cap and every damage-digit set except the red ones use
// it.
const Storage kSmallScrambled{kArgb4444, xqwrite::BlockForm::Scrambled};

// Zero-pads an id to eight digits: 1009901 becomes "01009901" and 2000003 becomes "02000003". The
// 16-byte buffer holds any int, sign included, plus the terminator.
std::string Id8(int id) {
  char text[16];
  std::snprintf(text, sizeof text, "%08d", id);
  return text;
}

// --- Character -------------------------------------------------------------------------------------

struct Equip {
  // The folder keeps its trailing slash, which BuildCharacter strips to name the directory. An
  // empty vslot makes EquipImg write no info node, and the first two characters of vslot become
  // the islot ("WpSi" gives "Wp").
  std::string folder;  // "" for body and head (archive root)
  int id;
  std::string vslot;
  sample_art::ItemActions actions;
};

// Fields not set here keep the defaults of sample_art::Look.
sample_art::Look MorphLook() {
  sample_art::Look look;
  look.hair = QColor(60, 60, 70);
  look.coat = QColor(120, 70, 180);
  look.coatTrim = QColor(230, 230, 240);
  look.pants = QColor(40, 40, 60);
  look.cap = QColor(200, 60, 120);
  return look;
}

// The look of NPC 9900102; BuildNpc stores it small.
sample_art::Look SmithLook() {
  sample_art::Look look;
  look.skin = QColor(236, 196, 160);
  look.hair = QColor(60, 40, 30);
  look.coat = QColor(140, 96, 60);
  look.coatTrim = QColor(210, 180, 120);
  look.pants = QColor(70, 60, 54);
  look.shoes = QColor(50, 40, 34);
  look.cap = QColor(90, 90, 100);
  return look;
}

// A 32 x 32 item icon (origin at the bottom left) showing Picture scaled to fit.
Picture IconOf(const Picture& picture) {
  // Draws the picture centred on a 32 x 32 canvas; the origin (0, 32) handed to Finish is the
  // bottom-left corner.
  QImage canvas = sample_art::detail::NewCanvas(32, 32);
  QPainter p(&canvas);
  sample_art::detail::Prepare(p);
  const QImage& img = picture.image;
  // The scale never exceeds 1, so small pictures keep their size and larger ones shrink to fit 28
  // pixels, which leaves at least a 2-pixel margin. A 56 x 40 picture scales by 0.5 to 28 x 20 and
  // is drawn at (2, 6).
  const double scale = std::min({1.0, 28.0 / img.width(), 28.0 / img.height()});
  const QSizeF size(img.width() * scale, img.height() * scale);
  p.drawImage(QRectF(QPointF((32 - size.width()) / 2, (32 - size.height()) / 2), size), img);
  p.end();
  return sample_art::detail::Finish(canvas, QPoint(0, 32));
}

// Action order: the body's actions first, then anything else the item has.
std::vector<std::string> ActionOrder(const sample_art::ItemActions& item, const std::vector<std::string>& preferred) {
  // Preferred names come first, in their given order but only where the item has them; the rest
  // follow in the item's own iteration order, each once. With preferred {stand1, walk1} and item
  // actions {walk1, shoot}, the order is walk1, shoot.
  std::vector<std::string> order;
  for (const std::string& a : preferred)
    if (item.count(a)) order.push_back(a);
  for (const auto& [a, frames] : item)
    if (std::find(order.begin(), order.end(), a) == order.end()) order.push_back(a);
  return order;
}

// Gives the avatar's action names in the order AvatarActions yields them; WriteActions uses them
// as the preferred order.
std::vector<std::string> BodyActionNames() {
  std::vector<std::string> names;
  for (const auto& [name, count] : sample_art::AvatarActions()) names.push_back(name);
  return names;
}

// The actions of an item: <action>/<frame>/<picture>, with the frame's delay when it has one.
void WriteActions(PictureWriter& w, ImgNode& root, const sample_art::ItemActions& item,
                  const std::vector<std::string>& order, Storage storage) {
  // Each part of frame f is written under the path action/f; a delay of 0 means no delay key is
  // written.
  for (const std::string& action : ActionOrder(item, order)) {
    ImgNode& a = root.Property(action);
    const sample_art::Action& frames = item.at(action);
    for (std::size_t f = 0; f < frames.size(); ++f) {
      const std::string path = action + "/" + std::to_string(f);
      ImgNode& frame = a.Property(std::to_string(f));
      for (const auto& [name, picture] : frames[f].parts) w.Add(frame, path, name, picture, storage);
      if (frames[f].delay != 0) frame.Int("delay", frames[f].delay);
    }
  }
}

// Items with an empty vslot, such as the body, get no info node; the others get an icon, slot data
// and, for weapons, attack data. The icon is taken from the first part of the first frame of
// stand1, or of the first action if there is no stand1, so the item needs at least one action
// whose first frame has a part.
std::vector<std::uint8_t> EquipImg(const Edition& e, const Equip& item, Storage storage) {
  ImgNode root;
  PictureWriter w(e);
  if (!item.vslot.empty()) {
    ImgNode& info = root.Property("info");
    // The icon shows the item's first picture of its stand.
    const auto& stand = item.actions.count("stand1") ? item.actions.at("stand1") : item.actions.begin()->second;
    const Picture icon = IconOf(stand.front().parts.begin()->second);
    AddPicture(e, info, "icon", icon, kPlain);
    AddPicture(e, info, "iconRaw", icon, kPlain);
    // The islot is the first two letters of vslot; cash and reqLevel are 0 for every sample item.
    info.String("islot", item.vslot.substr(0, 2)).String("vslot", item.vslot).Int("cash", 0).Int("reqLevel", 0);
    // The afterImage value names swordOL.img, which BuildCharacter writes, and sfx names swordL in
    // the sound archive's Weapon.img.
    if (item.folder == "Weapon/") {
      info.String("afterImage", "swordOL").String("sfx", "swordL").Int("attackSpeed", 6).Int("attack", 1);
      info.Int("walk", 1).Int("stand", 1).Int("incPAD", 17);
    }
  }
  WriteActions(w, root, item.actions, BodyActionNames(), storage);
  return e.Img(root);
}

// Builds the trail of the swingO1 action, its lt/rb box and the trail pictures under frame "1".
std::vector<std::uint8_t> AfterImage(const Edition& e) {
  ImgNode root;
  ImgNode& swing = root.Property("0").Property("swingO1");
  swing.Vector("lt", -95, -75).Vector("rb", -5, 5);
  ImgNode& frame = swing.Property("1");  // the trail starts with the swing's second body frame
  const sample_art::Frames trail = SwordTrail();
  for (std::size_t i = 0; i < trail.size(); ++i) AddPicture(e, frame, std::to_string(i), trail[i], kPlain);
  return e.Img(root);
}

// --- Life ------------------------------------------------------------------------------------------

std::vector<std::uint8_t> MobImg(const Edition& e, sample_art::MobKind kind, QColor colour, int level, int hp,
                                 int speed, Storage storage) {
  // Stats are derived from the level: PADamage is 8 + level and exp is 3 x level, so the level-2
  // snail gets 10 and 6. Only stand, move, hit1 and die1 are written, each only if MobActions
  // gives it.
  ImgNode root;
  ImgNode& info = root.Property("info");
  info.Int("level", level).Int("maxHP", hp).Int("maxMP", 0).Int("speed", speed).Int("PADamage", 8 + level);
  info.Int("exp", 3 * level).Int("bodyAttack", 1).Int("pushed", 1).Int("noFlip", 0);
  PictureWriter w(e);
  const auto actions = sample_art::MobActions(kind, colour);
  for (const std::string name : {"stand", "move", "hit1", "die1"}) {
    if (!actions.count(name)) continue;
    ImgNode& a = root.Property(name);
    const sample_art::Frames& frames = actions.at(name);
    for (std::size_t f = 0; f < frames.size(); ++f) w.Add(a, name, std::to_string(f), frames[f], storage);
  }
  return e.Img(root);
}

// Writes the stand and speak actions, both looked up with at(), so NpcActions must give both; info
// marks the NPC as able to speak.
std::vector<std::uint8_t> NpcImg(const Edition& e, const sample_art::Look& look, Storage storage) {
  ImgNode root;
  root.Property("info").Int("speak", 1);
  PictureWriter w(e);
  const auto actions = sample_art::NpcActions(look);
  for (const std::string name : {"stand", "speak"}) {
    ImgNode& a = root.Property(name);
    const sample_art::Frames& frames = actions.at(name);
    for (std::size_t f = 0; f < frames.size(); ++f) w.Add(a, name, std::to_string(f), frames[f], storage);
  }
  return e.Img(root);
}

// Index i names item 2000000 + i; the 22 entries match the 22-step loops of BuildString and
// BuildItem.
const char* const kPotionNames[22] = {
    "Heather Draught", "Tarn Water",    "Ember Cordial", "Moor Mist",     "Violet Elixir", "Green Draught",
    "Honey Tonic",     "Rose Water",    "Red Elixir",    "Blue Elixir",   "Sunset Brew",   "Milk Tea",
    "Plum Cordial",    "Herb Tonic",    "Golden Syrup",  "Berry Cordial", "Lantern Brew",  "Brass Kettle Tea",
    "Amber Drop",      "Pearl Draught", "Night Elixir",  "Fern Tonic"};

// The sample's skills: ids of the skill picker's fixed list, each in its own book (id div 10000).
struct SampleSkill {
  // singleHit sets mobCount 6 instead of 8, ball adds bulletSpeed and projectile frames, tiles
  // adds three ground-flame variants, and nestedEffect moves the effect frames one level down.
  // BuildSkill names each image after the id without its last four digits, so "2121007" goes into
  // "212.img".
  std::string id, name, desc;
  QColor iconFrom, iconTo;
  QPoint lt, rb;  // the hit box, facing left
  bool singleHit = false, ball = false, tiles = false, nestedEffect = false;
};

// Four skills; PickerSkillNames keeps this order.
std::vector<SampleSkill> SampleSkills() {
  return {
      {"1001005", "Sweeping Cut", "Strikes up to six foes in front once each.", QColor(250, 220, 120),
       QColor(210, 120, 40), QPoint(-160, -80), QPoint(10, 10), true, false, false, false},
      {"2121007", "Ember Field", "Sets the ground ablaze and scorches every foe nearby six times.",
       QColor(255, 190, 120), QColor(220, 60, 30), QPoint(-260, -120), QPoint(260, 20), false, false, true, true},
      {"3121015", "Storm Bolt", "Throws a bolt of lightning and shocks the foes in front six times.",
       QColor(190, 230, 255), QColor(50, 110, 220), QPoint(-220, -70), QPoint(-10, 10), false, true, false, false},
      {"5101004", "Quick Flurry", "A flurry of blows on the foes right in front.", QColor(220, 255, 200),
       QColor(60, 160, 80), QPoint(-120, -70), QPoint(0, 10), false, false, false, false},
  };
}

}  // namespace

// Gives the names in the order of SampleSkills.
std::vector<std::string> PickerSkillNames() {
  std::vector<std::string> names;
  for (const SampleSkill& sample : SampleSkills()) names.push_back(sample.name);
  return names;
}

// --- Builders --------------------------------------------------------------------------------------

void BuildString(const Edition& e, xqwrite::WriterDir& root) {
  // Map names are grouped by region, with existing children searched first so that maps of one
  // region share its node. Each map is keyed by its id without leading zeros ("000010000" gives
  // "10000"); an id of only zeros would make find_first_not_of return npos and substr throw.
  ImgNode map;
  for (const MapName& n : MapNames()) {
    ImgNode* region = nullptr;
    for (const auto& child : map.Children())
      if (child->name == n.region) region = child.get();
    if (!region) region = &map.Property(n.region);
    region->Property(n.id.substr(n.id.find_first_not_of('0')))
        .String("streetName", n.streetName)
        .String("mapName", n.mapName);
  }
  root.AddFile("Map.img", e.Img(map));

  // Mob names are keyed by id without leading zeros ("100100"), while the Mob archive's files
  // carry seven digits ("0100100.img").
  ImgNode mob;
  mob.Property("100100").String("name", "Snail");
  mob.Property("100190").String("name", "Bracken Crawler");
  mob.Property("310190").String("name", "Bog Bubble");
  root.AddFile("Mob.img", e.Img(mob));

  ImgNode npc;
  npc.Property("9900101")
      .String("name", "Tamsin")
      .String("func", "Guide")
      .String("d0", "Welcome to Brackenmoor! The meadow lies west of town.")
      .String("d1", "Mind the snails, they are slow but stubborn.");
  npc.Property("9900102")
      .String("name", "Orrin")
      .String("d0", "A good blade needs a good arm.")
      .String("d1", "The lanterns of the hollow never go out.");
  root.AddFile("Npc.img", e.Img(npc));

  // Potions are keyed here by the unpadded id ("2000000"), while BuildItem keys them by Id8. The
  // HP in each description is 50 x (i + 1), from 50 for i = 0 to 1100 for i = 21, the same as the
  // item's spec hp.
  ImgNode consume;
  for (int i = 0; i < 22; ++i)
    consume.Property(std::to_string(2000000 + i))
        .String("name", kPotionNames[i])
        .String("desc", "Restores " + std::to_string(50 * (i + 1)) + " HP.");

  ImgNode eqp;
  ImgNode& eqpRoot = eqp.Property("Eqp");
  eqpRoot.Property("Cap").Property("1009901").String("name", "Blue Felt Cap");
  eqpRoot.Property("Coat").Property("1040005").String("name", "Red Tunic");
  eqpRoot.Property("Pants").Property("1062055").String("name", "Blue Breeches");
  eqpRoot.Property("Shoes").Property("1072054").String("name", "Leather Boots");
  eqpRoot.Property("Weapon").Property("1302030").String("name", "Moor Sword");
  // These calls add to consume and eqp, so they must come before the AddFile calls below, which
  // serialise both nodes through e.Img.
  AddAdornmentStrings(root, e, consume, eqpRoot);
  AddCompanionStrings(root, e, consume, eqpRoot);
  AddTransformationStrings(consume, eqpRoot);
  AddWardrobeStrings(eqpRoot);
  root.AddFile("Consume.img", e.Img(consume));
  root.AddFile("Eqp.img", e.Img(eqp));

  ImgNode skill;
  skill.Property("000").String("bookName", "Beginner");
  skill.Property("0000991").String("name", "Swift Strike").String("desc", "A quick slash at the foes in front.");
  // Skill names are keyed by the full seven-digit id.
  for (const SampleSkill& sample : SampleSkills())
    skill.Property(sample.id).String("name", sample.name).String("desc", sample.desc);
  root.AddFile("Skill.img", e.Img(skill));
}

// The snail is level 2 with 15 HP and speed -65, stored small. Mob 0100190 holds only info, with
// its own level, HP and speed and 0100100 named as its link, and no pictures.
void BuildMob(const Edition& e, xqwrite::WriterDir& root) {
  root.AddFile("0100100.img", MobImg(e, sample_art::MobKind::Snail, QColor(90, 150, 230), 2, 15, -65, kSmall));
  ImgNode linked;
  linked.Property("info").String("link", "0100100").Int("level", 3).Int("maxHP", 25).Int("speed", -75);
  root.AddFile("0100190.img", e.Img(linked));
  root.AddFile("0310190.img", MobImg(e, sample_art::MobKind::Blob, QColor(110, 200, 120), 6, 80, -20, kScrambled));
}

void BuildNpc(const Edition& e, xqwrite::WriterDir& root) {
  // The file names match the ids of the String archive's Npc.img.
  root.AddFile("9900101.img", NpcImg(e, sample_art::VillagerLook(), kPlain));
  root.AddFile("9900102.img", NpcImg(e, SmithLook(), kSmall));
}

// Both mobs share one damage sound, and every sample skill's Use sound is the same Attack effect
// that swordL uses.
void BuildSound(const Edition& e, xqwrite::WriterDir& root) {
  ImgNode bgm00;
  bgm00.Sound("Meadow", Tune("Meadow")).Sound("Town", Tune("Town"));
  root.AddFile("Bgm00.img", e.Img(bgm00));
  ImgNode bgm01;
  bgm01.Sound("Hollow", Tune("Hollow"));
  root.AddFile("Bgm01.img", e.Img(bgm01));
  ImgNode game;
  game.Sound("Portal", Effect("Portal"));
  root.AddFile("Game.img", e.Img(game));
  ImgNode mob;
  const auto damage = Effect("Damage");
  mob.Property("0100100").Sound("Damage", damage).Sound("Die", Effect("Die"));
  mob.Property("0310190").Sound("Damage", damage).Sound("Die", Effect("Bog Bubble"));
  root.AddFile("Mob.img", e.Img(mob));
  ImgNode weapon;
  weapon.Property("swordL").Sound("Attack", Effect("Attack"));
  root.AddFile("Weapon.img", e.Img(weapon));
  ImgNode skill;
  const auto use = Effect("Attack");
  for (const SampleSkill& sample : SampleSkills()) skill.Property(sample.id).Sound("Use", use);
  root.AddFile("Skill.img", e.Img(skill));
}

void BuildCharacter(const Edition& e, xqwrite::WriterDir& root) {
  const sample_art::Look look = sample_art::DefaultLook();
  // The body goes to the archive root as 00002000.img; its empty vslot means no info node.
  root.AddFile("00002000.img", EquipImg(e, {"", 2000, "", sample_art::BodyItem(look)}, kPlain));
  // The head, face and hair the avatar starts with are the wardrobe's.
  const std::vector<Equip> equips = {
      {"Cap/", 1009901, "Cp", sample_art::CapItem(look)},
      {"Coat/", 1040005, "Ma", sample_art::CoatItem(look)},
      {"Pants/", 1062055, "Pn", sample_art::PantsItem(look)},
      {"Shoes/", 1072054, "So", sample_art::ShoesItem(look)},
      {"Weapon/", 1302030, "WpSi", sample_art::WeaponItem(look)},
  };
  for (const Equip& item : equips) {
    // Pants and shoes are stored small, the cap small and scrambled, and the rest plain.
    const Storage storage = item.folder == "Pants/" || item.folder == "Shoes/" ? kSmall
                            : item.folder == "Cap/"                            ? kSmallScrambled
                                                                               : kPlain;
    // "Cap/" becomes the directory "Cap", and id 1009901 becomes the file "01009901.img".
    root.Dir(item.folder.substr(0, item.folder.size() - 1)).AddFile(Id8(item.id) + ".img", EquipImg(e, item, storage));
  }
  // The file name matches the weapon's afterImage value, swordOL.
  root.Dir("Afterimage").AddFile("swordOL.img", AfterImage(e));
  AddAdornmentCharacter(root, e);
  AddCompanionCharacter(root, e);
  AddInventoryCharacter(e, root);
  AddTransformationCharacter(root, e);
  AddWardrobeCharacter(root, e);
}

void BuildBase(const Edition& e, xqwrite::WriterDir& root) {
  ImgNode zmap;
  // Writes one None node per layer, in the order ZMapLayers gives.
  for (const std::string& layer : sample_art::ZMapLayers()) zmap.None(layer);
  root.AddFile("zmap.img", e.Img(zmap));
}

void BuildUI(const Edition& e, xqwrite::WriterDir& root) {
  ImgNode balloon;
  PictureWriter w(e);
  // Style writes a balloon's slices and returns its node, so a caller can add keys to it, as style
  // "1" does with clr.
  const auto Style = [&](const std::string& name, QColor fill, QColor outline) -> ImgNode& {
    ImgNode& style = balloon.Property(name);
    for (const auto& [slice, picture] : BalloonSlices(fill, outline)) w.Add(style, name, slice, picture, kPlain);
    return style;
  };
  Style("0", QColor(255, 255, 255), QColor(70, 70, 90));
  // The cast keeps the colour's bit pattern as a signed 32-bit value, which is negative because
  // the top byte is FF.
  Style("1", QColor(255, 246, 214), QColor(130, 90, 40)).Int("clr", static_cast<std::int32_t>(0xFF5A3A10u));
  // This call adds to balloon, so it must run before ChatBalloon.img is serialised.
  AddAdornmentUI(root, e, balloon);
  root.AddFile("ChatBalloon.img", e.Img(balloon));
  AddUISkins(e, root);
  // Editions with olderUI get no game-screen skins.
  if (!e.olderUI) AddGameScreenSkins(e, root);
}

void BuildReactor(const Edition& e, xqwrite::WriterDir& root) {
  ImgNode reactor;
  // State "0" is one bush picture with no delay key; state "1" has one picture with delay 150.
  reactor.Property("info").String("info", "Shaking shrub");
  AddPicture(e, reactor.Property("0"), "0", sample_art::Bush(1, 70), kSmall);
  ImgNode& shaken = reactor.Property("1");
  AddPicture(e, shaken, "0", sample_art::Bush(0, 71), kSmall).Int("delay", 150);
  root.AddFile("9900201.img", e.Img(reactor));
}

void BuildEffect(const Edition& e, xqwrite::WriterDir& root) {
  ImgNode basic;
  const std::pair<const char*, sample_art::DigitColour> sets[] = {{"NoBlue", sample_art::DigitColour::Blue},
                                                                  {"NoCri", sample_art::DigitColour::Critical},
                                                                  {"NoRed", sample_art::DigitColour::Red},
                                                                  {"NoViolet", sample_art::DigitColour::Violet}};
  // Four colours times two variants give eight sets, NoBlue0 through NoViolet1; the red sets are
  // stored plain and the others small and scrambled.
  for (const auto& [name, colour] : sets)
    for (int variant = 0; variant < 2; ++variant) {
      ImgNode& set = basic.Property(name + std::to_string(variant));
      const sample_art::Frames digits = sample_art::DamageDigits(colour, variant);
      const Storage storage = colour == sample_art::DigitColour::Red ? kPlain : kSmallScrambled;
      for (std::size_t d = 0; d < digits.size(); ++d) AddPicture(e, set, std::to_string(d), digits[d], storage);
    }
  // Damage skin 0 of the older layout borrows the critical digits through links.
  ImgNode& skins = basic.Property("damageSkin");
  ImgNode& skin = skins.Property("0");
  // Ten links, for digits 0 to 9, lead into NoCri1, variant 1 of the critical set written above.
  for (int d = 0; d < 10; ++d) skin.Uol(std::to_string(d), "../../NoCri1/" + std::to_string(d));
  // Damage skin 1: digits of its own, in the two sets the damage-skin list offers.
  ImgNode& ownSkin = skins.Property("1");
  const std::pair<const char*, sample_art::DigitColour> skinSets[] = {{"NoRed1", sample_art::DigitColour::Red},
                                                                      {"NoCri1", sample_art::DigitColour::Critical}};
  for (const auto& [name, colour] : skinSets) {
    ImgNode& set = ownSkin.Property(name);
    const sample_art::Frames digits = SkinDigits(colour, 1);
    for (std::size_t d = 0; d < digits.size(); ++d) AddPicture(e, set, std::to_string(d), digits[d], kPlain);
  }
  AddAdornmentEffect(root, e, basic);
  root.AddFile("BasicEff.img", e.Img(basic));
}

// The beginner book 000.img holds skill 0000991, whose action swingO1 matches the afterimage;
// mpCon and damage are stored as formula texts in x.
void BuildSkill(const Edition& e, xqwrite::WriterDir& root) {
  ImgNode book;
  AddPicture(e, book.Property("info"), "icon", SkillIcon(), kPlain);
  ImgNode& skill = book.Property("skill").Property("0000991");
  AddPicture(e, skill, "icon", SkillIcon(), kPlain);
  skill.Property("action").String("0", "swingO1");
  ImgNode& common = skill.Property("common");
  common.Int("maxLevel", 20).String("mpCon", "5+x/4").String("damage", "120+5*x").Int("mobCount", 3);
  common.Vector("lt", -90, -60).Vector("rb", -10, 10);
  ImgNode& effect = skill.Property("effect");
  const sample_art::Frames trail = SwordTrail();
  for (std::size_t i = 0; i < trail.size(); ++i) AddPicture(e, effect, std::to_string(i), trail[i], kPlain);
  ImgNode& hit = skill.Property("hit").Property("0");
  const sample_art::Frames spark = HitSpark();
  for (std::size_t i = 0; i < spark.size(); ++i) AddPicture(e, hit, std::to_string(i), spark[i], kPlain);
  root.AddFile("000.img", e.Img(book));

  // The skills of the fixed list that the sample offers, one book each.
  for (const SampleSkill& sample : SampleSkills()) {
    // Each sample skill gets an image of its own, with a book icon and a skill node keyed by the
    // full id.
    ImgNode img;
    AddPicture(e, img.Property("info"), "icon", SkillIcon(sample.iconFrom, sample.iconTo), kPlain);
    ImgNode& node = img.Property("skill").Property(sample.id);
    AddPicture(e, node, "icon", SkillIcon(sample.iconFrom, sample.iconTo), kPlain);
    node.Property("action").String("0", "alert");
    ImgNode& common = node.Property("common");
    // mobCount is 6 for singleHit skills and 8 otherwise.
    common.Int("maxLevel", 20).Int("mobCount", sample.singleHit ? 6 : 8);
    common.Vector("lt", sample.lt.x(), sample.lt.y()).Vector("rb", sample.rb.x(), sample.rb.y());
    PictureWriter w(e);
    const sample_art::Frames burst = SkillBurst(sample.iconTo);
    // Nested effect frames get no z key; the flat ones get z 20.
    if (sample.nestedEffect) {
      // Frames one level deeper, as some skills store them.
      ImgNode& effect = node.Property("effect").Property("0");
      for (std::size_t i = 0; i < burst.size(); ++i) w.Add(effect, "effect/0", std::to_string(i), burst[i], kPlain);
    } else {
      ImgNode& effect = node.Property("effect");
      for (std::size_t i = 0; i < burst.size(); ++i) w.Add(effect, "effect", std::to_string(i), burst[i], kPlain);
      effect.Int("z", 20);
    }
    if (sample.ball) {
      // Only ball skills get bulletSpeed.
      common.Int("bulletSpeed", 250);
      ImgNode& ball = node.Property("ball");
      const sample_art::Frames bolt = SkillBall();
      for (std::size_t i = 0; i < bolt.size(); ++i) w.Add(ball, "ball", std::to_string(i), bolt[i], kPlain);
    }
    if (sample.tiles) {
      ImgNode& tile = node.Property("tile");
      // Writes three variants, tile/0 to tile/2, each with its own flame frames.
      for (int v = 0; v < 3; ++v) {
        ImgNode& variant = tile.Property(std::to_string(v));
        const sample_art::Frames flame = GroundFlame(v);
        for (std::size_t i = 0; i < flame.size(); ++i)
          w.Add(variant, "tile/" + std::to_string(v), std::to_string(i), flame[i], kPlain);
      }
    }
    ImgNode& hit = node.Property("hit").Property("0");
    const sample_art::Frames spark = HitSpark();
    for (std::size_t i = 0; i < spark.size(); ++i) w.Add(hit, "hit/0", std::to_string(i), spark[i], kPlain);
    // Drops the last four digits of the id: "1001005" goes into "100.img" and "3121015" into
    // "312.img".
    root.AddFile(sample.id.substr(0, sample.id.size() - 4) + ".img", e.Img(img));
  }
}

void BuildItem(const Edition& e, xqwrite::WriterDir& root) {
  ImgNode consume;
  for (int i = 0; i < 22; ++i) {
    const std::string id = Id8(2000000 + i);
    ImgNode& item = consume.Property(id);
    ImgNode& info = item.Property("info");
    const Picture icon = sample_art::PotionIcon(i);
    // The icon is a link inside the same image to the item's own iconRaw and copies the icon's
    // origin; only iconRaw holds pixels, stored small.
    AddLinkedPicture(e, info, "icon", "_inlink", id + "/info/iconRaw", icon.origin);
    AddPicture(e, info, "iconRaw", icon, kSmall);
    // The price is 25 x (i + 1) and hp is 50 x (i + 1): for i = 3 the id is "02000003", the price
    // 100 and hp 200.
    info.Int("price", 25 * (i + 1)).Int("slotMax", 100);
    item.Property("spec").Int("hp", 50 * (i + 1));
  }
  root.Dir("Consume").AddFile("0200.img", e.Img(consume));

  ImgNode special;
  for (int i = 0; i < 4; ++i) {
    // Coin bags 09000000 to 09000003 each get an iconRaw made of several frames.
    ImgNode& raw = special.Property(Id8(9000000 + i)).Property("iconRaw");
    const sample_art::Frames frames = sample_art::CoinBagIcon(i);
    for (std::size_t f = 0; f < frames.size(); ++f) AddPicture(e, raw, std::to_string(f), frames[f], kPlain);
  }
  root.Dir("Special").AddFile("0900.img", e.Img(special));
  AddAdornmentItem(root, e);
  AddCompanionItem(root, e);
  AddInventoryItems(e, root);
  AddTransformationItem(root, e);
}

void BuildMorph(const Edition& e, xqwrite::WriterDir& root) {
  const sample_art::Look look = MorphLook();
  const sample_art::ItemActions body = sample_art::BodyItem(look);
  // Each morph action maps to a body action, whose frame count and delays it takes over.
  const std::pair<const char*, const char*> actions[] = {{"walk", "walk1"},  {"stand", "stand1"},  {"jump", "jump"},
                                                         {"prone", "prone"}, {"ladder", "ladder"}, {"rope", "rope"}};
  ImgNode morph;
  PictureWriter w(e);
  for (const auto& [name, bodyAction] : actions) {
    ImgNode& a = morph.Property(name);
    const sample_art::Action& frames = body.at(bodyAction);
    for (std::size_t f = 0; f < frames.size(); ++f) {
      // Every frame is a whole avatar composed with the blink face, not separate parts.
      Picture p = sample_art::ComposeAvatar(look, bodyAction, static_cast<int>(f), "blink", 0, false, true);
      p.delay = frames[f].delay;
      w.Add(a, name, std::to_string(f), p, kPlain);
    }
  }
  morph.Property("info").Int("speed", 10).Int("jump", 10);
  root.AddFile("1000.img", e.Img(morph));
  AddTransformationMorphs(root, e);
}

void BuildEtc(const Edition& e, xqwrite::WriterDir& root) {
  ImgNode sets;
  ImgNode& set = sets.Property("1");
  set.String("setItemName", "Moorland Set").Int("completeCount", 2);
  // Lists the cap 1009901 and coat 1040005 built by BuildCharacter: two items, matching
  // completeCount 2.
  set.Property("ItemID").Int("1", 1009901).Int("2", 1040005);
  root.AddFile("SetItemInfo.img", e.Img(sets));
  AddAdornmentEtc(root, e);
  AddCompanionEtc(root, e);
  AddTransformationEtc(root, e);
}

}  // namespace sample_game::detail

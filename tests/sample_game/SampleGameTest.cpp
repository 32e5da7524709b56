// The sample game folder: every archive opens, every .img parses, every picture decodes, every sound
// has its bytes, every link leads somewhere; the maps hold the geometry, portals and life the scene
// reads, and the character, effects and items are where the readers look for them.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "CharacterWindowsArt.h"
#include "SampleGame.h"
#include "app/SkillFormUnit.h"
#include "core/Global.h"
#include "core/KeyHandler.h"
#include "core/MP3TolloSound.h"
#include "core/PNGTolloCanvasEx.h"
#include "core/XQArchive.h"
#include "core/XQIMGFile.h"
#include "core/XQReader.h"
#include "core/XqUtils.h"
#include "platform/Error.h"
#include "tests/support/ArchiveKeyScope.h"
#include "tests/support/SampleGameFolder.h"
#include "tests/support/TempDir.h"
#include "tools/xqwrite/CanvasEncoder.h"

namespace {

void ForEachFile(TXQDirectory& dir, const std::function<void(TXQFile&)>& visit) {
  for (TXQFile* f : dir.Files()) visit(*f);
  for (TXQDirectory* d : dir.SubDirs()) ForEachFile(*d, visit);
}

void ForEachNode(TXQIMGEntry& node, const std::function<void(TXQIMGEntry&)>& visit) {
  visit(node);
  for (const auto& child : node.Children()) ForEachNode(*child, visit);
}

// What a walk of one archive found.
struct WalkResult {
  int files = 0, canvases = 0, sounds = 0, links = 0;
  std::set<std::int32_t> formats;
  std::vector<std::string> problems;
};

// Parses every .img of the archive, decodes every canvas, reads every sound and checks every link
// (UOL, _inlink and _outlink; the latter through the process-wide archive set when one is open).
WalkResult Walk(TXQArchive& archive) {
  WalkResult r;
  ForEachFile(archive.Root(), [&](TXQFile& file) {
    ++r.files;
    TXQIMGFile* img = nullptr;
    try {
      img = archive.ParseFile(file);
    } catch (const BrackenmoorError& e) {
      r.problems.push_back(file.GetPath() + ": " + e.what());
      return;
    }
    if (!img || !img->Root()) {
      r.problems.push_back(file.GetPath() + ": not parsed");
      return;
    }
    ForEachNode(*img->Root(), [&](TXQIMGEntry& n) {
      const std::string where = archive.Name() + "/" + n.GetPath();
      if (n.DataType() == tdtCanvas) {
        ++r.canvases;
        const TPNGTolloCanvas& c = *n.Canvas();
        r.formats.insert(c.Format());
        const QImage image = c.DumpPNG();
        if (image.isNull() || image.width() != c.Width() || image.height() != c.Height())
          r.problems.push_back(where + ": picture does not decode");
        if (const TXQIMGEntry* in = n.GetChild("_inlink")) {
          ++r.links;
          const TXQIMGEntry* target = n.FindImgRoot() ? n.FindImgRoot()->Get(in->Text()) : nullptr;
          if (!target || target->DataType() != tdtCanvas) r.problems.push_back(where + ": _inlink leads nowhere");
        }
        if (const TXQIMGEntry* out = n.GetChild("_outlink")) {
          ++r.links;
          const TXQIMGEntry* target = GetImgEntry(out->Text(), false);
          if (!target || target->DataType() != tdtCanvas) r.problems.push_back(where + ": _outlink leads nowhere");
        }
      } else if (n.DataType() == tdtSound) {
        ++r.sounds;
        const std::unique_ptr<TMemoryStream> bytes = n.Sound()->Dump();
        std::uint8_t head[2] = {0, 0};
        if (!bytes || bytes->Size() != n.Sound()->DataLength() || bytes->Size() < 1000 || bytes->Read(head, 2) != 2 ||
            head[0] != 0xFF || (head[1] & 0xE0) != 0xE0)
          r.problems.push_back(where + ": sound is not an MP3 stream");
      } else if (n.DataType() == tdtUOL) {
        ++r.links;
        const TXQIMGEntry* target = n.ParentNode() ? n.ParentNode()->Get(n.Text()) : nullptr;
        if (!target || target->DataType() == tdtUOL) r.problems.push_back(where + ": UOL leads nowhere");
      }
    });
  });
  return r;
}

class SampleGameTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { OpenArchiveSet(Folder()); }
  static void TearDownTestSuite() { ResetArchives(); }

  static TXQIMGEntry* Node(const std::string& path) { return GetImgEntry(path, false); }
  // The root of an .img of an open archive.
  static TXQIMGEntry* ImgRoot(TXQArchive* archive, const std::string& file) {
    TXQIMGFile* img = archive ? archive->GetImgFile(file) : nullptr;
    return img ? img->Root() : nullptr;
  }
  // The folder MakeSampleGame wrote, shared with the other tests.
  static std::string Folder() { return SampleGameFolder().string(); }
};


TEST_F(SampleGameTest, EveryArchiveOpensParsesDecodesAndLinks) {
  std::set<std::int32_t> formats;
  int canvases = 0, sounds = 0, links = 0;
  for (const std::string& name : sample_game::ArchiveNames()) {
    SCOPED_TRACE(name);
    TXQArchive archive(Folder() + "/" + name + ".xq");
    const WalkResult r = Walk(archive);
    EXPECT_GT(r.files, 0);
    EXPECT_TRUE(r.problems.empty()) << r.problems.size() << " problems, first: " << r.problems.front();
    formats.insert(r.formats.begin(), r.formats.end());
    canvases += r.canvases;
    sounds += r.sounds;
    links += r.links;
  }
  EXPECT_EQ(formats, (std::set<std::int32_t>{1, 2, 513, 1026, 2050}));
  EXPECT_GT(canvases, 400);
  EXPECT_GE(sounds, 9);
  EXPECT_GT(links, 20);
}

TEST_F(SampleGameTest, FolderStaysSmall) {
  std::uintmax_t total = 0;
  for (const auto& entry : std::filesystem::directory_iterator(Folder())) total += entry.file_size();
  EXPECT_LT(total, 4u << 20);
}

// Scrambled pixel blocks really are stored scrambled: their first bytes do not open a zlib stream.
TEST_F(SampleGameTest, SomePicturesAreStoredScrambled) {
  TXQIMGEntry* canvas = Node("Map/Tile/hollowGrass.img/bsc/0");
  ASSERT_TRUE(canvas && canvas->Canvas());
  TXQReader& reader = *canvas->Canvas()->XQReader();
  reader.Seek(canvas->Canvas()->Offset());
  const std::uint8_t cmf = reader.ReadByte(), flg = reader.ReadByte();
  EXPECT_FALSE(xqwrite::IsZlibHeader(cmf, flg));
  EXPECT_FALSE(canvas->Canvas()->DumpPNG().isNull());
}

struct MapCase {
  const char* id;
  const char* mapName;
  const char* bgm;
};

class SampleMapTest : public SampleGameTest, public ::testing::WithParamInterface<MapCase> {
protected:
  static std::string MapPath(const std::string& id) { return "Map/Map/Map" + id.substr(0, 1) + "/" + id + ".img"; }
};

TEST_P(SampleMapTest, MapHoldsWhatTheSceneReads) {
  const MapCase& c = GetParam();
  const std::string map = MapPath(c.id);
  ASSERT_TRUE(HasImgFile(map));

  // Names and music.
  const std::string shortId = std::string(c.id).substr(std::string(c.id).find_first_not_of('0'));
  bool named = false;
  ASSERT_NE(ImgRoot(StringArchive.get(), "Map.img"), nullptr);
  for (const auto& region : ImgRoot(StringArchive.get(), "Map.img")->Children())
    if (TXQIMGEntry* m = region->Get(shortId)) {
      named = true;
      EXPECT_EQ(m->Get("mapName", ""), c.mapName);
      EXPECT_EQ(m->GetChild("streetName")->DataType(), tdtString);
    }
  EXPECT_TRUE(named);
  EXPECT_EQ(Node(map + "/info/bgm")->Text(), c.bgm);
  const std::string bgm = c.bgm;
  TXQIMGEntry* music = Node("Sound/" + bgm.substr(0, bgm.find('/')) + ".img/" + bgm.substr(bgm.find('/') + 1));
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->DataType(), tdtSound);

  // Bounds and the mini map.
  for (const char* vr : {"VRLeft", "VRTop", "VRRight", "VRBottom"})
    EXPECT_EQ(Node(map + "/info/" + vr)->DataType(), tdtInt);
  const int left = Node(map + "/info/VRLeft")->AsInt(), right = Node(map + "/info/VRRight")->AsInt();
  const int top = Node(map + "/info/VRTop")->AsInt(), bottom = Node(map + "/info/VRBottom")->AsInt();
  EXPECT_EQ(Node(map + "/miniMap/canvas")->DataType(), tdtCanvas);
  TXQIMGEntry* mini = Node(map + "/miniMap");
  // The loader keeps VRBottom when the mini map agrees with it (within 70 pixels).
  EXPECT_LE(std::abs(mini->Get("height", 0) - mini->Get("centerY", 0) - 55 - bottom), 70);

  // Footholds: linked chains, floors left to right, walls by their side.
  std::map<int, TXQIMGEntry*> footholds;
  std::set<int> layers;
  for (const auto& layer : Node(map + "/foothold")->Children()) {
    layers.insert(std::stoi(layer->Name()));
    for (const auto& group : layer->Children())
      for (const auto& fh : group->Children()) {
        for (const char* v : {"x1", "y1", "x2", "y2", "prev", "next"}) ASSERT_EQ(fh->GetChild(v)->DataType(), tdtInt);
        EXPECT_TRUE(footholds.emplace(std::stoi(fh->Name()), fh.get()).second) << "duplicate id " << fh->Name();
      }
  }
  EXPECT_GE(layers.size(), 2u);
  int walls = 0, slopes = 0;
  for (const auto& [id, fh] : footholds) {
    const int x1 = fh->Get("x1", 0), y1 = fh->Get("y1", 0), x2 = fh->Get("x2", 0), y2 = fh->Get("y2", 0);
    const int prev = fh->Get("prev", 0), next = fh->Get("next", 0);
    if (next) {
      EXPECT_EQ(footholds.at(next)->Get("prev", 0), id);
    }
    if (prev) {
      EXPECT_EQ(footholds.at(prev)->Get("next", 0), id);
    }
    if (x1 == x2) {
      ++walls;
      if (!prev) {
        EXPECT_LT(y1, y2) << "a left end wall is drawn downwards, id " << id;
      }
      if (!next) {
        EXPECT_GT(y1, y2) << "a right end wall is drawn upwards, id " << id;
      }
    } else {
      EXPECT_LT(x1, x2) << "floors run left to right, id " << id;
      if (y1 != y2) ++slopes;
      EXPECT_GE(x1, left);
      EXPECT_LE(x2, right);
      EXPECT_GT(y1, top);
      EXPECT_LT(y1, bottom);
    }
  }
  EXPECT_GE(walls, 2);

  // Tiles: every floor cell of a layer has a surface tile of that layer where the foothold lies.
  for (const auto& layer : Node(map + "/foothold")->Children()) {
    const std::string l = layer->Name();
    const std::string tS = Node(map + "/" + l + "/info/tS")->Text();
    std::set<std::pair<int, int>> surface;
    for (const auto& t : Node(map + "/" + l + "/tile")->Children()) {
      const std::string u = t->Get("u", "");
      ASSERT_NE(Node("Map/Tile/" + tS + ".img/" + u + "/" + t->Get("no", "")), nullptr) << u;
      if (u == "enH0" || u.starts_with("sl")) surface.insert({t->Get("x", 0), t->Get("y", 0)});
    }
    for (const auto& group : layer->Children())
      for (const auto& fh : group->Children()) {
        const int x1 = fh->Get("x1", 0), x2 = fh->Get("x2", 0), y1 = fh->Get("y1", 0), y2 = fh->Get("y2", 0);
        for (int x = x1; x < x2; x += 90)
          EXPECT_TRUE(surface.count({x, std::min(y1, y2)})) << "no ground tile at " << x << ", layer " << l;
      }
  }

  // Objects and backgrounds name pictures that exist.
  int animated = 0;
  for (int l = 0; l < 8; ++l)
    for (const auto& o : Node(map + "/" + std::to_string(l) + "/obj")->Children()) {
      const std::string path =
          "Map/Obj/" + o->Get("oS", "") + ".img/" + o->Get("l0", "") + "/" + o->Get("l1", "") + "/" + o->Get("l2", "");
      ASSERT_NE(GetImgEntry(path + "/0", true), nullptr) << path;
      if (Node(path + "/1") || Node(path + "/0/moveType") || o->Get("flow", 0) != 0) ++animated;
    }
  EXPECT_GE(animated, 3);
  std::set<int> types;
  for (const auto& b : Node(map + "/back")->Children()) {
    const std::string kind = b->Get("ani", 0) == 1 ? "/ani/" : "/back/";
    ASSERT_NE(Node("Map/Back/" + b->Get("bS", "") + ".img" + kind + b->Get("no", "")), nullptr);
    types.insert(b->Get("type", 0));
  }
  EXPECT_GE(types.size(), 3u);

  // Portals: a spawn point, and every visible portal leads to a portal of another map.
  TXQIMGEntry* spawn = Node(map + "/portal/0");
  ASSERT_NE(spawn, nullptr);
  EXPECT_EQ(spawn->Get("pn", ""), "sp");
  EXPECT_EQ(spawn->Get("pt", -1), 0);
  EXPECT_EQ(spawn->GetChild("pn")->DataType(), tdtString);
  int gates = 0;
  for (const auto& p : Node(map + "/portal")->Children()) {
    if (p->Get("pt", 0) != 2) continue;
    ++gates;
    const std::string tm = p->Get("tm", ""), tn = p->Get("tn", "");
    ASSERT_NE(tm, c.id);
    TXQIMGEntry* target = Node(MapPath(tm) + "/portal");
    ASSERT_NE(target, nullptr) << tm;
    bool found = false;
    for (const auto& q : target->Children()) found |= q->Get("pn", "") == tn;
    EXPECT_TRUE(found) << tm << " has no portal " << tn;
  }
  EXPECT_GE(gates, 2);
  EXPECT_NE(Node("Map/MapHelper.img/portal/game/pv/default/3"), nullptr);

  // Life: mobs and NPCs exist with names.
  for (const auto& life : Node(map + "/life")->Children()) {
    const std::string id = life->Get("id", "");
    const std::string shortLifeId = id.substr(id.find_first_not_of('0'));
    if (life->Get("type", "") == "m") {
      ASSERT_NE(Node("Mob/" + id + ".img/info"), nullptr) << id;
      EXPECT_FALSE(Node("String/Mob.img/" + shortLifeId + "/name")->Text().empty());
    } else {
      ASSERT_NE(Node("Npc/" + id + ".img/stand/0"), nullptr) << id;
      EXPECT_FALSE(Node("String/Npc.img/" + shortLifeId + "/name")->Text().empty());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Maps, SampleMapTest,
                         ::testing::Values(MapCase{"100000000", "Meadow Field", "Bgm00/Meadow"},
                                           MapCase{"100000100", "Brackenmoor Town", "Bgm00/Town"},
                                           MapCase{"200000000", "Lantern Hollow", "Bgm01/Hollow"}),
                         [](const ::testing::TestParamInfo<MapCase>& info) {
                           return std::string("Map") + info.param.id;
                         });

TEST_F(SampleGameTest, FieldHasSlopesPlatformsLadderAndRope) {
  const std::string field = "Map/Map/Map1/100000000.img";
  int slopes = 0, ladders = 0, ropes = 0;
  for (const auto& layer : Node(field + "/foothold")->Children())
    for (const auto& group : layer->Children())
      for (const auto& fh : group->Children())
        if (fh->Get("x1", 0) != fh->Get("x2", 0) && fh->Get("y1", 0) != fh->Get("y2", 0)) ++slopes;
  EXPECT_GE(slopes, 2);
  EXPECT_GE(Node(field + "/foothold")->Children().size(), 3u);
  for (const auto& lr : Node(field + "/ladderRope")->Children()) {
    (lr->Get("l", 0) == 1 ? ladders : ropes)++;
    EXPECT_LT(lr->Get("y1", 0), lr->Get("y2", 0));
  }
  EXPECT_GE(ladders, 1);
  EXPECT_GE(ropes, 1);
  // The borrowed map points at the field.
  EXPECT_EQ(Node("Map/Map/Map1/100000001.img/info/link")->Text(), "100000000");
}

TEST_F(SampleGameTest, CharacterEffectsAndItemsAreWhereTheReadersLook) {
  EXPECT_EQ(Node("String/Mob.img/100100/name")->Text(), "Snail");
  for (const char* id : {"00002000", "00012000", "Face/00020000", "Hair/00030020", "Coat/01040005", "Pants/01062055",
                         "Shoes/01072054", "Cap/01009901", "Weapon/01302030"})
    EXPECT_TRUE(HasImgFile(std::string("Character/") + id + ".img")) << id;
  for (const char* action : {"stand1", "walk1", "jump", "alert", "prone", "ladder", "rope", "sit", "swingO1"}) {
    SCOPED_TRACE(action);
    TXQIMGEntry* body = Node(std::string("Character/00002000.img/") + action + "/0/body");
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(body->DataType(), tdtCanvas);
    EXPECT_EQ(body->Get("z", ""), "body");
    EXPECT_EQ(body->GetChild("map")->GetChild("neck")->DataType(), tdtVector);
    EXPECT_EQ(Node(std::string("Character/00002000.img/") + action + "/0/delay")->DataType(), tdtInt);
    // The head of every frame is there, as a picture or a link to one.
    TXQIMGEntry* head = GetImgEntry(std::string("Character/00012000.img/") + action + "/0/head", true);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->DataType(), tdtCanvas);
  }
  EXPECT_EQ(Node("Character/Cap/01009901.img/info/vslot")->Text(), "Cp");
  EXPECT_NE(Node("Character/Face/00020000.img/blink/2/face"), nullptr);
  EXPECT_NE(Node("Character/Afterimage/swordOL.img/0/swingO1/1/0"), nullptr);
  EXPECT_NE(Node("Sound/Weapon.img/swordL/Attack"), nullptr);
  EXPECT_NE(Node("Sound/Game.img/Portal"), nullptr);

  std::vector<std::string> zmap;
  ASSERT_NE(ImgRoot(BaseArchive.get(), "zmap.img"), nullptr);
  for (const auto& child : ImgRoot(BaseArchive.get(), "zmap.img")->Children()) zmap.push_back(child->Name());
  ASSERT_FALSE(zmap.empty());
  EXPECT_EQ(zmap.front(), "weaponOverHand");

  for (const char* set : {"NoBlue0", "NoBlue1", "NoCri0", "NoCri1", "NoRed0", "NoRed1", "NoViolet0", "NoViolet1"})
    for (int d = 0; d < 10; ++d)
      EXPECT_EQ(Node(std::string("Effect/BasicEff.img/") + set + "/" + std::to_string(d))->DataType(), tdtCanvas);
  EXPECT_EQ(GetImgEntry("Effect/BasicEff.img/damageSkin/0/7", true), Node("Effect/BasicEff.img/NoCri1/7"));

  for (int i = 0; i < 22; ++i) {
    const std::string id = "0" + std::to_string(2000000 + i);
    EXPECT_EQ(Node("Item/Consume/0200.img/" + id + "/info/iconRaw")->DataType(), tdtCanvas);
    EXPECT_EQ(GetImgEntry("Item/Consume/0200.img/" + id + "/info/icon", true),
              Node("Item/Consume/0200.img/" + id + "/info/iconRaw"));
  }
  for (int i = 0; i < 4; ++i)
    for (int f = 0; f < 4; ++f)
      EXPECT_NE(Node("Item/Special/0900.img/0" + std::to_string(9000000 + i) + "/iconRaw/" + std::to_string(f)),
                nullptr);
  for (const char* slice : {"nw", "n", "ne", "w", "c", "e", "sw", "s", "se", "arrow"})
    EXPECT_NE(Node(std::string("UI/ChatBalloon.img/0/") + slice), nullptr) << slice;
  EXPECT_NE(Node("Morph/1000.img/walk/0"), nullptr);
  EXPECT_NE(Node("Reactor/9900201.img/0/0"), nullptr);
  EXPECT_NE(Node("Skill/000.img/skill/0000991/hit/0/0"), nullptr);
}

// The mean column of the pixels of Image (alpha above 40) close to Colour, or of all of them when
// Colour is invalid; none when fewer than four pixels count.
std::optional<double> MeanColumnOf(const QImage& image, QColor colour) {
  double sum = 0;
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.alpha() <= 40) continue;
      if (colour.isValid() && std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                                      std::abs(c.blue() - colour.blue()) >=
                                  40)
        continue;
      sum += x;
      ++count;
    }
  if (count < 4) return std::nullopt;
  return sum / count;
}

// Every canvas at or below Node, links left out (they repeat a picture found elsewhere).
void ForEachPicture(TXQIMGEntry& node, const std::string& path,
                    const std::function<void(TXQIMGEntry&, const std::string&)>& visit) {
  if (node.DataType() == tdtCanvas) {
    visit(node, path);
    return;
  }
  for (const auto& child : node.Children()) ForEachPicture(*child, path + "/" + child->Name(), visit);
}

// Pictures of what faces a way are drawn facing left, as the format stores them (the scene mirrors
// them for the right): what leads (the ram's horns, the saddle's pommel, eyes, a bolt's head, a
// sword's sweep) lies left of the column the picture is mirrored about.
TEST_F(SampleGameTest, FacingPicturesFaceLeft) {
  enum About { kOrigin, kBrow, kMiddle };
  const struct {
    std::string path;  // a picture, or a node whose pictures are all checked
    QColor lead;       // the colour of what leads; invalid: the whole picture
    About about;
  } cases[] = {
      // The mount in every action, its saddle and the two mount icons; horns and pommel colours.
      {"Character/TamingMob/01902990.img/stand1", QColor(180, 150, 90), kOrigin},
      {"Character/TamingMob/01902990.img/walk1", QColor(180, 150, 90), kOrigin},
      {"Character/TamingMob/01902990.img/jump", QColor(180, 150, 90), kOrigin},
      {"Character/TamingMob/01902990.img/prone", QColor(180, 150, 90), kOrigin},
      {"Character/TamingMob/01902990.img/sit", QColor(180, 150, 90), kOrigin},
      {"Character/TamingMob/01912990.img/1902990", QColor(120, 78, 40), kOrigin},
      {"Character/TamingMob/01902990.img/info/icon", QColor(180, 150, 90), kMiddle},
      {"Character/TamingMob/01902991.img/info/icon", QColor(180, 150, 90), kMiddle},
      // Mobs (the snail is also the familiar) by their pupils.
      {"Mob/0100100.img/stand", QColor(30, 20, 20), kOrigin},
      {"Mob/0100100.img/move", QColor(30, 20, 20), kOrigin},
      {"Mob/0100100.img/hit1", QColor(30, 20, 20), kOrigin},
      {"Mob/0310190.img/stand", QColor(30, 20, 30), kOrigin},
      {"Mob/0310190.img/move", QColor(30, 20, 30), kOrigin},
      {"Mob/0310190.img/hit1", QColor(30, 20, 30), kOrigin},
      // The avatar's eyes (their dark rims) sit in front of the head's brow.
      {"Character/Face/00020000.img/default", QColor(30, 20, 24), kBrow},
      {"Character/Face/00020000.img/blink/0", QColor(30, 20, 24), kBrow},
      // A thrown bolt's white head, and a sword's sweep in front of the avatar.
      {"Skill/312.img/skill/3121015/ball", QColor(255, 255, 255), kMiddle},
      {"Character/Afterimage/swordOL.img/0/swingO1/1", QColor(), kOrigin},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    TXQIMGEntry* node = Node(c.path);
    ASSERT_NE(node, nullptr);
    int pictures = 0;
    ForEachPicture(*node, c.path, [&](TXQIMGEntry& picture, const std::string& path) {
      SCOPED_TRACE(path);
      ++pictures;
      const QImage image = picture.Canvas()->DumpPNG();
      const TXQIMGEntry* origin = picture.GetChild("origin");
      double about = image.width() / 2.0;
      if (c.about != kMiddle) {
        ASSERT_NE(origin, nullptr);
        about = origin->Vector().X;
      }
      if (c.about == kBrow) {
        const TXQIMGEntry* brow = picture.Get("map/brow");
        ASSERT_NE(brow, nullptr);
        about += brow->Vector().X;
      }
      const std::optional<double> lead = MeanColumnOf(image, c.lead);
      ASSERT_TRUE(lead.has_value()) << "nothing of the leading colour";
      EXPECT_LT(*lead, about - 2);
    });
    EXPECT_GT(pictures, 0);
  }
}

// The in-game skill window lists the skills the skill picker offers from the Skill archive: its list
// picture is the list drawn with the names of those skills, book after book as the archive holds them.
TEST_F(SampleGameTest, SkillWindowNamesTheSkillsTheArchiveHolds) {
  const std::vector<std::string>& offered = TSkillForm::IDs();
  std::vector<QString> names;
  ASSERT_NE(SkillArchive, nullptr);
  for (const TXQFile* book : SkillArchive->Root().Files()) {
    const TXQIMGEntry* skills = ImgRoot(SkillArchive.get(), book->Name())->GetChild("skill");
    if (!skills) continue;
    for (const auto& skill : skills->Children()) {
      if (std::find(offered.begin(), offered.end(), skill->Name()) == offered.end()) continue;
      const TXQIMGEntry* name = Node("String/Skill.img/" + skill->Name() + "/name");
      ASSERT_NE(name, nullptr) << skill->Name();
      names.push_back(QString::fromStdString(name->Text()));
    }
  }
  ASSERT_GE(names.size(), 2u);
  ASSERT_LE(names.size(), static_cast<std::size_t>(sample_art::kSkillListRows));
  TXQIMGEntry* list = Node("UI/UIWindow2.img/Skill/main/backgrnd2");
  ASSERT_TRUE(list && list->Canvas());
  const QImage shown = list->Canvas()->DumpPNG().convertToFormat(QImage::Format_ARGB32);
  EXPECT_TRUE(shown == sample_art::SkillList(names).image) << "the list shows other names";
  // Each row's name counts: the same names in another order make another picture.
  std::vector<QString> turned(names.rbegin(), names.rend());
  EXPECT_FALSE(shown == sample_art::SkillList(turned).image);
}

// Ink of Image: pixels nearly opaque and close to Ink, inside Box.
std::vector<bool> InkMask(const QImage& image, const QRect& box, QColor ink) {
  std::vector<bool> mask;
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      mask.push_back(c.alpha() > 200 && std::abs(c.red() - ink.red()) + std::abs(c.green() - ink.green()) +
                                                std::abs(c.blue() - ink.blue()) <
                                            40);
    }
  return mask;
}

// Rows of Box that hold ink: letters stand several rows tall, a dotted line does not.
int InkRows(const QImage& image, const QRect& box, QColor ink) {
  int rows = 0;
  for (int y = box.top(); y <= box.bottom(); ++y) {
    const std::vector<bool> row = InkMask(image, QRect(box.left(), y, box.width(), 1), ink);
    rows += std::find(row.begin(), row.end(), true) != row.end();
  }
  return rows;
}

// The pictures at Paths drawn the way a window draws its images built at (0, 0): each at minus its
// origin.
QImage ComposeWindow(QSize size, const std::vector<std::string>& paths) {
  QImage window(size, QImage::Format_ARGB32);
  window.fill(Qt::transparent);
  QPainter p(&window);
  for (const std::string& path : paths) {
    TXQIMGEntry* node = GetImgEntry(path, true);
    if (!node || !node->Canvas()) {
      ADD_FAILURE() << path << " is not a picture";
      continue;
    }
    const TXQIMGEntry* origin = node->GetChild("origin");
    const QPoint at = origin ? QPoint(-origin->Vector().X, -origin->Vector().Y) : QPoint();
    p.drawImage(at, node->Canvas()->DumpPNG());
  }
  return window;
}

TEST_F(SampleGameTest, CharacterInfoWindowsCarryTheirTitles) {
  const QColor titleInk(252, 244, 222);
  const std::string u = "UI/UIWindow2.img/UserInfo/";
  const struct {
    std::string path;
    QSize size;
  } windows[] = {{u + "character/backgrnd", {266, 191}},   {u + "item/backgrnd", {200, 191}},
                 {u + "personality/backgrnd", {266, 150}}, {u + "collect/backgrnd", {266, 150}},
                 {u + "ride/backgrnd", {266, 150}},        {u + "pet/backgrnd", {266, 150}},
                 {u + "damage/backgrnd", {266, 150}},      {"UI/GuildUI.img/backgrnd1", {530, 250}}};
  std::vector<std::vector<bool>> titles;
  for (const auto& window : windows) {
    SCOPED_TRACE(window.path);
    const QImage image = ComposeWindow(window.size, {window.path});
    // The title bar left of the close button.
    const QRect bar(6, 3, window.size.width() - 40, 20);
    EXPECT_GE(InkRows(image, bar, titleInk), 5);
    titles.push_back(InkMask(image, QRect(6, 3, 120, 20), titleInk));
  }
  // Each window has a title of its own.
  for (std::size_t i = 0; i < titles.size(); ++i)
    for (std::size_t j = i + 1; j < titles.size(); ++j) EXPECT_NE(titles[i], titles[j]) << i << " " << j;
}

// The main window's rows carry their captions left of the places where the program writes the
// name, level, job and fame; the pictures put no words under those.
TEST_F(SampleGameTest, CharacterInfoCaptionsLeaveTheProgramsLabelsFree) {
  const std::string c = "UI/UIWindow2.img/UserInfo/character/";
  const QImage window = ComposeWindow({266, 191}, {c + "backgrnd", c + "backgrnd2", c + "name"});
  const QColor captionInk(70, 50, 34);
  for (const int top : {69, 87, 105}) {
    SCOPED_TRACE(top);
    EXPECT_GE(InkRows(window, QRect(114, top - 3, 36, 16), captionInk), 5);
  }
  // The labels' boxes: name, level, job and fame.
  for (const QRect label :
       {QRect(26, 137, 100, 17), QRect(152, 69, 100, 17), QRect(152, 87, 100, 17), QRect(152, 105, 100, 17)}) {
    SCOPED_TRACE(label.y());
    EXPECT_EQ(InkRows(window, label, captionInk), 0);
  }
}

// The keyed copy of the Map archive reads with its own edition's key stream, and not without it.
TEST(SampleGameEditionTest, KeyedMapArchiveReadsWithItsKey) {
  TempDir dir;
  const std::uint32_t iv = ArchiveFormat::EditionIVs[1];
  sample_game::MakeSampleArchive(dir.Path().string(), "Map", iv);
  {
    ArchiveKeyScope key(iv);
    TXQArchive archive(dir.File("Map.xq"));
    ASSERT_NE(archive.GetImgFile("Map/Map1/100000000.img"), nullptr);
    const WalkResult r = Walk(archive);
    EXPECT_GT(r.canvases, 50);
    // _outlinks need the archive set; everything else resolves inside the archive.
    for (const std::string& p : r.problems) EXPECT_NE(p.find("_outlink"), std::string::npos) << p;
    EXPECT_EQ(archive.GetImgFile("Map/Map1/100000000.img")->Root()->Get("portal/0/pn", ""), "sp");
  }
  {
    ArchiveKeyScope key(0);
    bool readable = false;
    try {
      TXQArchive archive(dir.File("Map.xq"));
      readable = archive.GetImgFile("Map/Map1/100000000.img") != nullptr;
    } catch (const BrackenmoorError&) {
    }
    EXPECT_FALSE(readable);
  }
  EXPECT_THROW(sample_game::MakeSampleArchive(dir.Path().string(), "Nothing"), std::invalid_argument);
}

}  // namespace

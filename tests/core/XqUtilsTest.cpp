// Full archive paths resolved across the process-wide archives, the path and texture caches filled
// by DumpData with links followed, and one-shot sounds from the Sound archive.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/BassHandler.h"
#include "core/Global.h"
#include "core/XQArchive.h"
#include "core/XQIMGFile.h"
#include "core/XqUtils.h"
#include "platform/Error.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Texture.h"
#include "tests/support/GuiApp.h"
#include "tests/support/TempDir.h"
#include "tests/support/WavMaker.h"
#include "tools/xqwrite/ArchiveWriter.h"
#include "tools/xqwrite/CanvasEncoder.h"
#include "tools/xqwrite/ImgWriter.h"

namespace {

constexpr std::uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00;

std::vector<std::uint8_t> Solid(std::uint32_t argb, int w = 2, int h = 2) {
  return xqwrite::EncodeCanvas(2, w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h, argb));
}

// A memory archive named Name + ".xq" holding the writer's tree.
std::unique_ptr<TXQArchive> Archive(const std::string& name, const xqwrite::ArchiveWriter& w) {
  return std::make_unique<TXQArchive>(name + ".xq", w.Build());
}

xqwrite::ArchiveWriter MobWriter() {
  xqwrite::ArchiveWriter w;
  xqwrite::ImgNode mob;
  auto& stand = mob.Property("stand");
  stand.Canvas("0", 2, 2, 2, Solid(kRed)).Vector("origin", 1, 2);
  stand.Uol("1", "0");                                                     // a sibling
  stand.Canvas("2", 2, 2, 2, Solid(kGreen)).String("_inlink", "stand/0");  // same .img
  stand.Canvas("3", 2, 2, 2, Solid(kGreen)).String("_outlink", "Mob.xq/100200.img/fly/0");
  stand.Uol("4", "missing");
  stand.Canvas("5", 2, 2, 2, Solid(kGreen)).String("_outlink", "Mob.xq/404.img/fly/0");
  stand.Uol("6", "../info");   // steps above the link's parent first
  stand.Uol("7", "../hit/0");  // a canvas outside the dumped subtree, reached twice
  stand.Uol("8", "../hit/0");
  stand.Uol("9", "9b");  // a cycle of two links
  stand.Uol("9b", "9");
  stand.Canvas("10", 2, 2, 3, Solid(kGreen));  // a format without a texture
  mob.Property("info").Int("speed", -30);
  mob.Property("hit").Canvas("0", 2, 2, 2, Solid(kBlue));
  w.Root().AddFile("100100.img", xqwrite::BuildImg(mob));
  xqwrite::ImgNode other;
  other.Property("fly").Canvas("0", 2, 2, 2, Solid(kBlue));
  w.Root().AddFile("100200.img", xqwrite::BuildImg(other));
  // A file whose path below the archive is exactly 100 characters before ".img".
  w.Root().AddFileAt("D/" + std::string(98, 'a') + ".img", xqwrite::BuildImg(other));
  return w;
}

class XqUtilsTest : public ::testing::Test {
protected:
  void TearDown() override {
    ImageEntries.clear();
    ImageTextures.clear();
    ResetArchives();
  }
};

TEST_F(XqUtilsTest, ArchiveTableRoutesEveryName) {
  for (int i = 0; i < ArchiveCount; ++i)
    SetArchive(static_cast<TArchiveKind>(i), Archive(ArchiveNames[static_cast<std::size_t>(i)], {}));
  struct Row {
    std::string path;
    const char* archive;  // bare name, or null for none
  };
  const std::vector<Row> rows = {
      {"UI.xq/Basic.img/x", "UI"},
      {"Map.xq/Obj/a.img/b", "Map"},
      {"Map/MapHelper.img/portal", "Map"},
      {"Map2.xq/x.img", "Map2"},
      {"Map001.xq/Back/a.img", "Map001"},
      {"Map002.xq/a.img", "Map002"},
      {"Base.xq/a.img", "Map"},
      {"Reactor.xq/1.img", "Reactor"},
      {"Effect/a.img", "Effect"},
      {"Character.xq/00002000.img", "Character"},
      {"Skill.xq/100.img", "Skill"},
      {"Skill001.xq/100.img", "Skill001"},
      {"Sound.xq/Game.img", "Sound"},
      {"Sound2.xq/Game.img", "Sound"},
      {"Morph/1.img", "Morph"},
      {"Mob2.xq/1.img", "Mob2"},
      {"Mob001.xq/1.img", "Mob001"},
      {"Mob.xq/1.img", "Mob"},
      {"Mob/1.img", "Mob"},
      {"Npc.xq/1.img", "Npc"},
      {"Item.xq/Consume/0200.img", "Item"},
      {"Etc.xq/a.img", "Etc"},
      {"String/Eqp.img", "String"},
      {"Quest.xq/a.img", nullptr},
      {"", nullptr},
      {"M", nullptr},
  };
  for (const Row& row : rows) {
    TXQArchive* expected = nullptr;
    if (row.archive)
      for (int i = 0; i < ArchiveCount; ++i)
        if (std::string(ArchiveNames[static_cast<std::size_t>(i)]) == row.archive)
          expected = ArchiveObject(static_cast<TArchiveKind>(i)).get();
    EXPECT_EQ(GetArchiveByPath(row.path), expected) << row.path;
  }
  // An archive that is not open gives none.
  SetArchive(TArchiveKind::Npc, nullptr);
  EXPECT_EQ(GetArchiveByPath("Npc.xq/1.img"), nullptr);
}

TEST_F(XqUtilsTest, PathsResolveWithFileAndBareNames) {
  SetArchive(TArchiveKind::Mob, Archive("Mob", MobWriter()));
  TXQIMGEntry* node = GetImgEntry("Mob.xq/100100.img/stand/0", false);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->GetPath(), "Mob.xq/100100.img/stand/0");
  EXPECT_EQ(GetImgEntry("Mob/100100.img/stand/0", false), node);
  EXPECT_EQ(GetEntryFullPath(node), node->GetPath());
  EXPECT_EQ(GetImgEntry("Mob.xq/100100.img/", false), GetImgFileByPath("Mob.xq/100100.img/x")->Root());

  // With links followed: the link's target; without: the link itself.
  EXPECT_EQ(GetImgEntry("Mob.xq/100100.img/stand/1", true), node);
  EXPECT_EQ(GetImgEntry("Mob.xq/100100.img/stand/1", false)->DataType(), tdtUOL);
  // An _outlink into another .img resolves through the archive set.
  EXPECT_EQ(GetImgEntry("Mob.xq/100100.img/stand/3", true), GetImgEntry("Mob/100200.img/fly/0", false));

  EXPECT_TRUE(HasImgFile("Mob.xq/100100.img"));
  EXPECT_TRUE(HasImgFile("Mob/100200.img"));
  EXPECT_FALSE(HasImgFile("Mob.xq/404.img"));
  EXPECT_TRUE(HasImgEntry("Mob.xq/100100.img/info/speed"));
  EXPECT_FALSE(HasImgEntry("Mob.xq/100100.img/info/nothing"));
  EXPECT_FALSE(HasImgEntry("Mob.xq/404.img/info/speed"));
  EXPECT_EQ(GetImgEntry("Mob.xq/100100.img", false), nullptr);          // no "/" after the .img name
  EXPECT_EQ(GetImgEntry("Npc.xq/100100.img/stand/0", false), nullptr);  // archive not open
  EXPECT_EQ(GetImgFileByPath("Quest.xq/100100.img/"), nullptr);

  // The part before ".img" is cut to 100 characters.
  TXQIMGEntry* longer = GetImgEntry("Mob.xq/D/" + std::string(103, 'a') + ".img/fly/0", false);
  ASSERT_NE(longer, nullptr);
  EXPECT_EQ(longer->GetPath(), "Mob.xq/D/" + std::string(98, 'a') + ".img/fly/0");
}

TEST_F(XqUtilsTest, CachedEntries) {
  SetArchive(TArchiveKind::Mob, Archive("Mob", MobWriter()));
  EXPECT_FALSE(HasCachedEntry("Mob.xq/100100.img/info/speed"));
  EXPECT_THROW(GetCachedEntry("Mob.xq/100100.img/info/speed"), BrackenmoorError);
  ImageEntries["Mob.xq/100100.img/info/speed"] = GetImgEntry("Mob.xq/100100.img/info/speed", false);
  EXPECT_TRUE(HasCachedEntry("Mob.xq/100100.img/info/speed"));
  EXPECT_EQ(GetCachedEntry("Mob.xq/100100.img/info/speed")->AsInt(), -30);
}

TEST_F(XqUtilsTest, ArchiveSetOpensFromAFolder) {
  TempDir dir;
  MobWriter().WriteTo(dir.File("Mob.xq"));
  xqwrite::ArchiveWriter npc;
  xqwrite::ImgNode n;
  n.Int("x", 5);
  npc.Root().AddFile("1.img", xqwrite::BuildImg(n));
  npc.WriteTo(dir.File("Npc.xq"));
  OpenArchiveSet(dir.Path().string());
  ASSERT_NE(MobArchive, nullptr);
  ASSERT_NE(NpcArchive, nullptr);
  EXPECT_EQ(MapArchive, nullptr);
  EXPECT_EQ(GetImgEntry("Npc/1.img/x", false)->AsInt(), 5);
  EXPECT_EQ(GetImgEntry("Mob/100100.img/stand/1", true), GetImgEntry("Mob/100100.img/stand/0", false));
  ResetArchives();
  EXPECT_EQ(MobArchive, nullptr);
  EXPECT_EQ(GetImgEntry("Npc/1.img/x", false), nullptr);
}

class XqUtilsDumpTest : public XqUtilsTest {
protected:
  void SetUp() override {
    if (!GuiApp::Ensure()) GTEST_SKIP() << "another kind of Qt application is running";
    device_ = gfx::Device::CreateOffscreen(16, 16);
    ASSERT_NE(device_, nullptr) << "no OpenGL 3.3 core context";
    SetArchive(TArchiveKind::Mob, Archive("Mob", MobWriter()));
  }
  void TearDown() override {
    for (auto& [node, texture] : ImageTextures) gfx::DestroyTexture(texture);
    XqUtilsTest::TearDown();
    device_.reset();
  }

  TXQIMGEntry* Node(const std::string& path) { return GetImgEntry("Mob.xq/100100.img/" + path, false); }

  // The colour of the texture cached for the node at path, 0 when it has none.
  QRgb TextureColour(const std::string& path) {
    const auto it = ImageTextures.find(Node(path));
    if (it == ImageTextures.end() || !it->second) return 0;
    return gfx::ReadTexture(it->second).pixel(0, 0);
  }

  std::unique_ptr<gfx::Device> device_;
};

TEST_F(XqUtilsDumpTest, SubtreeFillsPathAndTextureCachesWithLinksFollowed) {
  const std::string img = "Mob.xq/100100.img/";
  DumpData(Node("stand"), ImageEntries, ImageTextures, ceNone, 0);

  // Values and canvases under their own paths.
  EXPECT_EQ(ImageEntries.at(img + "stand"), Node("stand"));
  EXPECT_EQ(ImageEntries.at(img + "stand/0"), Node("stand/0"));
  EXPECT_EQ(ImageEntries.at(img + "stand/0/origin"), Node("stand/0/origin"));
  // A link registers its target and the target's subtree again under the link's own path.
  EXPECT_EQ(ImageEntries.at(img + "stand/1"), Node("stand/0"));
  EXPECT_EQ(ImageEntries.at(img + "stand/1/origin"), Node("stand/0/origin"));
  EXPECT_EQ(ImageEntries.at(img + "stand/6"), Node("info"));
  EXPECT_EQ(ImageEntries.at(img + "stand/6/speed"), Node("info/speed"));
  // A link whose target is missing is skipped; so is a cycle of links.
  EXPECT_FALSE(ImageEntries.contains(img + "stand/4"));
  EXPECT_FALSE(ImageEntries.contains(img + "stand/9"));

  // Textures: own pictures, "_inlink" and "_outlink" targets keyed by the canvas node itself.
  EXPECT_EQ(TextureColour("stand/0"), kRed);
  EXPECT_EQ(TextureColour("stand/2"), kRed);
  EXPECT_EQ(TextureColour("stand/3"), kBlue);
  // A missing link target and a format without a texture store the null texture.
  ASSERT_TRUE(ImageTextures.contains(Node("stand/5")));
  EXPECT_FALSE(ImageTextures.at(Node("stand/5")));
  ASSERT_TRUE(ImageTextures.contains(Node("stand/10")));
  EXPECT_FALSE(ImageTextures.at(Node("stand/10")));
  // A canvas outside the subtree, reached by two links, is registered and dumped once.
  EXPECT_EQ(ImageEntries.at(img + "hit/0"), Node("hit/0"));
  EXPECT_EQ(ImageEntries.at(img + "stand/7"), Node("hit/0"));
  EXPECT_EQ(ImageEntries.at(img + "stand/8"), Node("hit/0"));
  EXPECT_EQ(TextureColour("hit/0"), kBlue);
  // The linked canvas "stand/0" is not dumped a second time: only canvas nodes hold textures, each
  // its own.
  std::set<std::uint32_t> ids;
  for (const auto& [node, texture] : ImageTextures) {
    EXPECT_EQ(node->DataType(), tdtCanvas);
    if (texture) {
      EXPECT_TRUE(ids.insert(texture.id).second);
    }
  }
  EXPECT_EQ(ImageTextures.size(), 6u);  // stand/0, 2, 3, 5, 10 and hit/0
  EXPECT_EQ(LinkQueue.size(), 6u);      // stand/1, 6, 7, 8 and the cycle's two links
}

TEST_F(XqUtilsDumpTest, DumpAppliesTheColourEffectToEveryTexture) {
  DumpData(Node("hit"), ImageEntries, ImageTextures, ceNegative, 0);
  EXPECT_EQ(TextureColour("hit/0"), 0xFFFFFF00u);
}

TEST_F(XqUtilsDumpTest, OutlinkCycleEndsWithoutTexture) {
  xqwrite::ArchiveWriter w;
  xqwrite::ImgNode loops;
  loops.Canvas("a", 1, 1, 2, Solid(kRed, 1, 1)).String("_outlink", "Effect.xq/Loop.img/b");
  loops.Canvas("b", 1, 1, 2, Solid(kRed, 1, 1)).String("_outlink", "Effect.xq/Loop.img/a");
  w.Root().AddFile("Loop.img", xqwrite::BuildImg(loops));
  SetArchive(TArchiveKind::Effect, Archive("Effect", w));
  TXQIMGEntry* root = GetImgEntry("Effect.xq/Loop.img/", false);
  ASSERT_NE(root, nullptr);
  DumpData(root, ImageEntries, ImageTextures, ceNone, 0);
  EXPECT_EQ(ImageTextures.size(), 2u);
  for (const auto& [node, texture] : ImageTextures) EXPECT_FALSE(texture) << node->GetPath();
}

// An item .img whose pictures hold damaged pixel data (an input of the avatar fuzz campaign).
TEST_F(XqUtilsDumpTest, DamagedPixelDataFailsNamingTheArchiveAndTheImg) {
  std::ifstream in(BRACKENMOOR_SOURCE_DIR "/fuzz/seeds/fuzz_avatar/pixel-data-error-16f9cfc01850.img", std::ios::binary);
  ASSERT_TRUE(in);
  const std::vector<std::uint8_t> img{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  xqwrite::ArchiveWriter w;
  w.Root().Dir("Coat").AddFile("01040005.img", img);
  SetArchive(TArchiveKind::Character, Archive("Character", w));
  TXQIMGEntry* root = GetImgEntry("Character.xq/Coat/01040005.img/", false);
  ASSERT_NE(root, nullptr);
  try {
    DumpData(root, ImageEntries, ImageTextures, ceNone, 0);
    FAIL() << "the damaged pictures were cached";
  } catch (const BrackenmoorError& error) {
    EXPECT_EQ(error.Archive(), "Character.xq");
    EXPECT_EQ(error.ImgPath(), "Coat/01040005.img");
    // The node named is the damaged picture itself.
    const TXQIMGEntry* picture = root->Get(error.NodePath());
    ASSERT_FALSE(error.NodePath().empty());
    ASSERT_NE(picture, nullptr) << error.NodePath();
    EXPECT_EQ(picture->DataType(), tdtCanvas);
    EXPECT_THROW(picture->Canvas()->Dump(ceNone, 0), BrackenmoorError);
    EXPECT_NE(std::string(error.what()).find("Canvas pixel data"), std::string::npos) << error.what();
  }
}

TEST_F(XqUtilsTest, PlayArchiveSoundPlaysLinkTargetsOnce) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  InitBass();
  xqwrite::ArchiveWriter w;
  xqwrite::ImgNode game;
  game.Sound("Portal", wavmaker::MakeSineWav(0.5));
  game.Uol("Link", "Portal");
  game.Int("NoSound", 1);
  w.Root().AddFile("Game.img", xqwrite::BuildImg(game));
  SetArchive(TArchiveKind::Sound, Archive("Sound", w));
  SoundList.clear();

  PlayArchiveSound("Game", "Missing");
  PlayArchiveSound("Nothing", "Portal");
  PlayArchiveSound("Game", "NoSound");
  EXPECT_TRUE(SoundList.empty());
  PlayArchiveSound("Game", "Link");
  ASSERT_EQ(SoundList.size(), 1u);
  EXPECT_NEAR(SoundList[0]->Length(), 0.5, 0.01);
  EXPECT_TRUE(SoundList[0]->IsPlaying());
  SoundList.clear();
  FreeBass();
}

}  // namespace

// NPCs: placement on the foothold below, animation, name and id labels, the speech cycle, linked
// pictures and lines, and the in-map TV.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/Global.h"
#include "core/XQIMGFile.h"
#include "tests/support/WorldFixture.h"
#include "tools/sample-game/SampleGame.h"
#include "world/ChatBalloon.h"
#include "world/Footholds.h"
#include "world/Npc.h"
#include "world/TolloMap.h"
#include "world/TolloTV.h"

namespace {

using worldtest::SolidCanvas;

// Walks every sprite in the engine and keeps only live TNpc ones, so an NPC marked dead but not
// yet removed is not returned.
std::vector<TNpc*> AllNpcs() {
  std::vector<TNpc*> npcs;
  for (std::int32_t i = 0; i < SpriteEngine->Count(); ++i)
    if (auto* npc = dynamic_cast<TNpc*>(SpriteEngine->Items(i)); npc && !npc->IsDead()) npcs.push_back(npc);
  return npcs;
}

// Returns the first live NPC whose LocalID matches, or nullptr when none does.
TNpc* FindNpc(const std::string& LocalID) {
  for (TNpc* npc : AllNpcs())
    if (npc->LocalID == LocalID) return npc;
  return nullptr;
}

template <typename Test>
int CountPixels(const QImage& Frame, int Left, int Top, int Right, int Bottom, Test Pass) {
  int n = 0;
  for (int y = std::max(Top, 0); y < std::min(Bottom, Frame.height()); ++y)
    for (int x = std::max(Left, 0); x < std::min(Right, Frame.width()); ++x)
      if (Pass(Frame.pixel(x, y))) ++n;
  return n;
}

// Name and function labels are checked by their yellow pixels, ID labels by cyan and the speech
// balloon by near-white.
bool Yellowish(QRgb c) { return qRed(c) > 150 && qGreen(c) > 150 && qBlue(c) < 100; }
bool Cyanish(QRgb c) { return qRed(c) < 100 && qGreen(c) > 150 && qBlue(c) > 150; }
bool White(QRgb c) { return qRed(c) >= 245 && qGreen(c) >= 245 && qBlue(c) >= 245; }

// The sample town with its two NPCs, only the NPCs drawn, Tamsin (300, 120) at view point (400, 400).
class TownNpcTest : public worldtest::WorldFixture {
protected:
  void SetUp() override {
    WorldFixture::SetUp();
    // A skipped fixture returns here, before any archive or map is touched.
    if (IsSkipped()) return;
    OpenSampleGame();
    LoadMap(sample_game::TownMapId);  // places the town's NPCs and asks for their labels
    ShowBack = ShowFront = ShowTile = ShowObj = ShowPortal = false;
    // World offset -100, -320 puts Tamsin's spot (300, 120) at view point (400, 400), which the
    // pixel boxes in the tests below are centred on.
    SpriteEngine->WorldX = 300 - 400;
    SpriteEngine->WorldY = 120 - 400;
    Tamsin = FindNpc("9900101");
    Orrin = FindNpc("9900102");
    // An assertion failing in SetUp ends the test before its body runs, so the bodies may
    // dereference both pointers.
    ASSERT_NE(Tamsin, nullptr);
    ASSERT_NE(Orrin, nullptr);
  }

  TNpc* Tamsin = nullptr;
  TNpc* Orrin = nullptr;
};

TEST_F(TownNpcTest, NpcsStandOnTheGroundBelowTheirSpotsWithNamesAndLines) {
  EXPECT_EQ(AllNpcs().size(), 2u);
  // Loading the map leaves the label flag set until an NPC is drawn.
  EXPECT_TRUE(NpcLabelsDirty);
  struct Expect {
    TNpc* npc;
    float x;
    bool mirrored;
    std::string name, func;
  };
  for (const Expect& c : {Expect{Tamsin, 300, false, "Tamsin", "Guide"}, Expect{Orrin, 790, true, "Orrin", ""}}) {
    SCOPED_TRACE(c.name);
    TNpc& npc = *c.npc;
    EXPECT_EQ(npc.X(), c.x);
    EXPECT_EQ(npc.Y(), 120);
    ASSERT_NE(npc.FH, nullptr);
    // The depth packs the foothold's Z above a fixed 7000, e.g. Z 2 gives 207000.
    EXPECT_EQ(npc.Z(), npc.FH->Z() * 100000 + 7000);
    EXPECT_EQ(npc.MirrorX, c.mirrored);
    EXPECT_EQ(npc.SpriteID, npc.LocalID);
    EXPECT_EQ(npc.NpcName, c.name);
    EXPECT_EQ(npc.NpcFunc, c.func);
    EXPECT_EQ(npc.HasFunc, !c.func.empty());
    EXPECT_EQ(npc.Actions, (std::vector<std::string>{"stand", "speak"}));
    EXPECT_EQ(npc.Msgs.size(), 2u);
    EXPECT_GE(npc.Counter, 0);
    // The speech cycle counter starts somewhere in 0..749.
    EXPECT_LT(npc.Counter, 750);
    EXPECT_GT(npc.Width, 0);
    EXPECT_GT(npc.Height, 0);
    // The label: 40 high with a function, else 20; as wide as the wider text plus 5.
    EXPECT_EQ(npc.TargetHeight, c.func.empty() ? 20 : 40);
    // With a name 40 wide and a function 30 wide the label is 45 wide.
    EXPECT_EQ(npc.TargetWidth, std::max(npc.FNameWidth, npc.FFuncWidth) + 5);
    EXPECT_GT(npc.FNameWidth, 0);
    EXPECT_TRUE(npc.TargetTexture);
    // The speech balloon hangs 20 pixels above the head, one above the NPC.
    ASSERT_NE(npc.Balloon, nullptr);
    EXPECT_TRUE(npc.Balloon->Ready());
    EXPECT_EQ(npc.Balloon->X(), npc.X());
    EXPECT_EQ(npc.Balloon->Y(), npc.Y() - npc.Height - 20);
    EXPECT_EQ(npc.Balloon->Z(), npc.Z() + 1);
  }
}

TEST_F(TownNpcTest, NpcsAnimateThroughTheirActionsAndMirroredOnesShiftByTheirWidth) {
  std::set<std::string> paths;
  for (int i = 0; i < 600; ++i) {
    Step();
    for (TNpc* npc : {Tamsin, Orrin}) {
      ASSERT_NE(npc->ImageEntry, nullptr) << npc->ImagePath;
      EXPECT_TRUE(MapImageEntries.contains(npc->ImagePath));
      paths.insert(npc->ImagePath);
    }
    // A mirrored NPC's offset is origin minus image width, e.g. origin 10 and width 20 give -10,
    // while an unmirrored one uses the negated origin.
    EXPECT_EQ(Orrin->Offset.X, Orrin->Origin.X - Orrin->ImageWidth());
    EXPECT_EQ(Tamsin->Offset.X, -Tamsin->Origin.X);
    EXPECT_EQ(Tamsin->Offset.Y, -Tamsin->Origin.Y);
  }
  // Three stand frames and two speak frames for each NPC; 600 steps show several of them.
  EXPECT_GE(paths.size(), 4u);
  // Frame 1 of stand is named explicitly, so at least one frame change inside an action must
  // happen.
  EXPECT_TRUE(paths.contains("Npc.xq/9900101.img/stand/1"));
}

TEST_F(TownNpcTest, NameLabelsShowBelowTheFeetWhileTheFlagIsSet) {
  Step();
  const int w = Tamsin->TargetWidth;
  auto labelPixels = [&](const QImage& frame) {
    // The box spans the label width plus 4 each side around x 400, from 2 below the feet down to
    // 445.
    return CountPixels(frame, 400 - w / 2 - 4, 402, 400 + w / 2 + 4, 445, Yellowish);
  };
  const QImage shown = DrawScene();
  EXPECT_GT(labelPixels(shown), 20) << "name and function in yellow";
  // Drawing clears the flag, so labels are rebuilt only when something sets it again.
  EXPECT_FALSE(NpcLabelsDirty) << "cleared by the first NPC drawn";
  ShowNpcName = false;
  EXPECT_EQ(labelPixels(DrawScene()), 0);
  ShowNpcName = true;
  ShowNpc = false;
  EXPECT_EQ(labelPixels(DrawScene()), 0);
}

TEST_F(TownNpcTest, NpcsSpeakInTheSecondHalfOfTheirCycle) {
  // 340 sits just before the speaking half, so the first step stays quiet and a few later steps
  // cross into it.
  Tamsin->Counter = 340;
  // The bottom is 5 pixels below the balloon's anchor at 400 minus height minus 20, so only the
  // area above the head is read.
  const int balloonBottom = 400 - Tamsin->Height - 15;
  auto balloonPixels = [&](const QImage& frame) { return CountPixels(frame, 300, 0, 500, balloonBottom, White); };
  Step();
  EXPECT_EQ(balloonPixels(DrawScene()), 0) << "quiet before the 351st frame";
  for (int i = 0; i < 45; ++i) {
    Step();
    DrawScene();
    // The balloon holds a line exactly while the counter is 351 to 699.
    const bool speaking = Tamsin->Counter > 350 && Tamsin->Counter < 700;
    EXPECT_EQ(Tamsin->Balloon->Msg().empty(), !speaking) << Tamsin->Counter;
    if (speaking) {
      EXPECT_NE(std::find(Tamsin->Msgs.begin(), Tamsin->Msgs.end(), Tamsin->Balloon->Msg()), Tamsin->Msgs.end());
    }
  }
  EXPECT_GT(balloonPixels(DrawScene()), 300) << "the balloon above the head";

  // The line ends before frame 700; a new cycle starts after it.
  Tamsin->Counter = 698;
  DrawScene();
  EXPECT_FALSE(Tamsin->Balloon->Msg().empty());
  DrawScene();
  EXPECT_TRUE(Tamsin->Balloon->Msg().empty());
  DrawScene();
  EXPECT_EQ(Tamsin->Counter, 0);
  // A new cycle picks one of the two lines by index.
  EXPECT_LT(Tamsin->RandMsg, 2);

  // Without "Npc Chat" the cycle stands still.
  ShowNpcChat = false;
  // With chat off, a counter inside the speaking window is not advanced by drawing.
  Tamsin->Counter = 400;
  DrawScene();
  EXPECT_EQ(Tamsin->Counter, 400);
}

TEST_F(TownNpcTest, IdLabelsShowWhateverTheNpcFlagAndFreezeNothingElse) {
  Step();
  // The ID box sits below the name box (402 to 417), so the two labels are told apart by rows as
  // well as colour.
  auto idPixels = [&](const QImage& frame) { return CountPixels(frame, 340, 418, 460, 434, Cyanish); };
  EXPECT_EQ(idPixels(DrawScene()), 0) << "off by default";
  ShowID = true;
  ShowNpc = false;
  Tamsin->Counter = 100;
  EXPECT_GT(idPixels(DrawScene()), 10);
  // Hiding NPCs also stops their speech counter, even though ID labels still draw.
  EXPECT_EQ(Tamsin->Counter, 100) << "the speech counter waits while the NPC is hidden";
  EXPECT_EQ(CountPixels(DrawScene(), 340, 402, 460, 417, Yellowish), 0) << "no name label";
}

// NPCs made from data written by the test: links, skipped entries and the TV.
class NpcDataTest : public worldtest::WorldFixture {
protected:
  void SetUp() override {
    WorldFixture::SetUp();
    if (IsSkipped()) return;
    xqwrite::ImgNode map;
    // The view range runs from -500 to 1500 across and -500 to 500 down, wide enough for every
    // spot used below.
    map.Property("info").Int("VRLeft", -500).Int("VRTop", -500).Int("VRRight", 1500).Int("VRBottom", 500);
    // One flat foothold at y 200 from -400 to 1400, nested under "2", which the Z checks below
    // read as layer 2.
    map.Property("foothold")
        .Property("2")
        .Property("1")
        .Property("1")
        .Int("x1", -400)
        .Int("y1", 200)
        .Int("x2", 1400)
        .Int("y2", 200);
    xqwrite::ImgNode& life = map.Property("life");
    // Linker's spot is 50 above the foothold and f is 1, so it lands at y 200 mirrored.
    Life(life.Property("0"), "n", "2000000", 100, 150, 1);
    Life(life.Property("1").Property("0"), "n", "2000002", 500, 200, 0);  // a group one level deeper
    // Entries 2 to 4 each supply a reason not to place an NPC; only entries 0 and 1 are expected
    // on the map.
    Life(life.Property("2"), "n", "9010088", 300, 200, 0);                // ignored id
    Life(life.Property("3"), "n", "2000005", 300, 200, 0);                // no String entry
    Life(life.Property("4"), "m", "2000001", 300, 200, 0);                // not an NPC
    AddMap("100000000", map);

    xqwrite::ImgNode linker;
    // Linker names 2000001 as its link; its own stand frame and its own line are not what it
    // shows.
    linker.Property("info").String("link", "2000001");
    Npc(linker, "stand");
    Writer("Npc").Root().AddFile("2000000.img", xqwrite::BuildImg(linker));
    xqwrite::ImgNode target;
    target.Property("info");
    Npc(target, "stand");
    // conditionQuest and a blink action without frame 0 are both left out of the linked NPC's
    // action list.
    Npc(target, "conditionQuest");
    SolidCanvas(target.Property("blink"), "1", 0xFF00FF00, 10, 10);  // no frame "0"
    Writer("Npc").Root().AddFile("2000001.img", xqwrite::BuildImg(target));
    xqwrite::ImgNode tv;
    tv.Property("info")
        .Int("TolloTV", 1)
        .Int("TolloTVmsgX", 30)
        .Int("TolloTVmsgY", -100)
        .Int("TolloTVadX", 10)
        .Int("TolloTVadY", -80);
    Npc(tv, "stand");
    Writer("Npc").Root().AddFile("2000002.img", xqwrite::BuildImg(tv));
    // "02000006" is written only as an image; its String entry is keyed "2000006".
    for (const char* id : {"9010088", "2000005", "02000006"}) {
      xqwrite::ImgNode other;
      Npc(other, "stand");
      Writer("Npc").Root().AddFile(std::string(id) + ".img", xqwrite::BuildImg(other));
    }

    xqwrite::ImgNode strings;
    strings.Property("2000000").String("name", "Linker").String("d0", "Own line, never used");
    strings.Property("2000001")
        .String("name", "Target")
        .String("d0", "Hello there")
        .String("x", "not a line")
        .String("d1", "Bye");
    strings.Property("2000002").String("name", "Watcher").String("func", "TV");
    strings.Property("9010088").String("name", "Ignored");
    strings.Property("2000006").String("name", "Padded");
    Writer("String").Root().AddFile("Npc.img", xqwrite::BuildImg(strings));

    xqwrite::ImgNode ui;
    // The TV frame canvas is 40 by 30 with origin (5, 6), giving the frame sprite offset (-5, -6).
    SolidCanvas(ui.Property("TVbasic"), "0", 0xFF404040, 40, 30, {5, 6});
    xqwrite::ImgNode& media = ui.Property("TVmedia");
    xqwrite::ImgNode& clip0 = media.Property("0");
    // Clip 0 has two frames and clip 1 one frame, so the TV counts two clips.
    SolidCanvas(clip0, "0", 0xFFFF0000, 20, 10, {2, 3}).Int("delay", 50);
    SolidCanvas(clip0, "1", 0xFF00FF00, 20, 10, {2, 3}).Int("delay", 50);
    SolidCanvas(media.Property("1"), "0", 0xFF0000FF, 20, 10, {2, 3}).Int("delay", 50);
    Writer("UI").Root().AddFile("TolloTV.img", xqwrite::BuildImg(ui));

    OpenArchives();
    LoadMap("100000000");
  }

  // Writes one life entry: type, id, spot x, spot y (cy) and the mirror flag f.
  static void Life(xqwrite::ImgNode& E, const std::string& type, const std::string& id, int x, int cy, int f) {
    E.String("type", type).String("id", id).Int("x", x).Int("cy", cy).Int("f", f);
  }
  static void Npc(xqwrite::ImgNode& Img, const std::string& action) {
    // Every NPC frame is 20 by 30 with origin (10, 30), so a mirrored one gets offset 10 - 20 =
    // -10 and -30 down.
    SolidCanvas(Img.Property(action), "0", 0xFFC08040, 20, 30, {10, 30}).Int("delay", 120);
  }
};

TEST_F(NpcDataTest, OnlyNpcEntriesWithStringsAndActionsArePlaced) {
  std::set<std::string> ids;
  for (TNpc* npc : AllNpcs()) ids.insert(npc->LocalID);
  EXPECT_EQ(ids, (std::set<std::string>{"2000000", "2000002"}));
  // No image or String entry exists for this id, so nothing is made.
  EXPECT_EQ(TNpc::Drop("9300018", 0, 0, 0), nullptr);
  EXPECT_EQ(TNpc::Drop("2000005", 0, 0, 0), nullptr) << "no String entry";
  const TNpc* padded = TNpc::Drop("02000006", 0, 0, 0);
  // The String lookup uses the id as a number, 2000006, while the image path keeps the padded
  // text.
  ASSERT_NE(padded, nullptr) << "the String entry is found by the id as a number";
  EXPECT_EQ(padded->NpcName, "Padded");
  EXPECT_EQ(padded->ImagePath, "Npc.xq/02000006.img/stand/0");
}

TEST_F(NpcDataTest, ALinkedNpcShowsTheLinkedPicturesAndLinesUnderItsOwnName) {
  TNpc* npc = FindNpc("2000000");
  ASSERT_NE(npc, nullptr);
  EXPECT_EQ(npc->SpriteID, "2000001");
  EXPECT_EQ(npc->NpcName, "Linker");
  EXPECT_EQ(npc->Msgs, (std::vector<std::string>{"Hello there", "Bye"}));
  EXPECT_EQ(npc->Actions, std::vector<std::string>{"stand"}) << "no condition action, none without frame 0";
  EXPECT_EQ(npc->ImagePath, "Npc.xq/2000001.img/stand/0");
  EXPECT_NE(npc->ImageEntry, nullptr);
  // On the layer-2 foothold below its spot, mirrored, origin minus width.
  EXPECT_EQ(npc->X(), 100);
  EXPECT_EQ(npc->Y(), 200);
  EXPECT_EQ(npc->Z(), 2 * 100000 + 7000);
  EXPECT_TRUE(npc->MirrorX);
  Step();
  EXPECT_EQ(npc->Offset.X, 10 - 20);
  EXPECT_EQ(npc->Offset.Y, -30);
  // Without a balloon style in the UI archive the balloon exists but never draws.
  ASSERT_NE(npc->Balloon, nullptr);
  EXPECT_FALSE(npc->Balloon->Ready());
  // 400 lies inside the speaking window, so the 40 steps make it try to show a line with a balloon
  // that is not ready.
  npc->Counter = 400;
  Step(40);
  EXPECT_NO_FATAL_FAILURE(DrawScene());
}

TEST_F(NpcDataTest, TheTvStandsBesideItsNpcAndPlaysItsClips) {
  TNpc* npc = FindNpc("2000002");
  ASSERT_NE(npc, nullptr);
  TTolloTV* tv = nullptr;
  TSpriteEx* frame = nullptr;
  // The frame is the sprite at depth 20000 besides the avatar (tag 1), which starts there falling.
  for (std::int32_t i = 0; i < SpriteEngine->Count(); ++i) {
    if (auto* s = dynamic_cast<TTolloTV*>(SpriteEngine->Items(i))) tv = s;
    if (auto* s = dynamic_cast<TSpriteEx*>(SpriteEngine->Items(i)); s && s->Tag != 1 && s->Z() == 20000) frame = s;
  }
  ASSERT_NE(tv, nullptr);
  ASSERT_NE(frame, nullptr);
  // msgX 30 exceeds adX 10: the frame shifts right by adX.
  EXPECT_EQ(frame->X(), 500 + 30 + 10);
  // 200 plus msgY -100 plus 30 gives the frame's y of 130.
  EXPECT_EQ(frame->Y(), 200 - 100 + 30);
  EXPECT_EQ(frame->Offset.X, -5);
  EXPECT_EQ(frame->Offset.Y, -6);
  // The clip sits at the NPC's spot plus adX and adY, each plus 10: 510 and 130.
  EXPECT_EQ(tv->X(), 500 + 10);
  EXPECT_EQ(tv->Y(), 200 - 80 + 10);
  // The clip draws 50 above its NPC's depth.
  EXPECT_EQ(tv->Z(), npc->Z() + 50);
  EXPECT_EQ(tv->ADCount, 2);
  EXPECT_EQ(tv->ImagePath, "UI.xq/TolloTV.img/TVmedia/0/0");
  EXPECT_NE(tv->ImageEntry, nullptr);

  std::set<std::string> shown;
  for (int i = 0; i < 60; ++i) {
    Step();
    ASSERT_NE(tv->ImageEntry, nullptr) << tv->ImagePath;
    shown.insert(tv->ImagePath);
    // Both clip frames share origin (2, 3), so the x offset stays -2 whatever frame shows.
    EXPECT_EQ(tv->Offset.X, -2);
  }
  // Within 60 steps clip 0 moves from its first frame to its second.
  EXPECT_TRUE(shown.contains("UI.xq/TolloTV.img/TVmedia/0/1"));
}

TEST_F(NpcDataTest, ARemovedNpcTakesItsTvAndBalloonAlong) {
  TNpc* watcher = FindNpc("2000002");
  TNpc* linker = FindNpc("2000000");
  ASSERT_NE(watcher, nullptr);
  ASSERT_NE(linker, nullptr);
  // Dead sprites not yet removed are skipped, so only the effect of the removal is counted.
  auto count = [] {
    int tvParts = 0, balloons = 0;
    for (std::int32_t i = 0; i < SpriteEngine->Count(); ++i) {
      TSprite* s = SpriteEngine->Items(i);
      if (s->IsDead()) continue;
      // The TV's frame: depth 20000, where the avatar (tag 1) also starts falling.
      if (dynamic_cast<TTolloTV*>(s) || (s->Tag != 1 && s->Z() == 20000)) ++tvParts;
      if (dynamic_cast<TChatBalloon*>(s)) ++balloons;
    }
    return std::pair{tvParts, balloons};
  };
  // The TV counts as two parts, clip and frame, and only one chat balloon is found; it goes when
  // the linker is removed, not the watcher.
  EXPECT_EQ(count(), std::pair(2, 1));
  watcher->Dead();
  // Two steps pass before counting, so the removal has taken effect.
  Step(2);
  EXPECT_EQ(count(), std::pair(0, 1)) << "the TV went with its NPC";
  linker->Dead();
  Step(2);
  EXPECT_EQ(count(), std::pair(0, 0)) << "the balloon went with its NPC";
  EXPECT_TRUE(AllNpcs().empty());
}

}  // namespace

// Chat balloons: nine-slice layout, drawing, styles that are missing or broken, text wrapping and
// the avatar's chat-ring balloon.
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "core/Global.h"
#include "tests/support/WorldFixture.h"
#include "world/ChatBalloon.h"
#include "world/TolloMap.h"

namespace {

using worldtest::SolidCanvas;

// Each kind of slice gets its own opaque colour, so a pixel read from a drawn frame tells which
// slice put it there; At() drops the alpha byte, so comparisons use the 0xRRGGBB part.
constexpr std::uint32_t kCorner = 0xFFFF0000, kEdgeH = 0xFF00FF00, kEdgeV = 0xFF0000FF, kCentre = 0xFFFFFFFF,
                        kArrow = 0xFFFFFF00;

// A style: 9 x 9 corners, top and bottom edges NWidth x 9, sides 9 x 13, a 10 x 13 centre, an 8 x 8 arrow.
void Style(xqwrite::ImgNode& S, int NWidth, bool withN = true, bool withC = true) {
  SolidCanvas(S, "nw", kCorner, 9, 9, {0, 9});
  SolidCanvas(S, "ne", kCorner, 9, 9, {0, 9});
  SolidCanvas(S, "sw", kCorner, 9, 9);
  SolidCanvas(S, "se", kCorner, 9, 9);
  // Without "n" the style has no top edge; case 2 of the layout test expects such a style never to
  // become ready.
  if (withN) SolidCanvas(S, "n", kEdgeH, NWidth, 9, {0, 9});
  SolidCanvas(S, "s", kEdgeH, NWidth, 9);
  SolidCanvas(S, "w", kEdgeV, 9, 13);
  SolidCanvas(S, "e", kEdgeV, 9, 13);
  // Without "c" the style is still ready and is drawn with no centre slices (case 3).
  if (withC) SolidCanvas(S, "c", kCentre, 10, 13);
  SolidCanvas(S, "arrow", kArrow, 8, 8);
}

// SetUp writes a UI archive whose ChatBalloon.img holds styles 0 to 4 at the root and style 5
// under "pack". The archive must be written before OpenArchives so the balloons can find their
// styles.
class BalloonTest : public worldtest::WorldFixture {
protected:
  void SetUp() override {
    WorldFixture::SetUp();
    if (IsSkipped()) return;
    xqwrite::ImgNode ui;
    Style(ui.Property("0"), 10);
    // With 3-pixel edges a 90-pixel row would need 90 / 3 + 1 = 31 slices, but the row is cut at
    // 29.
    Style(ui.Property("1"), 3);  // narrow edges: more slices than a row holds
    Style(ui.Property("2"), 10, false);
    Style(ui.Property("3"), 10, true, false);
    xqwrite::ImgNode& coloured = ui.Property("4");
    Style(coloured, 10);
    // The colour is stored as the int32 bit pattern of 0xFF5A3A10. The ring test reads it back as
    // R 0x5A, G 0x3A and B 0x10.
    coloured.Int("clr", static_cast<std::int32_t>(0xFF5A3A10u));
    Style(ui.Property("pack").Property("5"), 10);
    Writer("UI").Root().AddFile("ChatBalloon.img", xqwrite::BuildImg(ui));
    OpenArchives();
    // Hiding the map layers and putting the world origin at (0, 0) makes screen pixels equal world
    // coordinates. Any pixel that is not black then comes from a balloon.
    ShowBack = ShowFront = false;
    SpriteEngine->WorldX = 0;
    SpriteEngine->WorldY = 0;
  }

  // The template lets the ring test build TChatRingBalloon through the same path. Every balloon is
  // anchored at (400, 400).
  template <class T = TChatBalloon>
  T* NewBalloon(std::int32_t StyleNo, const std::string& Directory = "") {
    T* b = NewSprite<T>(SpriteEngine.get());
    b->SetStyle(StyleNo, Directory);
    b->SetX(400);
    b->SetY(400);
    return b;
  }

  static QRgb At(const QImage& Frame, int X, int Y) { return Frame.pixel(X, Y) & 0xFFFFFF; }
};

TEST_F(BalloonTest, StylesLayOutTheirRowsOrStayEmpty) {
  struct Case {
    std::int32_t style;
    std::string directory;
    bool ready;
    std::int32_t col;
  };
  const std::vector<Case> cases = {
      {0, "", true, 10},      // 90 div 10 + 1
      {1, "", true, 29},      // 90 div 3 + 1 = 31 does not fit: the row is cut at 29 + corner
      {2, "", false, 0},      // no "n": no balloon
      {3, "", true, 10},      // no "c": drawn without a centre
      {5, "pack", true, 10},  // a style in a sub-folder
      {9, "", false, 0},      // no such style
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    TChatBalloon* b = NewBalloon(c.style, c.directory);
    EXPECT_EQ(b->Ready(), c.ready);
    if (c.ready) {
      EXPECT_EQ(b->Col, c.col);
      // Part1 is the top row: index 0 holds the centre, 1 the nw corner, 2 to Col the n edge and
      // Col + 1 the ne corner.
      EXPECT_EQ(b->Part1[0].ImageEntry, b->C.ImageEntry);
      EXPECT_EQ(b->Part1[1].ImageEntry, b->NW.ImageEntry);
      for (std::int32_t i = 2; i <= b->Col; ++i) EXPECT_EQ(b->Part1[i].ImageEntry, b->N.ImageEntry) << i;
      EXPECT_EQ(b->Part1[b->Col + 1].ImageEntry, b->NE.ImageEntry);
      EXPECT_EQ(b->Part2[b->Col + 1].ImageEntry, b->E.ImageEntry);
      EXPECT_EQ(b->Part3[1].ImageEntry, b->SW.ImageEntry);
      EXPECT_TRUE(b->TargetTexture);
    }
    // Rendering and drawing a broken style crashes nothing and shows nothing.
    for (int i = 0; i < 30; ++i) {
      // The message is set again on each step because a render takes the lines off it. The 30th
      // step renders.
      b->SetMsg("Hello there, traveller of the moor");
      Step();
    }
    b->SetMsg("Hello there, traveller of the moor");
    const QImage frame = DrawScene();
    if (!c.ready) {
      // (410, 385) would lie inside a ready balloon's centre, so black there means the balloon
      // drew nothing.
      EXPECT_EQ(At(frame, 410, 385), 0u);
    }
    b->Dead();
    Step();
  }
}

TEST_F(BalloonTest, TheBalloonIsDrawnAboveItsAnchorAroundTheMessage) {
  TChatBalloon* b = NewBalloon(0);
  b->SetMsg("");
  Step(30);
  EXPECT_EQ(At(DrawScene(), 410, 385), 0u) << "nothing without a message";

  b->SetMsg("Hi");
  Step(30);  // the 30th step renders
  EXPECT_TRUE(b->Msg().empty()) << "the lines are taken off the message";
  EXPECT_EQ(b->Row, 1);
  // One 13-pixel text row plus the 9-pixel bottom edge gives 22.
  EXPECT_EQ(b->OffH, 13 + 0 + 9);
  b->SetMsg("Hi");
  const QImage frame = DrawScene();
  // Rows from 31 pixels above the anchor down to it; the centre starts 31 pixels left of it.
  EXPECT_EQ(At(frame, 410, 400 - 27), 0x00FF00u) << "top edge";
  // The top edge spans 400-31 to 400-23, the centre 400-22 to 400-10 and the bottom edge 400-9 to
  // 400-1. The centre runs from x 369 for 90 pixels, so the sides lie at 360 to 368 and 459 to
  // 467.
  EXPECT_EQ(At(frame, 410, 400 - 15), 0xFFFFFFu) << "centre";
  EXPECT_EQ(At(frame, 410, 400 - 4), 0x00FF00u) << "bottom edge";
  EXPECT_EQ(At(frame, 400 - 31 - 4, 400 - 15), 0x0000FFu) << "left side";
  EXPECT_EQ(At(frame, 400 - 31 + 90 + 4, 400 - 15), 0x0000FFu) << "right side";
  EXPECT_EQ(At(frame, 403, 400 - 5), 0xFFFF00u) << "arrow over the bottom edge";
  EXPECT_EQ(At(frame, 400 + 80, 400 - 15), 0u) << "nothing beyond the right side";
  // The text lies in the top rows, in dark red.
  int text = 0;
  // Text is counted as pixels clearly redder than green and blue. The below-250 limit leaves out
  // the pure red corners.
  for (int y = 370; y < 392; ++y)
    for (int x = 360; x < 400; ++x) {
      const QRgb c = frame.pixel(x, y);
      if (qRed(c) > qGreen(c) + 40 && qRed(c) > qBlue(c) + 40 && qRed(c) < 250) ++text;
    }
  EXPECT_GT(text, 3);
}

TEST_F(BalloonTest, LongMessagesGrowRows) {
  TChatBalloon* b = NewBalloon(0);
  const std::string message = "A long message that needs several rows in the balloon to be read in full.";
  GameTextRenderer->SetFont("Arial", 11);
  // The width is measured in the balloon's font, and each 80 pixels adds a row. For example, a
  // width of 200 gives 200 / 80 + 1 = 3 rows.
  const int width = static_cast<int>(std::nearbyint(GameTextRenderer->Extent(message).width));
  b->SetMsg(message);
  Step(30);
  EXPECT_EQ(b->Row, width / 80 + 1);
  EXPECT_GE(b->Row, 3);
  EXPECT_EQ(b->OffH, b->Row * 13 + 9);
}

TEST_F(BalloonTest, WrappingBreaksLatinTextAtSpacesAndOtherTextBetweenCharacters) {
  GameTextRenderer->SetFont("Arial", 11);
  // Each call takes one line off the message. A lone leftover space is cleared so that the loop
  // ends, and the guard stops it after 100 lines.
  auto wrapAll = [](std::string message) {
    std::vector<std::string> lines;
    for (int guard = 0; guard < 100 && !message.empty(); ++guard) {
      std::string line;
      WrapBalloonText(message, 80, line);
      if (message == " ") message.clear();
      lines.push_back(line);
    }
    return lines;
  };
  auto join = [](const std::vector<std::string>& lines, const std::string& glue) {
    std::string all;
    for (const std::string& l : lines) all += (all.empty() ? "" : glue) + l;
    return all;
  };

  const std::string latin = "Mind the snails, they are slow but stubborn and never give up the chase.";
  const auto latinLines = wrapAll(latin);
  EXPECT_GT(latinLines.size(), 1u);
  EXPECT_EQ(join(latinLines, " "), latin) << "whole words on every line";
  for (const std::string& l : latinLines) {
    EXPECT_FALSE(l.empty());
    EXPECT_NE(l.front(), ' ');
    EXPECT_NE(l.back(), ' ');
  }

  // The text has no spaces, so lines must be cut between characters. Joining them with no glue
  // gives back the exact bytes, which shows no character was split.
  const std::string hangul = "가나다라마바사아자차카타파하가나다라마바사아자차카타파하";
  const auto hangulLines = wrapAll(hangul);
  EXPECT_GT(hangulLines.size(), 1u);
  EXPECT_EQ(join(hangulLines, ""), hangul) << "cut between whole characters";

  const std::string longWord = "Supercalifragilisticexpialidociousnesses";
  const auto wordLines = wrapAll(longWord);
  EXPECT_GT(wordLines.size(), 1u);
  EXPECT_EQ(join(wordLines, ""), longWord);

  std::string blank = "   ";
  std::string line = "x";
  // A message of spaces alone yields an empty line and leaves the message empty.
  WrapBalloonText(blank, 80, line);
  EXPECT_TRUE(line.empty());
  EXPECT_TRUE(blank.empty());
}

TEST_F(BalloonTest, ChatRingBalloonsTakeTheStyleColourFollowTheAvatarAndExpire) {
  auto* ring = NewBalloon<TChatRingBalloon>(4);
  EXPECT_EQ(ring->R, 0x5A);
  EXPECT_EQ(ring->G, 0x3A);
  EXPECT_EQ(ring->B, 0x10);
  auto* plainRing = NewBalloon<TChatRingBalloon>(0);
  // A style without clr gives the ring white text.
  EXPECT_EQ(plainRing->FontColor, 0xFFFFFFu) << "no clr: white";

  ring->SetMsg("On my way");
  ring->ReDraw();
  EXPECT_TRUE(ring->Msg().empty());
  // (440, 385) lies in the centre slices, which are drawn even though the message is already
  // empty.
  EXPECT_EQ(At(DrawScene(), 440, 400 - 15), 0xFFFFFFu) << "drawn whatever the message holds";

  TChatRingAnchor anchor;
  anchor.X = 300.4f;
  anchor.Y = 250;
  anchor.Z = 60000;
  anchor.BrowPos = {5, -40};
  anchor.BodyRelMove = {0, 0};
  // Setting the anchor source makes each step move the ring to follow it. The ring's Z lands 100
  // above the anchor's, so it draws in front of the avatar.
  ChatRingAnchorSource = [&anchor] { return anchor; };
  Step();
  EXPECT_EQ(ring->X(), 290);
  EXPECT_EQ(ring->Y(), 190);
  EXPECT_EQ(ring->Z(), 60100);
  // Drawn shifted by the head anchor: (X - BrowPos.X, Y - BrowPos.Y).
  EXPECT_EQ(At(DrawScene(), 290 - 5 + 40, 190 + 40 - 15), 0xFFFFFFu);

  // Counting the step after the anchor was set, the ring has now lived 1000 steps and dies on the
  // next one.
  Step(999);
  EXPECT_FALSE(ring->IsDead());
  Step();
  EXPECT_TRUE(ring->IsDead()) << "1000 steps at most";

  TChatBalloon* npcBalloon = NewBalloon(0);
  // Remove kills the ring balloons only; the plain balloon made with NewBalloon stays alive.
  TChatRingBalloon::Remove();
  EXPECT_TRUE(plainRing->IsDead());
  EXPECT_FALSE(npcBalloon->IsDead());
}

}  // namespace

// Words on the interface pictures: real letters from the fixed font, the same on every run, and
// every caption its own.
#include "CharacterWindowsArt.h"
#include "GameScreenArt.h"
#include "InfoWindowsArt.h"
#include "InventoryArt.h"
#include "Lettering.h"
#include "Paint.h"

#include <gtest/gtest.h>

#include <QPainter>

using namespace sample_art;
using namespace sample_art::detail;

namespace {

// Pixels of Image inside Box close to Ink (alpha and colour).
int InkPixels(const QImage& image, const QRect& box, QColor ink) {
  int count = 0;
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.alpha() > 200 &&
          std::abs(c.red() - ink.red()) + std::abs(c.green() - ink.green()) + std::abs(c.blue() - ink.blue()) < 40)
        ++count;
    }
  return count;
}

// Rows of Image inside Box that hold ink.
int InkRows(const QImage& image, const QRect& box, QColor ink) {
  int rows = 0;
  for (int y = box.top(); y <= box.bottom(); ++y)
    rows += InkPixels(image, QRect(box.left(), y, box.width(), 1), ink) > 0;
  return rows;
}

}  // namespace

TEST(Lettering, TextIsDrawnFromTheFontsOutlines) {
  // Capitals stand about three quarters of the size tall on the baseline; a descender goes below it.
  const QRectF caps = TextPath("STAT", 20).boundingRect();
  EXPECT_NEAR(caps.height(), 14.6, 1.0);
  EXPECT_NEAR(caps.bottom(), 0, 0.5);
  EXPECT_GT(TextPath("Skyp", 20).boundingRect().bottom(), 3);
  // Widths add up letter by letter and grow with the size; bold is wider than regular.
  EXPECT_NEAR(TextWidth("StatStat", 12), 2 * TextWidth("Stat", 12), 0.01);
  EXPECT_NEAR(TextWidth("Items", 24), 2 * TextWidth("Items", 12), 0.5);
  EXPECT_GT(TextWidth("Items", 12, Weight::Bold), TextWidth("Items", 12, Weight::Regular));
  EXPECT_TRUE(TextPath("", 12).isEmpty());
  // The letter O has a hole: its middle stays empty.
  const QPainterPath o = TextPath("O", 40);
  EXPECT_TRUE(o.contains(QPointF(o.boundingRect().left() + 2.5, o.boundingRect().center().y())));
  EXPECT_FALSE(o.contains(o.boundingRect().center()));
}

TEST(Lettering, LongCaptionsShrinkToTheirBox) {
  QImage wide = NewCanvas(200, 20), narrow = NewCanvas(60, 20);
  for (QImage* image : {&wide, &narrow}) {
    QPainter p(image);
    LetterIn(p, QRectF(0, 0, image->width(), 20), Qt::AlignLeft, "Achievements", 11, Qt::black);
  }
  // The narrow one stops short of its box's right edge, and is drawn smaller.
  EXPECT_EQ(InkPixels(narrow, QRect(59, 0, 1, 20), Qt::black), 0);
  EXPECT_GT(InkPixels(narrow, narrow.rect(), Qt::black), 0);
  EXPECT_LT(InkRows(narrow, narrow.rect(), Qt::black), InkRows(wide, wide.rect(), Qt::black));
}

TEST(Lettering, CaptionsOnTheInterfaceArtAreWordsOfTheirOwn) {
  const QColor ink(236, 232, 214);
  struct Pair {
    const char* name;
    QImage a, b;
    QRect box;  // where the caption is written
    QColor ink;
  };
  const Pair pairs[] = {
      {"submenu entry", SubmenuButton(0, 0, "Stat").image, SubmenuButton(0, 0, "Skill").image, QRect(18, 0, 68, 18),
       ink},
      {"submenu title", SubmenuTitle(1, "Character").image, SubmenuTitle(1, "Community").image, QRect(23, 3, 71, 22),
       QColor(250, 248, 236)},
      {"key cap", KeyCap(16).image, KeyCap(17).image, QRect(4, 3, 25, 10), QColor(240, 236, 220)},
      {"chat target", ChatTarget(0, 0, "All").image, ChatTarget(0, 0, "Party").image, QRect(3, 1, 40, 14),
       QColor(250, 248, 236)},
      {"window title", WindowFrame(QSize(212, 318), 401, "Character Stats").image,
       WindowFrame(QSize(212, 318), 401, "Event List").image, QRect(10, 4, 172, 18), QColor(252, 250, 240)},
      {"character window title", CharacterWindowFrame(QSize(266, 150), 510, "Personality").image,
       CharacterWindowFrame(QSize(266, 150), 510, "Riding").image, QRect(6, 3, 226, 20), QColor(252, 244, 222)},
      {"panel button", PanelButton("family", 0, QSize(58, 18), "Family").image,
       PanelButton("family", 0, QSize(58, 18), "Party").image, QRect(18, 0, 37, 18), QColor(70, 50, 34)},
  };
  for (const Pair& pair : pairs) {
    SCOPED_TRACE(pair.name);
    EXPECT_NE(pair.a, pair.b);
    // Letters, not a dashed line: the ink stands several rows tall.
    EXPECT_GE(InkRows(pair.a, pair.box, pair.ink), 5);
    EXPECT_GE(InkRows(pair.b, pair.box, pair.ink), 5);
  }
  // The same caption draws the same pixels every time.
  EXPECT_EQ(SubmenuButton(2, 1, "Equip").image, SubmenuButton(2, 1, "Equip").image);
  // The number row's caps show their digit, the letter keys their letter: all 32 quick-slot keys differ.
  std::vector<QImage> caps;
  for (int code : {42, 82, 71, 73, 2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 37, 38,
                   29, 83, 79, 81, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 49, 50})
    caps.push_back(KeyCap(code).image);
  for (std::size_t i = 0; i < caps.size(); ++i)
    for (std::size_t j = i + 1; j < caps.size(); ++j) EXPECT_NE(caps[i], caps[j]) << i << " " << j;
}

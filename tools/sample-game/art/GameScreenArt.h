#pragma once
// Pictures of the game-style screen: the status panel with its gauges and digit sets, the
// experience bar, the menu bar and its submenus, the quick slots and key images, the chat window's
// pieces, the mini map's frame, buttons and marks. Drawn with QPainter only, like every picture of
// the library; the digits of the status panel and the experience bar are set pixel by pixel, captions
// are written with the fixed font.
#include <map>
#include <string>

#include "SampleArt.h"

namespace sample_art {

// The status panel's glyph sets by character: the digits and the separator '\\' of the HP and MP
// numbers (6 x 9, white) and the level digits (7 x 10, gold), each with its origin at the top left;
// drawn pixel by pixel with a dark rim, so that every one reads at 1:1.
std::map<char, Picture> GaugeNumberGlyphs();
std::map<char, Picture> LevelNumberGlyphs();

// The experience bar's glyph set by character: '0'-'9', '[', ']', '%' and '.' (5 x 8, white, origin
// at the top left, its six rows of ink on the bar's gauge), set the same way.
std::map<char, Picture> ExpNumberGlyphs();

// Status panel: background 200 x 44, cover 210 x 70 (level badge and name plate), the "lv" badge
// 12 x 10 and a gauge 172 x 12 (red for HP, blue for MP).
Picture StatusBackground();
Picture StatusCover();
Picture LevelBadge();
Picture Gauge(bool hp);

// Experience bar pieces for a display width: back (Width x 10), gauge (Width - 17 x 6), cover
// (Width - 100 x 8, tick marks).
Picture ExpBack(int width);
Picture ExpGauge(int width);
Picture ExpCover(int width);

// A round 30 x 30 menu button with symbol Index (0-5); State 0 normal, 1 hover, 2 pressed, 3 disabled.
Picture MenuButton(int index, int state);
// Submenu title strip (100 x 28, coloured by Index, with Caption), background pieces (0: 100 x 30
// top, 1: 100 x 1 middle, 2: 100 x 12 bottom) and an 88 x 18 entry button with symbol Index and Caption.
Picture SubmenuTitle(int index, const QString& caption);
Picture SubmenuBack(int piece);
Picture SubmenuButton(int index, int state, const QString& caption);

// Quick slots: background and cover 585 x 76, the extend button 12 x 76, a 33 x 33 key cap for a
// keyboard scan code, with the key's name.
Picture QuickSlotBack();
Picture QuickSlotCover();
Picture ExtendButton(int state);
Picture KeyCap(int code);

// Chat: a 46 x 16 target tab with Caption, the view's top (410 x 15), middle (410 x 1) and bottom (410 x 20)
// pieces, the 760 x 24 input strip (drawn at about half its width) and a 20 x 20 input button with symbol Index.
Picture ChatTarget(int index, int state, const QString& caption);
Picture ChatViewPiece(int piece);
Picture ChatEnterStrip();
Picture ChatButton(int index, int state);

// Mini map: a frame piece ("n", "s", "w", "e", "nw", "ne", "sw", "se") cut from one frame around
// a picture area at (9, 62); a 13 x 13 title button; the marks "npc", "portal", "user"; a 38 x 38
// map mark.
Picture MiniMapFrame(const std::string& piece);
Picture MiniMapButton(int index, int state);
Picture MiniMapMark(const std::string& kind);
Picture MapMark();

}  // namespace sample_art

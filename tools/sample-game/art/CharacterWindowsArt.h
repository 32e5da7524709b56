#pragma once
// Pictures of the character windows: the statistics window with its detail and hyper-stat pages,
// the event list and the skill window. Layers are drawn on canvases of their window's size with
// origin (0, 0) unless noted, so that they land where the window's controls expect them.
#include <QColor>
#include <QPoint>
#include <QSize>
#include <QString>

#include <string>
#include <vector>

#include "SampleArt.h"

namespace sample_art {

// Window sizes.
inline constexpr QSize kStatMainSize{212, 318};
inline constexpr QSize kStatDetailSize{260, 318};
inline constexpr QSize kHyperStatSize{180, 318};
inline constexpr QSize kEventListSize{412, 470};
inline constexpr QSize kSkillSize{312, 360};

// A layer of a window: "stat/main/backgrnd2" ... (see the .cpp for the list).
Picture WindowLayer(const std::string& name);

// The skill window's list ("skill/backgrnd2"): one row per skill name, with an icon cell, the name,
// a gauge and a level box; names past the list's kSkillListRows rows are left out.
inline constexpr int kSkillListRows = 5;
Picture SkillList(const std::vector<QString>& names);

// A flat button of Size with symbol Symbol (0-5) and Caption in Base; State 0 normal, 1 hover, 2 pressed,
// 3 disabled. Origin (-At.x, -At.y), so that a button built at (0, 0) lands at At.
Picture FlatButton(QSize size, int symbol, QColor base, int state, QPoint at, const QString& caption = {});

// Hyper-stat row N (0-18): a 110 x 16 strip with a coloured badge and a gauge.
Picture HyperStatRow(int n);
// The 12 x 12 "raise" button of a hyper-stat row.
Picture RaiseButton(int state);
// An event entry card, 380 x 120.
Picture EventEntry();
// Skill tab I (0-5), highlighted or plain, with origin placing it on the window's tab row.
Picture SkillTab(int index, bool enabled);
// A small ability line bullet (0-2) of the detail page, placed at its line.
Picture MetierBullet(int index);
// The detail page's rarity badge.
Picture RarityBadge();

}  // namespace sample_art

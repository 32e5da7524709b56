/*
 * Adds the skins of the stat, hyper-stat, event-list and skill windows under caller-owned nodes of
 * UIWindow4.img and UIWindow2.img. Every picture goes through the caller's PictureWriter with
 * 32-bit zlib storage, so identical pictures anywhere in the same .img become UOL links. Each call
 * passes a literal slash path that must spell out the same chain of Property names just built. If
 * they disagree, the links RelativeLink writes would point at the wrong nodes.
 */
#include "CharacterWindows.h"

#include "CharacterWindowsArt.h"

namespace sample_game::detail {

using xqwrite::ImgNode;

namespace {

const Storage kUi{kArgb8888, xqwrite::BlockForm::Zlib};
// The index of a state in this array is the state number passed to the button painters, so the
// order ties names to drawings.
const char* const kStates[] = {"normal", "mouseOver", "pressed", "disabled"};

// A button node Parent/Name whose four states are flat buttons placed at At.
void Button(PictureWriter& w, ImgNode& parent, const std::string& parentPath, const std::string& name, QSize size,
            int symbol, QColor base, QPoint at, const QString& caption) {
  ImgNode& button = parent.Property(name);
  for (int s = 0; s < 4; ++s)
    w.Add(button.Property(kStates[s]), parentPath + "/" + name + "/" + kStates[s], "0",
          sample_art::FlatButton(size, symbol, base, s, at, caption), kUi);
}

// The art key is the prefix joined to each layer name, e.g. "stat/main/" + "backgrnd".
void Layers(PictureWriter& w, ImgNode& node, const std::string& path, const std::string& art,
            std::initializer_list<const char*> names) {
  for (const char* name : names) w.Add(node, path, name, sample_art::WindowLayer(art + name), kUi);
}

}  // namespace

void AddStatSkins(PictureWriter& w, ImgNode& window4) {
  const QColor blue(96, 124, 184), green(84, 150, 104), amber(196, 142, 60);
  ImgNode& stat = window4.Property("Stat");
  ImgNode& main = stat.Property("main");
  // The path literals from here on mirror the node chain: "Stat/main" is window4 → Stat → main.
  Layers(w, main, "Stat/main", "stat/main/", {"backgrnd", "backgrnd2", "backgrnd3"});
  Button(w, main, "Stat/main", "BtAuto", QSize(44, 16), 4, amber, QPoint(122, 178), "Auto");
  Button(w, main, "Stat/main", "BtDetailOpen", QSize(64, 18), 2, blue, QPoint(140, 294), "Details");
  Button(w, main, "Stat/main", "BtHyperStatOpen", QSize(64, 18), 3, blue, QPoint(8, 294), "Hyper");

  ImgNode& detail = stat.Property("detail");
  Layers(w, detail, "Stat/detail", "stat/detail/", {"backgrnd", "backgrnd2", "backgrnd3", "backgrnd4"});
  w.Add(detail.Property("abilityTitle").Property("rare"), "Stat/detail/abilityTitle/rare", "0",
        sample_art::RarityBadge(), kUi);
  ImgNode& activated = detail.Property("metierLine").Property("activated");
  for (int i = 0; i < 3; ++i)
    w.Add(activated, "Stat/detail/metierLine/activated", std::to_string(i), sample_art::MetierBullet(i), kUi);
  Button(w, detail, "Stat/detail", "BtAbility", QSize(48, 16), 0, green, QPoint(200, 195), "Change");
  Button(w, detail, "Stat/detail", "BtHpUp", QSize(48, 16), 2, blue, QPoint(204, 292), "Hide");

  ImgNode& hyper = window4.Property("HyperStat").Property("Window");
  const std::string hyperPath = "HyperStat/Window";
  Layers(w, hyper, hyperPath, "hyper/", {"backgrnd", "backgrnd2", "backgrnd3"});
  ImgNode& rows = hyper.Property("statList");
  // Row names are "800004" plus a two-digit row number: n = 3 gives "80000403", n = 12 gives
  // "80000412", covering 80000400 to 80000418.
  for (int n = 0; n < 19; ++n)
    w.Add(rows, hyperPath + "/statList", "800004" + std::string(n < 10 ? "0" : "") + std::to_string(n),
          sample_art::HyperStatRow(n), kUi);
  ImgNode& raise = hyper.Property("BtLVup");
  // BtLVup uses RaiseButton pictures instead of Button, but with the same four state folders.
  for (int s = 0; s < 4; ++s)
    w.Add(raise.Property(kStates[s]), hyperPath + "/BtLVup/" + kStates[s], "0", sample_art::RaiseButton(s), kUi);
  Button(w, hyper, hyperPath, "BtReduce", QSize(56, 18), 3, blue, QPoint(10, 292), "Hide");
  Button(w, hyper, hyperPath, "BtReset", QSize(40, 18), 5, amber, QPoint(70, 292), "Reset");
}

void AddEventListAndSkillSkins(PictureWriter& w, ImgNode& window2) {
  ImgNode& events = window2.Property("EventList").Property("main");
  Layers(w, events, "EventList/main", "event/", {"backgrnd", "backgrnd2"});
  w.Add(events.Property("event"), "EventList/main/event", "normal", sample_art::EventEntry(), kUi);

  ImgNode& skill = window2.Property("Skill").Property("main");
  std::vector<QString> skills;
  // The list picture shows the names in the order PickerSkillNames returns them.
  for (const std::string& name : PickerSkillNames()) skills.push_back(QString::fromStdString(name));
  w.Add(skill, "Skill/main", "backgrnd", sample_art::WindowLayer("skill/backgrnd"), kUi);
  w.Add(skill, "Skill/main", "backgrnd2", sample_art::SkillList(skills), kUi);
  w.Add(skill, "Skill/main", "backgrnd3", sample_art::WindowLayer("skill/backgrnd3"), kUi);
  ImgNode& tabs = skill.Property("Tab");
  // Writes six tabs under "disabled", then six under "enabled", each tab drawn by SkillTab with
  // its index and state.
  for (const bool enabled : {false, true}) {
    const char* state = enabled ? "enabled" : "disabled";
    ImgNode& folder = tabs.Property(state);
    for (int i = 0; i < 6; ++i)
      w.Add(folder, std::string("Skill/main/Tab/") + state, std::to_string(i), sample_art::SkillTab(i, enabled), kUi);
  }
  const char* const buttons[] = {"BtHyper", "BtGuildSkill", "BtRide", "BtMacro"};
  const char* const captions[] = {"Hyper", "Guild", "Mount", "Macro"};
  // Buttons are 70 wide and 74 apart, so they sit at x = 10, 84, 158 and 232; each uses its index
  // as the symbol.
  for (int i = 0; i < 4; ++i)
    Button(w, skill, "Skill/main", buttons[i], QSize(70, 20), i, QColor(96, 124, 184), QPoint(10 + 74 * i, 330),
           captions[i]);
}

}  // namespace sample_game::detail

// The game-style screen of the UI archive: StatusBar3.img (status panel, experience bar, menus,
// quick slots, key images, chat pieces), UIWindow2.img's mini map frame and buttons, and the mini
// map marks of Map.xq's MapHelper.img.
#include "Builders.h"
#include "CharacterWindows.h"
#include "Inventory.h"
#include "GameScreenArt.h"

namespace sample_game::detail {

using xqwrite::ImgNode;

namespace {

// Every picture written in this file uses this storage.
const Storage kUi{kArgb8888, xqwrite::BlockForm::Zlib};
// The order is tied to the state index s in Button. "disabled" comes last, so stopping at 3 drops
// only that state.
const char* const kStates[] = {"normal", "mouseOver", "pressed", "disabled"};

// A button node Parent/Name with its four states drawn by Paint(state); WithDisabled false leaves
// the disabled state out.
template <class PaintFn>
void Button(PictureWriter& w, ImgNode& parent, const std::string& parentPath, const std::string& name, PaintFn paint,
            QPoint origin = {0, 0}, bool withDisabled = true) {
  // Each state's picture goes under Name/State as picture "0", with a path such as
  // "mainBar/menu/button:Character/pressed".
  ImgNode& button = parent.Property(name);
  for (int s = 0; s < (withDisabled ? 4 : 3); ++s) {
    sample_art::Picture picture = paint(s);
    // The given origin replaces whatever origin the paint function returned.
    picture.origin = origin;
    w.Add(button.Property(kStates[s]), parentPath + "/" + name + "/" + kStates[s], "0", picture, kUi);
  }
}

void StatusPanel(PictureWriter& w, ImgNode& mainBar) {
  ImgNode& status = mainBar.Property("status");
  const std::string path = "mainBar/status";
  w.Add(status, path, "backgrnd", sample_art::StatusBackground(), kUi);
  w.Add(status, path, "layer:cover", sample_art::StatusCover(), kUi);
  w.Add(status, path, "layer:lv", sample_art::LevelBadge(), kUi);
  ImgNode& gauge = status.Property("gauge");
  w.Add(gauge.Property("hp"), path + "/gauge/hp", "layer:0", sample_art::Gauge(true), kUi);
  w.Add(gauge.Property("mp"), path + "/gauge/mp", "layer:0", sample_art::Gauge(false), kUi);
  ImgNode& number = gauge.Property("number");
  // Each glyph character becomes a one-letter property name.
  for (const auto& [c, glyph] : sample_art::GaugeNumberGlyphs())
    w.Add(number, path + "/gauge/number", std::string(1, c), glyph, kUi);
  ImgNode& level = status.Property("lvNumber");
  for (const auto& [c, glyph] : sample_art::LevelNumberGlyphs())
    w.Add(level, path + "/lvNumber", std::string(1, c), glyph, kUi);
}

void ExperienceBar(PictureWriter& w, ImgNode& mainBar) {
  ImgNode& bar = mainBar.Property("EXPBar");
  // One variant per screen width, each with three layers (back, gauge, cover). All variants share
  // the single "number" glyph set below.
  for (int width : {800, 1024, 1280, 1366, 1920}) {
    const std::string name = std::to_string(width);
    ImgNode& variant = bar.Property(name);
    const std::string path = "mainBar/EXPBar/" + name;
    w.Add(variant, path, "layer:back", sample_art::ExpBack(width), kUi);
    w.Add(variant, path, "layer:gauge", sample_art::ExpGauge(width), kUi);
    w.Add(variant, path, "layer:cover", sample_art::ExpCover(width), kUi);
  }
  ImgNode& number = bar.Property("number");
  for (const auto& [c, glyph] : sample_art::ExpNumberGlyphs())
    w.Add(number, "mainBar/EXPBar/number", std::string(1, c), glyph, kUi);
}

void Menus(PictureWriter& w, ImgNode& mainBar) {
  ImgNode& menu = mainBar.Property("menu");
  const char* const buttons[] = {"CashShop", "Event", "Character", "Community", "setting", "Menu"};
  // Origins step 33 pixels per button, from -2 for i = 0 to -167 for i = 5.
  for (int i = 0; i < 6; ++i)
    Button(
        w, menu, "mainBar/menu", std::string("button:") + buttons[i],
        [i](int s) { return sample_art::MenuButton(i, s); }, QPoint(-33 * i - 2, 0));

  ImgNode& submenu = mainBar.Property("submenu");
  const char* const titles[] = {"event", "character", "community", "setting", "menu"};
  const char* const titleCaptions[] = {"Events", "Character", "Community", "Settings", "Menu"};
  ImgNode& title = submenu.Property("title");
  for (int i = 0; i < 5; ++i)
    w.Add(title, "mainBar/submenu/title", titles[i], sample_art::SubmenuTitle(i, titleCaptions[i]), kUi);
  ImgNode& back = submenu.Property("backgrnd");
  for (int piece = 0; piece < 3; ++piece)
    w.Add(back, "mainBar/submenu/backgrnd", std::to_string(piece), sample_art::SubmenuBack(piece), kUi);
  // The list order sets each button's row.
  const std::vector<std::pair<std::string, std::vector<std::string>>> entries = {
      {"event", {"schedule"}},
      {"character", {"character", "Stat", "Skill", "Equip", "Item"}},
      {"community", {"friends", "bossParty", "guild"}},
      {"setting", {"channel", "option", "keysetting"}},
      {"menu",
       {"quest", "medal", "union", "MonsterCollection", "auction", "battleStats", "achievement", "Help", "Claim",
        "Fishing"}}};
  // Every name in entries has a caption here. captions.at throws std::out_of_range for any name
  // added to entries without one.
  const std::map<std::string, QString> captions = {{"schedule", "Event List"}, {"character", "Info"},
                                                   {"Stat", "Stat"},           {"Skill", "Skill"},
                                                   {"Equip", "Equip"},         {"Item", "Items"},
                                                   {"friends", "Friends"},     {"bossParty", "Party"},
                                                   {"guild", "Guild"},         {"channel", "Channel"},
                                                   {"option", "Options"},      {"keysetting", "Keys"},
                                                   {"quest", "Quests"},        {"medal", "Medals"},
                                                   {"union", "Union"},         {"MonsterCollection", "Bestiary"},
                                                   {"auction", "Market"},      {"battleStats", "Battle Log"},
                                                   {"achievement", "Deeds"},   {"Help", "Help"},
                                                   {"Claim", "Report"},        {"Fishing", "Fishing"}};
  for (const auto& [folder, names] : entries) {
    ImgNode& node = submenu.Property(folder);
    for (std::size_t i = 0; i < names.size(); ++i) {
      // The row sets the vertical origin, -(32 + 20 * row): -32 for the first entry and -212 for
      // the tenth menu entry.
      const int row = static_cast<int>(i);
      const QString caption = captions.at(names[i]);
      // The quest entry has no disabled state.
      Button(
          w, node, "mainBar/submenu/" + folder, "button:" + names[i],
          [row, caption](int s) { return sample_art::SubmenuButton(row, s, caption); }, QPoint(-6, -(32 + 20 * row)),
          names[i] != "quest");
    }
  }
}

// Also writes key caps into the root's Keyconfig/key, outside mainBar, which is why it needs the
// root. Each of the 32 key codes is stored under its decimal name.
void QuickSlots(PictureWriter& w, ImgNode& root, ImgNode& mainBar) {
  ImgNode& quick = mainBar.Property("quickSlot");
  w.Add(quick, "mainBar/quickSlot", "backgrnd", sample_art::QuickSlotBack(), kUi);
  w.Add(quick, "mainBar/quickSlot", "layer:cover", sample_art::QuickSlotCover(), kUi);
  Button(
      w, quick, "mainBar/quickSlot", "button:Extend", [](int s) { return sample_art::ExtendButton(s); }, QPoint(14, 0));
  ImgNode& keys = root.Property("Keyconfig").Property("key");
  for (int code : {42, 82, 71, 73, 2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 37, 38,
                   29, 83, 79, 81, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 49, 50})
    w.Add(keys, "Keyconfig/key", std::to_string(code), sample_art::KeyCap(code), kUi);
}

// Chat-target buttons carry captions. Capturing targetCaptions by reference is fine because Button
// calls the lambda before this function returns. All chat buttons keep origin (0, 0) and have all
// four states.
void Chat(PictureWriter& w, ImgNode& root) {
  ImgNode& chat = root.Property("chat");
  ImgNode& target = chat.Property("common").Property("chatTarget");
  const char* const targets[] = {"all", "party", "friend", "guild", "association"};
  const char* const targetCaptions[] = {"All", "Party", "Friend", "Guild", "Allies"};
  for (int i = 0; i < 5; ++i)
    Button(w, target, "chat/common/chatTarget", targets[i],
           [i, &targetCaptions](int s) { return sample_art::ChatTarget(i, s, targetCaptions[i]); });
  ImgNode& ingame = chat.Property("ingame");
  ImgNode& view = ingame.Property("view").Property("min");
  const char* const pieces[] = {"top", "center", "bottom"};
  for (int i = 0; i < 3; ++i) w.Add(view, "chat/ingame/view/min", pieces[i], sample_art::ChatViewPiece(i), kUi);
  ImgNode& input = ingame.Property("input");
  w.Add(input, "chat/ingame/input", "layer:chatEnter", sample_art::ChatEnterStrip(), kUi);
  const char* const buttons[] = {"chat", "itemLink", "chatEmoticon", "help", "outChat"};
  for (int i = 0; i < 5; ++i)
    Button(w, input, "chat/ingame/input", std::string("button:") + buttons[i],
           [i](int s) { return sample_art::ChatButton(i, s); });
}

}  // namespace

// Builds two trees, each with its own PictureWriter: StatusBar3.img (mainBar, Keyconfig, chat) and
// UIWindow2.img (MiniMap and the other window skins).
void AddGameScreenSkins(const Edition& e, xqwrite::WriterDir& root) {
  ImgNode bar;
  PictureWriter w(e);
  ImgNode& mainBar = bar.Property("mainBar");
  StatusPanel(w, mainBar);
  ExperienceBar(w, mainBar);
  Menus(w, mainBar);
  QuickSlots(w, bar, mainBar);
  Chat(w, bar);
  // e.Img runs only after every section has added its pictures to bar, so the file bytes include
  // them all.
  root.AddFile("StatusBar3.img", e.Img(bar));

  ImgNode window2;
  PictureWriter w2(e);
  ImgNode& miniMap = window2.Property("MiniMap");
  ImgNode& maxMap = miniMap.Property("MaxMap");
  // Same compass names as the balloon slices, but only the edges and corners, with no centre
  // piece.
  for (const char* piece : {"n", "s", "w", "e", "nw", "ne", "sw", "se"})
    w2.Add(maxMap, "MiniMap/MaxMap", piece, sample_art::MiniMapFrame(piece), kUi);
  const char* const buttons[] = {"BtNpc", "BtMap", "BtBig", "BtMax", "BtMin"};
  for (int i = 0; i < 5; ++i)
    Button(w2, miniMap, "MiniMap", buttons[i], [i](int s) { return sample_art::MiniMapButton(i, s); });
  AddEventListAndSkillSkins(w2, window2);
  AddItemWindowSkins(w2, window2);
  // Also receives root, since it adds GuildUI.img as its own file beside UIWindow2.img.
  AddCharacterWindowSkins(e, w2, window2, root);
  root.AddFile("UIWindow2.img", e.Img(window2));
}

// The caller supplies both the writer and the MapHelper node. This adds the npc, portal and user
// marks under "minimap" and one "Town" mark under "mark".
void AddMiniMapMarks(PictureWriter& w, ImgNode& mapHelper) {
  ImgNode& marks = mapHelper.Property("minimap");
  for (const char* kind : {"npc", "portal", "user"}) w.Add(marks, "minimap", kind, sample_art::MiniMapMark(kind), kUi);
  w.Add(mapHelper.Property("mark"), "mark", "Town", sample_art::MapMark(), kUi);
}

}  // namespace sample_game::detail

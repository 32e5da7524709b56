// The character-info window's skins (UIWindow2.img's UserInfo), the guild window (GuildUI.img) and
// the world maps of the Map archive (WorldMap/*.img: a picture and the spots of the sample maps).
#include "Builders.h"
#include "InfoWindowsArt.h"
#include "SampleGame.h"

namespace sample_game::detail {

using xqwrite::ImgNode;

namespace {

const Storage kUi{kArgb8888, xqwrite::BlockForm::Zlib};
const char* const kStates[] = {"normal", "mouseOver", "pressed", "disabled"};

// A button Name under Parent drawn at (X, Y) of its window: the origin carries the place, as the
// builders put buttons at (0, 0). A button with a Caption shows it beside its symbol.
void Button(PictureWriter& w, ImgNode& parent, const std::string& parentPath, const std::string& name,
            const std::string& symbol, QRect place, const QString& caption = {}) {
  ImgNode& button = parent.Property(name);
  for (int s = 0; s < 4; ++s) {
    sample_art::Picture picture = sample_art::PanelButton(symbol, s, place.size(), caption);
    picture.origin = -place.topLeft();
    w.Add(button.Property(kStates[s]), parentPath + "/" + name + "/" + kStates[s], "0", picture, kUi);
  }
}

constexpr QSize kMainSize{266, 191};
constexpr QSize kItemSize{200, 191};
constexpr QSize kLowerSize{266, 150};

void UserInfo(PictureWriter& w, ImgNode& window2) {
  ImgNode& info = window2.Property("UserInfo");
  ImgNode& character = info.Property("character");
  const std::string c = "UserInfo/character";
  w.Add(character, c, "backgrnd", sample_art::CharacterWindowFrame(kMainSize, 501, "Character Info"), kUi);
  w.Add(character, c, "backgrnd2", sample_art::CharacterPanel(), kUi);
  w.Add(character, c, "name", sample_art::NamePlate(), kUi);
  struct {
    const char* Name;
    const char* Symbol;
    QRect Place;
    QString Caption;  // the page buttons are too small for words
  } const buttons[] = {
      {"BtPopUp", "up", {222, 103, 16, 14}, {}},
      {"BtPopDown", "down", {240, 103, 16, 14}, {}},
      {"BtFamily", "family", {10, 162, 58, 18}, "Family"},
      {"BtParty", "party", {72, 162, 58, 18}, "Party"},
      {"BtTrad", "trade", {134, 162, 58, 18}, "Trade"},
      {"BtItem", "item", {196, 162, 58, 18}, "Item"},
      {"BtPersonality", "personality", {132, 136, 22, 18}, {}},
      {"BtCollect", "collect", {157, 136, 22, 18}, {}},
      {"BtRide", "ride", {182, 136, 22, 18}, {}},
      {"BtPet", "pet", {207, 136, 22, 18}, {}},
      {"BtDamage", "damage", {232, 136, 22, 18}, {}},
  };
  for (const auto& b : buttons) Button(w, character, c, b.Name, b.Symbol, b.Place, b.Caption);

  struct {
    const char* Kind;
    const char* Title;
    QSize Size;
    int Layers;
  } const pages[] = {{"item", "Item", kItemSize, 1},
                     {"personality", "Personality", kLowerSize, 3},
                     {"collect", "Collection", kLowerSize, 1},
                     {"ride", "Riding", kLowerSize, 2},
                     {"pet", "Pet", kLowerSize, 2},
                     {"damage", "Damage", kLowerSize, 2}};
  std::uint64_t seed = 510;
  for (const auto& page : pages) {
    ImgNode& node = info.Property(page.Kind);
    const std::string path = std::string("UserInfo/") + page.Kind;
    w.Add(node, path, "backgrnd", sample_art::CharacterWindowFrame(page.Size, seed++, page.Title), kUi);
    for (int layer = 2; layer < 2 + page.Layers; ++layer)
      w.Add(node, path, "backgrnd" + std::to_string(layer), sample_art::PageLayer(page.Kind, layer, page.Size), kUi);
  }
}

std::vector<std::uint8_t> GuildWindow(const Edition& e) {
  ImgNode guild;
  PictureWriter w(e);
  w.Add(guild, "", "backgrnd1", sample_art::CharacterWindowFrame(QSize(530, 250), 520, "Guild"), kUi);
  w.Add(guild, "", "backgrnd2", sample_art::GuildPanel(), kUi);
  ImgNode& none = guild.Property("noGuild");
  w.Add(none, "noGuild", "backgrnd", sample_art::NoGuildBanner(), kUi);
  Button(w, none, "noGuild", "button:Search", "search", {330, 212, 84, 24}, "Search");
  Button(w, none, "noGuild", "button:Make", "make", {424, 212, 84, 24}, "Create");
  return e.Img(guild);
}

// A region: its picture (origin in the middle) and a spot per map, relative to the origin.
struct Spot {
  const char* MapId;
  QPoint At;
  bool AsText;  // the map number stored as text instead of a number
};

std::vector<std::uint8_t> Region(const Edition& e, int kind, QSize size, const std::vector<Spot>& spots) {
  ImgNode region;
  PictureWriter w(e);
  w.Add(region.Property("BaseImg"), "BaseImg", "0", sample_art::WorldMapPicture(kind, size), kUi);
  ImgNode& list = region.Property("MapList");
  for (std::size_t i = 0; i < spots.size(); ++i) {
    ImgNode& entry = list.Property(std::to_string(i));
    entry.Vector("spot", spots[i].At.x(), spots[i].At.y());
    entry.Int("type", 0);
    ImgNode& maps = entry.Property("mapNo");
    if (spots[i].AsText)
      maps.String("0", spots[i].MapId);
    else
      maps.Int("0", std::stoi(spots[i].MapId));
  }
  return e.Img(region);
}

}  // namespace

void AddCharacterWindowSkins(const Edition& e, PictureWriter& w, ImgNode& window2, xqwrite::WriterDir& root) {
  UserInfo(w, window2);
  root.AddFile("GuildUI.img", GuildWindow(e));
}

void AddWorldMaps(const Edition& e, xqwrite::WriterDir& root) {
  xqwrite::WriterDir& dir = root.AddDir("WorldMap");
  dir.AddFile("WorldMap.img", Region(e, 0, QSize(520, 400),
                                     {{FieldMapId, QPoint(-90, 30), false}, {TownMapId, QPoint(70, -40), true}}));
  dir.AddFile("WorldMap010.img", Region(e, 1, QSize(440, 340), {{HollowMapId, QPoint(20, 30), false}}));
}

}  // namespace sample_game::detail

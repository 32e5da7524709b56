#pragma once
// Pictures of the character-info window (its main panel, item page and five lower pages), the
// guild window and the world-map regions. Drawn with QPainter only, like every picture of the
// library; labels are small symbols, not font text.
#include <string>

#include "SampleArt.h"

namespace sample_art {

// A window background of Size in the character windows' brown-and-parchment style; Seed varies
// the grain.
Picture CharacterWindowFrame(QSize size, std::uint64_t seed);
// The main panel's inner picture, placed by its origin below the title bar of the 266 x 191 window:
// the avatar stage at (10, 47), the info rows beside it with a symbol per row (level, job, fame) and
// the button shelf.
Picture CharacterPanel();
// The name plate, 104 x 20, drawn at (22, 135) of the panel (its origin places it there).
Picture NamePlate();
// A page's inner picture: Kind "item", "personality", "collect", "ride", "pet", "damage", layer
// 2, 3 or 4 (each kind has its own layers); size Size, origin (0, 0).
Picture PageLayer(const std::string& kind, int layer, QSize size);
// A small square button (State 0 normal, 1 hover, 2 pressed, 3 disabled) with Symbol: "up",
// "down", "family", "party", "trade", "item", "personality", "collect", "ride", "pet", "damage",
// "search", "make"; Size its size.
Picture PanelButton(const std::string& symbol, int state, QSize size);
// The guild window's inner panel and the "no guild" notes, placed by their origins in the 530 x 250
// window.
Picture GuildPanel();
Picture NoGuildBanner();
// A world-map region picture of Size: land, water, roads and landmarks; Kind 0 the moorland, 1 the
// hollows.
Picture WorldMapPicture(int kind, QSize size);

}  // namespace sample_art

#pragma once
// Pictures of the character-info window (its main panel, item page and five lower pages), the
// guild window and the world-map regions. Drawn with QPainter only, like every picture of the
// library; the words are the fixed font's letters (Lettering.h).
#include <QString>

#include <string>

#include "SampleArt.h"

namespace sample_art {

// A window background of Size in the character windows' brown-and-parchment style with Title written
// on its title bar, left of the close button; Seed varies the grain.
Picture CharacterWindowFrame(QSize size, std::uint64_t seed, const QString& title);
// The main panel's inner picture, placed by its origin below the title bar of the 266 x 191 window:
// the avatar stage at (10, 47), the info rows beside it and the button shelf. Each row carries its
// caption (level, job, fame) in x 116 to 148, left of where the program writes the row's value.
Picture CharacterPanel();
// The name plate, 104 x 20, drawn at (22, 135) of the panel (its origin places it there).
Picture NamePlate();
// A page's inner picture: Kind "item", "personality", "collect", "ride", "pet", "damage", layer
// 2, 3 or 4 (each kind has its own layers); size Size, origin (0, 0). Layer 2 holds the page's
// heading ribbon, its symbol and words.
Picture PageLayer(const std::string& kind, int layer, QSize size);
// A small square button (State 0 normal, 1 hover, 2 pressed, 3 disabled) with Symbol: "up",
// "down", "family", "party", "trade", "item", "personality", "collect", "ride", "pet", "damage",
// "search", "make"; Size its size. With a Caption the symbol stands at the left and the caption
// beside it.
Picture PanelButton(const std::string& symbol, int state, QSize size, const QString& caption = {});
// The guild window's inner panel (member list and notice board, each with its heading) and the
// "no guild" notes, placed by their origins in the 530 x 250 window.
Picture GuildPanel();
Picture NoGuildBanner();
// A world-map region picture of Size: land, water, roads and landmarks; Kind 0 the moorland, 1 the
// hollows.
Picture WorldMapPicture(int kind, QSize size);

}  // namespace sample_art

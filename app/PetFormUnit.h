#pragma once
// Dyeing a node's pictures in place: every canvas below a property node gets a new texture cut
// with a dye row's colour effect, so that the sprites which look their pictures up by node show
// the dyed pictures from their next draw.
class TXQIMGEntry;

// Applies dye row Row (0 = the plain pictures; rows above 18 do nothing) to Entry's pictures: into
// the character-layer caches (ImageEntries, ImageTextures) when CharacterLayer is set, else into
// the map-layer caches (MapImageEntries, MapTextures). Nothing for a missing node.
void DyeEntry(TXQIMGEntry* Entry, unsigned Row, bool CharacterLayer);

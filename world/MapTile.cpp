/*
 * Creates one still sprite for each tile of MapRoot's layers 0 to 7. Each picture comes from the
 * Map archive node Tile/<tS>.img/<u>/<no>, cached first through DumpData. Tiles never animate, so
 * the class only overrides drawing, to honour ShowTile.
 */
#include "world/MapTile.h"

#include <string>

#include "core/Global.h"
#include "core/XQIMGFile.h"
#include "core/XqUtils.h"
#include "world/TolloMap.h"

TMapTile::TMapTile(TSprite* AParent) : TSpriteEx(AParent) {}

void TMapTile::Create() {
  if (!MapRoot || !SpriteEngine) return;
  for (std::int32_t L = 0; L <= 7; ++L) {
    const TXQIMGEntry* layer = MapRoot->Get(std::to_string(L));
    if (!layer) continue;
    // tS is read from the layer's info node, and every tile of that layer uses this one tile set.
    const std::string tS = layer->Get("info/tS", "");
    const TXQIMGEntry* tiles = layer->Get("tile");
    if (!tiles) continue;
    for (const auto& child : tiles->Children()) {
      const std::string u = child->Get("u", "");
      const std::string no = child->Get("no", "");
      TXQIMGEntry* node = GetImgEntry("Map.xq/Tile/" + tS + ".img/" + u + "/" + no, false);
      if (!node) continue;
      if (!MapImageEntries.contains(node->GetPath())) DumpData(node, MapImageEntries, MapTextures, ceNone, 0);

      TMapTile* t = NewSprite<TMapTile>(SpriteEngine.get());
      t->ImageLib = &MapTextures;
      // ImageEntry is the node returned by GetImgEntry, not a lookup in MapImageEntries as with
      // objects.
      t->ImageEntry = node;
      t->TruncMove = true;
      t->Moved = false;
      t->SetX(static_cast<float>(child->Get("x", 0)));
      t->SetY(static_cast<float>(child->Get("y", 0)));
      // Layer 1 with node z 5 gives Z 101005, 1000 above an object of the same layer and z.
      t->SetZ(L * 100000 + node->Get("z", 0) + 1000);
      t->Width = t->ImageWidth();
      t->Height = t->ImageHeight();
      TPoint origin{0, 0};
      if (const TXQIMGEntry* o = node->Get("origin")) origin = o->AsVector();
      t->Offset = {-origin.X, -origin.Y};
    }
  }
}

void TMapTile::DoDraw() {
  if (ShowTile) TSpriteEx::DoDraw();
}

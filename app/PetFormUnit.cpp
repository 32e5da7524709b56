#include "app/PetFormUnit.h"

#include "core/ColorUtils.h"
#include "core/Global.h"
#include "core/XqUtils.h"

void DyeEntry(TXQIMGEntry* Entry, unsigned Row, bool CharacterLayer) {
  const std::optional<TDyeEffect> effect = DyeRowEffect(Row);
  if (!effect || !Entry) return;
  if (CharacterLayer) {
    DumpData(Entry, ImageEntries, ImageTextures, effect->Effect, effect->Value);
  } else {
    DumpData(Entry, MapImageEntries, MapTextures, effect->Effect, effect->Value);
  }
}

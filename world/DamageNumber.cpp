/*
 * Holds the damage-skin choice and the floating damage numbers. Load caches digit pictures under
 * the paths of the chosen layout, and DoDraw finds each digit again through DigitPath in the same
 * caches. Load therefore has to run under the same skin settings that drawing uses. Create places
 * a number, and each step moves it up and, once it is old enough, fades it until it dies.
 */
#include "world/DamageNumber.h"

#include "core/Global.h"
#include "core/XQIMGFile.h"
#include "world/Mob2.h"
#include "world/TolloMap.h"

std::string DamageSkinName;
bool UseDamageSkin = false;

void ResetDamageNumber() {
  DamageSkinName.clear();
  UseDamageSkin = false;
}

void FinalizeDamageNumber() { ResetDamageNumber(); }

TDamageNumber::TDamageNumber(TSprite* AParent) : TSpriteEx(AParent) { ImageLib = &ImageTextures; }

// With no skin, name "NoRed0" and digit '5', the path is "Effect.xq/BasicEff.img/NoRed0/5".
std::string TDamageNumber::DigitPath(char C) {
  const std::string digit(1, C);
  if (!UseDamageSkin) return "Effect.xq/BasicEff.img/" + DamageSkinName + "/" + digit;
  if (NewArchiveLayout) return "Effect.xq/DamageSkin.img/" + DamageSkinName + "/" + digit;
  return "Effect.xq/BasicEff.img/damageSkin/" + DamageSkinName + "/" + digit;
}

void TDamageNumber::Load(const std::string& Num) {
  // Without a skin all eight basic sets are cached and Num is ignored.
  if (!UseDamageSkin) {
    for (const char* set : {"NoBlue0", "NoBlue1", "NoCri0", "NoCri1", "NoRed0", "NoRed1", "NoViolet0", "NoViolet1"})
      DumpData(GetImgEntry(std::string("Effect.xq/BasicEff.img/") + set, false), ImageEntries, ImageTextures, ceNone,
               0);
  } else if (NewArchiveLayout) {
    DumpData(GetImgEntry("Effect.xq/DamageSkin.img/" + Num, false), ImageEntries, ImageTextures, ceNone, 0);
  } else {
    // A skin that is not there loads nothing (the link-following walk would answer a stand-in node).
    const std::string skin = "damageSkin/" + Num;
    TXQIMGEntry* basic = GetImgEntry("Effect.xq/BasicEff.img/", false);
    DumpData(basic && basic->Get(skin) ? basic->Get2(skin) : nullptr, ImageEntries, ImageTextures, ceNone, 0);
  }
}

TDamageNumber* TDamageNumber::Create(std::int32_t ANumber, std::int32_t AX, std::int32_t AY) {
  if (!SpriteEngine) return nullptr;
  auto* number = NewSprite<TDamageNumber>(SpriteEngine.get());
  number->Number = ANumber;
  const auto digits = static_cast<std::int32_t>(std::to_string(ANumber).size());
  // The number is centred at 28 pixels per character: 1234 starts 56 left of AX. A minus sign
  // counts as a character and is looked up as a digit.
  number->SetX(static_cast<float>(AX - digits * 28 / 2));
  number->SetY(static_cast<float>(AY));
  number->SetZ(LocalPlayerView().Z);
  number->Alpha = 255;
  // Wide enough that the engine does not cull a number whose first digits are still in view.
  number->Width = (digits + 1) * 29;
  return number;
}

void TDamageNumber::DoMove(float MoveCount) {
  TSpriteEx::DoMove(MoveCount);
  SetY(Y() - 0.5f);
  ++Counter;
  // The number rises 0.5 each step. From step 31 alpha falls by 6: after 41 falls it is 9, so the
  // number dies on step 71.
  if (Counter > 30) {
    Alpha -= 6;
    if (Alpha < 10) Dead();
  }
}

void TDamageNumber::DoDraw() {
  TSpriteEngine* e = Engine();
  if (!e) return;
  const std::string text = std::to_string(Number);
  // Alpha goes into the top byte over a white tint.
  const gfx::Color4 colours = gfx::SameColor4((static_cast<std::uint32_t>(Alpha) & 0xFFu) << 24 | 0x00FFFFFFu);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto entry = ImageEntries.find(DigitPath(text[i]));
    if (entry == ImageEntries.end() || !entry->second) continue;
    const auto texture = ImageTextures.find(entry->second);
    if (texture == ImageTextures.end() || !texture->second) continue;
    const TXQIMGEntry* origin = entry->second->GetChild("origin");
    const TPoint o = origin ? origin->AsVector() : TPoint{0, 0};
    // Character i is drawn 29 * (i + 1) right of X, less its origin, so the first is 29 in from X.
    const float x = X() - static_cast<float>(o.X) + 29.0f * static_cast<float>(i + 1) - e->WorldX;
    const float y = Y() - static_cast<float>(o.Y) - e->WorldY;
    e->Canvas.DrawColor(texture->second, false, x, y, colours, 1);
  }
}

#include "world/NameTag.h"

#include <cmath>

#include "core/Global.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/TextRenderer.h"
#include "platform/gfx/Texture.h"
#include "world/TolloCharacter.h"
#include "world/TolloMap.h"

std::string NameTagText;
std::int32_t NameTagWidth = 0;
TTexture NameTagTexture;
bool NameTagChanged = false;
bool ShowNameBox = true;

namespace {

void SetTagFont() {
  if (!GameTextRenderer) return;
  if (KoreanData)
    GameTextRenderer->SetFont("Tahoma", 10);
  else
    GameTextRenderer->SetFont("Arial", 11);
}

// Measures NameTagText and renders the box into a new NameTagTexture.
void RenderNameBox() {
  SetTagFont();
  NameTagWidth =
      GameTextRenderer ? static_cast<std::int32_t>(std::nearbyint(GameTextRenderer->Extent(NameTagText).width)) : 0;
  GameCanvas.RenderToTexture(NameTagTexture, NameTagWidth + 10, 25, [] {
    SetTagFont();
    if (!ShowPlayer) return;
    if (gfx::Canvas* canvas = GameCanvas.Handle())
      canvas->FillRoundRect(gfx::RectF{0, 2, static_cast<float>(NameTagWidth + 8), 15}, 3, 0x96000000u);
    if (GameTextRenderer) GameTextRenderer->Draw(NameTagText, 3, 2, gfx::SameColors(0xFFFFFFFFu));
  });
}

}  // namespace

TNameTag::TNameTag(TSprite* AParent) : TSpriteEx(AParent) {}

TNameTag::~TNameTag() {
  if (NameTagTexture) gfx::DestroyTexture(NameTagTexture);
  NameTagTexture = {};
}

void TNameTag::Create(const std::string& Name) {
  NameTagText = Name;
  RenderNameBox();
  if (!SpriteEngine) return;
  auto* tag = NewSprite<TNameTag>(SpriteEngine.get());
  tag->Tag = 1;
}

void TNameTag::DoMove(float MoveCount) {
  TSpriteEx::DoMove(MoveCount);
  // Only the step acts on the flag, so only the step clears it: a frame drawn without a step must
  // not lose a new name.
  if (NameTagChanged) {
    RenderNameBox();
    NameTagChanged = false;
  }
  if (!LocalPlayer) return;
  SetX(LocalPlayer->X());
  SetY(LocalPlayer->Y());
  SetZ(LocalPlayer->Z());
}

void TNameTag::DoDraw() {
  if (!ShowNameBox) return;
  TSpriteEngine* engine = Engine();
  if (ShowPlayer && LocalPlayer && engine) {
    const std::int32_t x = static_cast<std::int32_t>(std::nearbyint(LocalPlayer->X())) -
                           static_cast<std::int32_t>(std::nearbyint(engine->WorldX)) - NameTagWidth / 2 - 8;
    const std::int32_t y = static_cast<std::int32_t>(std::nearbyint(LocalPlayer->Y())) -
                           static_cast<std::int32_t>(std::nearbyint(engine->WorldY));
    engine->Canvas.Draw(NameTagTexture, static_cast<float>(x), static_cast<float>(y), 1);
  }
}

/*
 * Implements the recording canvas's lookups and the engine fixture's setup. Each call is stored as
 * a TDrawCall, and sizes come from TextureSizes, which tests fill in; an unregistered texture
 * counts as 0 x 0. The fixture builds a fresh engine on the fake host and recording canvas for
 * each test, with ticks read from Now.
 */
#include "tests/gui/GuiTestSupport.h"

#include "gui/AForm.h"

namespace guitest {

std::vector<TDrawCall> TRecordingCanvas::Of(const std::string& Kind) const {
  std::vector<TDrawCall> found;
  for (const TDrawCall& c : Calls)
    if (c.Kind == Kind) found.push_back(c);
  return found;
}

void TRecordingCanvas::DrawScale(TTexture T, float X, float Y, float SX, float SY, gfx::BlendCode B) {
  // The recorded rect holds the drawn size: a 40 x 20 texture at scale (2, 0.5) gives 80 x 10.
  const auto [w, h] = TextureSizes.contains(T.id) ? TextureSizes.at(T.id) : std::pair<int, int>{0, 0};
  Calls.push_back({"scale", T, {X, Y, SX * static_cast<float>(w), SY * static_cast<float>(h)}, {}, "", B});
}

int TRecordingCanvas::TextureWidth(TTexture T) const {
  return TextureSizes.contains(T.id) ? TextureSizes.at(T.id).first : 0;
}

int TRecordingCanvas::TextureHeight(TTexture T) const {
  return TextureSizes.contains(T.id) ? TextureSizes.at(T.id).second : 0;
}

void EngineFixture::SetUp() {
  DisplaySize = TPoint{1024, 768};
  KoreanData = false;
  // Tests move time by setting Now.
  SetTickCountSource([this] { return Now; });
  Engine = std::make_unique<TControlEngine>(&Host, nullptr, &Canvas);
  Engine->SetImageLib(&Images);
  CurrentUIForm.clear();
  LastMousePoint = {};
}

void EngineFixture::TearDown() {
  Engine.reset();
  SetTickCountSource({});
  CurrentUIForm.clear();
}

TAForm* EngineFixture::NewForm(int X, int Y, int W, int H) {
  auto* form = NewControl<TAForm>(Engine->Root());
  // Window positions carry a 1000 offset on both axes, so display (X, Y) is stored as (X + 1000, Y
  // + 1000); tests subtract 1000 to get screen places.
  form->SetBounds(X + 1000, Y + 1000, W, H);
  return form;
}

}  // namespace guitest

/*
 * Implements three things: how a host window raises its input events, the program's drawing
 * surface, and the rounding and UTF-8 helpers. The Raise methods turn raw input into calls of the
 * handlers in Events: a release may add OnClick, wheel deltas are gathered into whole steps, and a
 * double click also raises a press. TGameGuiCanvas keeps no state of its own. Most of its calls
 * look up the current canvas or text renderer and do nothing, or return zero or no value, when it
 * is absent. GameGuiCanvas hands out one shared instance.
 */
#include "gui/GuiTypes.h"

#include <cmath>
#include <limits>

#include "core/Global.h"
#include "core/Tools.h"
#include "platform/gfx/Texture.h"

void TEngineHost::RaiseMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // OnClick fires only for the left button inside the client area, where the right and bottom
  // edges are excluded. With a width of 800, X = 799 clicks and X = 800 does not. OnMouseUp
  // follows either way.
  if (Button == TMouseButton::mbLeft && X >= 0 && Y >= 0 && X < ClientWidth() && Y < ClientHeight() && Events.OnClick)
    Events.OnClick();
  if (Events.OnMouseUp) Events.OnMouseUp(Button, Shift, X, Y);
}

void TEngineHost::RaiseMouseWheel(TShiftState Shift, int WheelDelta, TPointI MousePos) {
  bool handled = false;
  if (Events.OnMouseWheel) Events.OnMouseWheel(Shift, WheelDelta, MousePos, handled);
  // A handled wheel event is not added to the accumulator, so it can never produce Up or Down
  // steps later.
  if (handled) return;
  FWheelAccumulator += WheelDelta;
  // Each loop takes one 120-unit step off the magnitude and keeps the sign. For example, a delta
  // of -250 becomes -130 and then -10, which raises OnMouseWheelDown twice and carries -10 into
  // the next event. A delta of +80 raises nothing yet.
  while (std::abs(FWheelAccumulator) >= 120) {
    const bool down = FWheelAccumulator < 0;
    FWheelAccumulator = std::abs(FWheelAccumulator) - 120;
    if (down) {
      FWheelAccumulator = -FWheelAccumulator;
      bool h = false;
      // The Handled flag of a step handler is not read, so every whole step is raised.
      if (Events.OnMouseWheelDown) Events.OnMouseWheelDown(Shift, MousePos, h);
    } else {
      bool h = false;
      if (Events.OnMouseWheelUp) Events.OnMouseWheelUp(Shift, MousePos, h);
    }
  }
}

void TEngineHost::RaiseDoubleClick(TShiftState Shift, int X, int Y) {
  if (Events.OnDblClick) Events.OnDblClick();
  // The press gets ssDouble and ssLeft added to the caller's Shift. Handlers can then tell it from
  // a plain press, and it still counts as a left press.
  if (Events.OnMouseDown) Events.OnMouseDown(TMouseButton::mbLeft, Shift | ssDouble | ssLeft, X, Y);
}

// --- TGameGuiCanvas ----------------------------------------------------------------------------

void TGameGuiCanvas::Draw(TTexture Texture, float X, float Y, gfx::BlendCode Blend) {
  // Draw and DrawScale forward straight to GameCanvas, without the handle check the other calls
  // make.
  GameCanvas.Draw(Texture, X, Y, Blend);
}

void TGameGuiCanvas::DrawScale(TTexture Texture, float X, float Y, float ScaleX, float ScaleY, gfx::BlendCode Blend) {
  GameCanvas.DrawScale(Texture, X, Y, ScaleX, ScaleY, Blend);
}

void TGameGuiCanvas::DrawStretchRegion(TTexture Texture, const gfx::RectI& Source, const gfx::RectF& Dest,
                                       const gfx::Color4& Colors, gfx::BlendCode Blend) {
  // Dest's left, top, width and height become the quad the region is stretched over.
  if (gfx::Canvas* canvas = GameCanvas.Handle())
    canvas->DrawTexturedRegion(Texture, gfx::RectQuad(Dest.left, Dest.top, Dest.width, Dest.height), Source, false,
                               Colors, Blend);
}

void TGameGuiCanvas::FillRect(const gfx::RectF& Rect, const gfx::Color4& Colors, gfx::BlendCode Blend) {
  if (gfx::Canvas* canvas = GameCanvas.Handle()) canvas->FillRect(Rect, Colors, Blend);
}

void TGameGuiCanvas::FrameRect(const gfx::RectF& Rect, gfx::Color Color, gfx::BlendCode Blend) {
  // The outline is always drawn 1.0 wide.
  if (gfx::Canvas* canvas = GameCanvas.Handle()) canvas->FrameRect(Rect, Color, 1.0f, Blend);
}

void TGameGuiCanvas::Line(gfx::PointF From, gfx::PointF To, gfx::Color FromColor, gfx::Color ToColor) {
  if (gfx::Canvas* canvas = GameCanvas.Handle()) canvas->DrawLine(From, To, FromColor, ToColor);
}

void TGameGuiCanvas::FillQuad(const gfx::Quad& Corners, gfx::Color Color, gfx::BlendCode Blend) {
  // The single colour is repeated for all four corners.
  if (gfx::Canvas* canvas = GameCanvas.Handle()) canvas->FillQuad(Corners, gfx::SameColor4(Color), Blend);
}

std::optional<gfx::RectF> TGameGuiCanvas::Clip() const {
  gfx::Canvas* canvas = GameCanvas.Handle();
  return canvas ? canvas->Clip() : std::nullopt;
}

void TGameGuiCanvas::SetClip(std::optional<gfx::RectF> Clip) {
  if (gfx::Canvas* canvas = GameCanvas.Handle()) canvas->SetClip(Clip);
}

void TGameGuiCanvas::ResetState() {
  if (gfx::Canvas* canvas = GameCanvas.Handle()) canvas->ResetState();
}

int TGameGuiCanvas::TextureWidth(TTexture Texture) const { return gfx::TextureWidth(Texture); }
int TGameGuiCanvas::TextureHeight(TTexture Texture) const { return gfx::TextureHeight(Texture); }

void TGameGuiCanvas::SetFont(const std::string& Family, float Size, int WeightStep, float RenderingFactor) {
  if (!GameTextRenderer) return;
  GameTextRenderer->SetFont(Family, Size, WeightStep);
  GameTextRenderer->SetRenderingFactor(RenderingFactor);
}

float TGameGuiCanvas::TextWidth(const std::string& Text) {
  return GameTextRenderer ? GameTextRenderer->Extent(Text).width : 0.0f;
}

void TGameGuiCanvas::DrawText(const std::string& Text, float X, float Y, gfx::ColorPair Colors, float Opacity) {
  if (GameTextRenderer) GameTextRenderer->Draw(Text, X, Y, Colors, Opacity);
}

TGuiCanvas& GameGuiCanvas() {
  // This is a function-local static, so it is built on the first call and shared by every caller
  // afterwards.
  static TGameGuiCanvas canvas;
  return canvas;
}

// --- helpers -----------------------------------------------------------------------------------

std::int32_t RoundEven(double Value) {
  // std::nearbyint rounds in the current rounding mode, which by default sends halves to the even
  // neighbour: 2.5 gives 2 and 3.5 gives 4.
  const double r = std::nearbyint(Value);
  // NaN fails r == r and yields 0. Infinities and out-of-range values are clamped to the int32
  // limits.
  if (!(r == r)) return 0;
  if (r >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  if (r <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(r);
}

std::u32string ToChars(const std::string& Text) {
  std::u32string out;
  out.reserve(Text.size());
  for (std::size_t i = 0; i < Text.size();) {
    const auto c = static_cast<unsigned char>(Text[i]);
    int extra = 0;
    char32_t cp = 0;
    // The lead byte gives the count of continuation bytes and its payload bits. For C3 A9, 0xC3
    // gives 1 extra byte and bits 0x03. Then (0x03 << 6) | 0x29 = U+00E9.
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      // A byte that cannot lead a sequence becomes U+FFFD and uses up only that one byte.
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= Text.size() || (static_cast<unsigned char>(Text[i + k]) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (static_cast<unsigned char>(Text[i + k]) & 0x3F);
    }
    // A truncated or broken sequence uses up only its lead byte, so the bytes after it are read
    // again. For example, C3 41 gives U+FFFD and then 'A'.
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

std::string FromChars(const std::u32string& Text) {
  std::string out;
  out.reserve(Text.size());
  for (char32_t cp : Text) {
    // Code points above U+10FFFF and surrogate values are replaced with U+FFFD before encoding.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    AppendUtf8(out, cp);
  }
  return out;
}

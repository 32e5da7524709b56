/*
 * Implements TGameCanvas's draws and render-to-texture helpers. Plain draws reduce to Quad, which
 * sends one quad covering the whole texture; regions, rotated quads and scaled pictures go to the
 * kit canvas directly. Every draw does nothing while FCanvas is null, that is, before Init. The
 * render functions bind a texture and run DrawProc between canvas Begin and End through
 * RenderInto. RenderToTextureWhenChanged first captures the batches DrawProc produces and redraws
 * only when they differ from those kept in Last.
 */
#include "core/GameCanvas.h"

#include <cmath>

// Keeps a pointer to the canvas the device returns. Nothing here deletes it, and copies of
// TGameCanvas share it.
void TGameCanvas::Init(gfx::Device& Device) { FCanvas = &Device.CreateCanvas(); }

void TGameCanvas::Quad(TTexture Texture, float X, float Y, float W, float H, bool Mirror, const TColor4& Colors,
                       std::uint8_t BlendMode) {
  if (!FCanvas) return;
  FCanvas->DrawTexturedQuad(Texture, gfx::RectQuad(X, Y, W, H), gfx::Canvas::WholeTexture(Mirror), Colors, BlendMode);
}

// Draw, DrawFlip and DrawColor form a chain ending in Quad at the texture's own size. Draw adds no
// mirroring, and DrawFlip adds the white corner colours.
void TGameCanvas::Draw(TTexture Texture, float X, float Y, std::uint8_t BlendMode) {
  DrawFlip(Texture, false, X, Y, BlendMode);
}

void TGameCanvas::DrawFlip(TTexture Texture, bool Mirror, float X, float Y, std::uint8_t BlendMode) {
  DrawColor(Texture, Mirror, X, Y, gfx::kWhite4, BlendMode);
}

void TGameCanvas::DrawScale(TTexture Texture, float X, float Y, float ScaleX, float ScaleY, std::uint8_t BlendMode) {
  // The quad's size is the texture's size times the scales. A 64 x 32 texture with ScaleX 2 and
  // ScaleY 0.5 gives a 128 x 16 quad at (X, Y).
  Quad(Texture, X, Y, static_cast<float>(gfx::TextureWidth(Texture)) * ScaleX,
       static_cast<float>(gfx::TextureHeight(Texture)) * ScaleY, false, gfx::kWhite4, BlendMode);
}

void TGameCanvas::DrawColor(TTexture Texture, bool Mirror, float X, float Y, const TColor4& Colors,
                            std::uint8_t BlendMode) {
  Quad(Texture, X, Y, static_cast<float>(gfx::TextureWidth(Texture)), static_cast<float>(gfx::TextureHeight(Texture)),
       Mirror, Colors, BlendMode);
}

void TGameCanvas::DrawStretchColor(TTexture Texture, bool Mirror, float X, float Y, float Width, float Height,
                                   const TColor4& Colors, std::uint8_t BlendMode) {
  Quad(Texture, X, Y, Width, Height, Mirror, Colors, BlendMode);
}

void TGameCanvas::DrawStretch(TTexture Texture, float X, float Y, float Width, float Height, std::uint8_t BlendMode) {
  Quad(Texture, X, Y, Width, Height, false, gfx::kWhite4, BlendMode);
}

void TGameCanvas::DrawScaledPicture(TTexture Texture, float X, float Y, float Width, float Height,
                                    std::uint8_t BlendMode) {
  if (FCanvas) FCanvas->DrawScaledPicture(Texture, gfx::RectF{X, Y, Width, Height}, BlendMode);
}

void TGameCanvas::DrawRegion(TTexture Texture, std::int32_t X, std::int32_t Y, std::int32_t SrcLeft,
                             std::int32_t SrcTop, std::int32_t SrcRight, std::int32_t SrcBottom, bool Mirror,
                             const TColor4& Colors, std::uint8_t BlendMode) {
  if (!FCanvas) return;
  const auto x = static_cast<float>(X);
  const auto y = static_cast<float>(Y);
  // The source rectangle's right and bottom are exclusive, so SrcLeft 10 and SrcRight 42 draw 32
  // pixels wide at (X, Y), with no scaling.
  const auto w = static_cast<float>(SrcRight - SrcLeft);
  const auto h = static_cast<float>(SrcBottom - SrcTop);
  FCanvas->DrawTexturedRegion(Texture, gfx::RectQuad(x, y, w, h), gfx::RectI{SrcLeft, SrcTop, SrcRight, SrcBottom},
                              Mirror, Colors, BlendMode);
}

void TGameCanvas::DrawRotate(TTexture Texture, float X, float Y, float Angle, float Scale, std::uint8_t BlendMode,
                             const TColor4& Colors) {
  if (!FCanvas) return;
  // hw and hh are half the scaled size, so the corners are placed around (X, Y) as the centre.
  const float hw = static_cast<float>(gfx::TextureWidth(Texture)) * Scale / 2;
  const float hh = static_cast<float>(gfx::TextureHeight(Texture)) * Scale / 2;
  const float c = std::cos(Angle);
  const float s = std::sin(Angle);
  // Rotates each corner offset by Angle about (X, Y). For a 100 x 50 texture at Scale 1 and Angle
  // pi/2 (c 0, s 1), the corner (-50, -25) lands at (X + 25, Y - 50).
  auto corner = [&](float dx, float dy) { return gfx::PointF{X + dx * c - dy * s, Y + dx * s + dy * c}; };
  const gfx::Quad corners = {corner(-hw, -hh), corner(hw, -hh), corner(hw, hh), corner(-hw, hh)};
  FCanvas->DrawTexturedQuad(Texture, corners, gfx::Canvas::WholeTexture(), Colors, BlendMode);
}

// The render target is bound before the canvas begins and released after it ends, so the draws
// queued by DrawProc land in Texture. It neither creates nor clears the texture.
void TGameCanvas::RenderInto(TTexture Texture, const std::function<void()>& DrawProc) {
  gfx::BeginRenderToTexture(Texture);
  if (FCanvas) FCanvas->Begin();
  if (DrawProc) DrawProc();
  if (FCanvas) FCanvas->End();
  gfx::EndRenderToTexture();
}

void TGameCanvas::RenderToTexture(TTexture& Texture, int Width, int Height, const std::function<void()>& DrawProc) {
  if (Texture) {
    gfx::DestroyTexture(Texture);
    Texture = {};
  }
  Texture = gfx::CreateTexture(Width, Height, gfx::TextureKind::RenderTarget);
  gfx::ClearTexture(Texture);
  RenderInto(Texture, DrawProc);
}

bool TGameCanvas::RenderToTextureWhenChanged(TTexture& Texture, int Width, int Height,
                                             const std::function<void()>& DrawProc, TDrawnDraws& Last) {
  // A texture that already exists is kept whatever its size; Width and Height only matter when one
  // is created.
  if (!Texture) Texture = gfx::CreateTexture(Width, Height, gfx::TextureKind::RenderTarget);
  // Without a canvas nothing can be captured. Last is emptied so the next call cannot match it,
  // and the drawing is done in full.
  if (!FCanvas || !Texture) {
    Last = {};
    RenderToTextureKeep(Texture, Width, Height, DrawProc);
    return true;
  }
  std::vector<gfx::Canvas::Batch> batches;
  {
    // The drawing runs into the texture as ever, but its batches are only kept.
    gfx::BeginRenderToTexture(Texture);
    FCanvas->Begin();
    // The destructor ends the capture, the canvas and the render target in the reverse order of
    // their Begin calls. It runs even when DrawProc throws, so none of them is left begun.
    struct EndCapture {
      gfx::Canvas* Canvas;
      std::vector<gfx::Canvas::Batch>& Into;
      ~EndCapture() {
        Into = Canvas->EndCapture();
        Canvas->End();
        gfx::EndRenderToTexture();
      }
    } end{FCanvas, batches};
    FCanvas->BeginCapture();
    if (DrawProc) DrawProc();
  }
  // Skipping needs all three conditions: a previous draw exists (Version 0 means none), nothing
  // changed the texture since, and the same batches. The first call, with Version 0, always
  // redraws.
  if (Last.Version != 0 && Last.Version == gfx::TextureVersion(Texture) && batches == Last.Batches) return false;
  // Cleared to transparent black, then the captured batches are drawn a second time, so no pixels
  // from the earlier drawing remain.
  gfx::ClearTexture(Texture, 0x00000000u);
  RenderInto(Texture, [&] { FCanvas->Replay(batches); });
  Last.Batches = std::move(batches);
  // The version is read after the redraw, so the next call matches only if nothing else has drawn
  // into the texture since.
  Last.Version = gfx::TextureVersion(Texture);
  return true;
}

void TGameCanvas::RenderToTextureKeep(TTexture& Texture, int Width, int Height, const std::function<void()>& DrawProc) {
  if (!Texture) Texture = gfx::CreateTexture(Width, Height, gfx::TextureKind::RenderTarget);
  gfx::ClearTexture(Texture, 0x00000000u);
  RenderInto(Texture, DrawProc);
}

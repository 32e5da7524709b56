#pragma once
// TGameCanvas: the one handle through which sprites, in-game windows and the frame loop draw
// textures. It refers to a canvas of the graphics kit; copies share that canvas. Every draw makes
// one textured quad (corners (X, Y), (X + W, Y), (X + W, Y + H), (X, Y + H)) queued on the canvas.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/gfx/Canvas.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Texture.h"

// The texture handle used throughout core: a value usable as a map key; the null handle draws
// nothing.
using TTexture = gfx::Texture;
// Four corner colours (0xAABBGGRR): top-left, top-right, bottom-right, bottom-left.
using TColor4 = gfx::Color4;

class TGameCanvas {
public:
  // Creates the kit canvas on the device.
  void Init(gfx::Device& Device);
  gfx::Canvas* Handle() const { return FCanvas; }

  void Draw(TTexture Texture, float X, float Y, std::uint8_t BlendMode);
  void DrawFlip(TTexture Texture, bool Mirror, float X, float Y, std::uint8_t BlendMode);
  void DrawScale(TTexture Texture, float X, float Y, float ScaleX, float ScaleY, std::uint8_t BlendMode);
  void DrawColor(TTexture Texture, bool Mirror, float X, float Y, const TColor4& Colors, std::uint8_t BlendMode);
  void DrawStretchColor(TTexture Texture, bool Mirror, float X, float Y, float Width, float Height,
                        const TColor4& Colors, std::uint8_t BlendMode);
  void DrawStretch(TTexture Texture, float X, float Y, float Width, float Height, std::uint8_t BlendMode);
  // A whole picture (a frame) stretched, filtered with the kit's coarser weights where that is quicker.
  void DrawScaledPicture(TTexture Texture, float X, float Y, float Width, float Height, std::uint8_t BlendMode);
  // The source rectangle (pixels, right and bottom exclusive) at (X, Y) in its own size.
  void DrawRegion(TTexture Texture, std::int32_t X, std::int32_t Y, std::int32_t SrcLeft, std::int32_t SrcTop,
                  std::int32_t SrcRight, std::int32_t SrcBottom, bool Mirror, const TColor4& Colors,
                  std::uint8_t BlendMode);
  // The texture's centre on (X, Y), turned by Angle radians (clockwise on screen) and scaled.
  void DrawRotate(TTexture Texture, float X, float Y, float Angle, float Scale, std::uint8_t BlendMode,
                  const TColor4& Colors = gfx::kWhite4);

  // Destroys the texture held, renders DrawProc into a new Width x Height render target and
  // leaves it in Texture (null when it cannot be made).
  void RenderToTexture(TTexture& Texture, int Width, int Height, const std::function<void()>& DrawProc);
  // As RenderToTexture, but keeps an existing texture, cleared to transparent black first.
  void RenderToTextureKeep(TTexture& Texture, int Width, int Height, const std::function<void()>& DrawProc);
  // As RenderToTextureKeep, for a drawing that mostly repeats itself: DrawProc runs every time, but
  // when it sends the texture the same draws as at the last call (the same textures holding the
  // same pixels) and nothing else has changed the texture since, the texture is left as it is.
  // Last holds the draws from one call to the next. True when the texture was drawn again.
  struct TDrawnDraws {
    std::vector<gfx::Canvas::Batch> Batches;
    std::uint64_t Version = 0;  // the texture's version after they were drawn; 0: none yet
  };
  bool RenderToTextureWhenChanged(TTexture& Texture, int Width, int Height, const std::function<void()>& DrawProc,
                                  TDrawnDraws& Last);

private:
  void Quad(TTexture Texture, float X, float Y, float W, float H, bool Mirror, const TColor4& Colors,
            std::uint8_t BlendMode);
  void RenderInto(TTexture Texture, const std::function<void()>& DrawProc);

  gfx::Canvas* FCanvas = nullptr;
};

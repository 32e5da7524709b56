#pragma once
// Textures of the graphics kit. A texture is named by a small handle value (usable as a map key or
// value); the null handle names no texture, and every operation on it, or on a handle whose
// texture is gone, does nothing. Textures are shared by every device (their GL contexts share
// objects). Pixels go in and come out as 32-bit B,G,R,A with straight alpha (the memory layout of
// QImage::Format_ARGB32 on a little-endian machine); row 0 is the top row.
//
// All operations run on the user-interface thread. They use the GL context that is current; when
// none is, the first device still alive is made current.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/gfx/Types.h"

class QImage;

namespace gfx {

struct Texture {
  std::uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(Texture, Texture) = default;
  friend auto operator<=>(Texture, Texture) = default;
};

enum class TextureKind {
  Plain,         // filled by uploads; may still be rendered into
  RenderTarget,  // rendered into
};

// The largest width or height the GL implementation accepts (0 without a device).
int MaxTextureSize();

// A new texture of transparent black; the null handle when a size is <= 0 or beyond
// MaxTextureSize(), or without a device. Its pixels (and a render target's framebuffer) are made
// when it is first drawn into, filled or read, so that making one costs neither memory nor a clear.
Texture CreateTexture(int width, int height, TextureKind kind = TextureKind::Plain);
// A new texture holding width x height pixels of 32-bit B,G,R,A (rows pitch bytes apart), made and
// filled in one upload; the null handle where CreateTexture gives it, or without pixels.
Texture CreateTextureFromPixels(int width, int height, const void* pixels, int pitch);
void DestroyTexture(Texture texture);
bool TextureExists(Texture texture);
int TextureWidth(Texture texture);   // 0 for a null or dead handle
int TextureHeight(Texture texture);  // 0 for a null or dead handle
// A number that changes whenever the texture's pixels may have changed (an upload, a clear, a draw
// into it) and never comes back; 0 for a null or dead handle.
std::uint64_t TextureVersion(Texture texture);

// Replaces the whole texture with Width x Height pixels of 32-bit B,G,R,A, rows pitch bytes apart.
void UpdateTexture(Texture texture, const void* pixels, int pitch);

void ClearTexture(Texture texture);               // transparent black
void ClearTexture(Texture texture, Color color);  // the colour (0xAABBGGRR)

// The texture's pixels as QImage::Format_ARGB32, top row first; a null image for a null handle.
QImage ReadTexture(Texture texture);
// The pixels inside source only (only they are read from the device); what lies outside the texture
// is transparent. A null image for a null handle or an empty rectangle.
QImage ReadTexture(Texture texture, const RectI& source);
// Writes the picture as a PNG file (UTF-8 path). False when it is null or cannot be written, with
// the reason in error (when given); a file left half-written is removed.
bool SavePng(const QImage& image, const std::string& path, std::string* error = nullptr);
// Writes the texture, or the part of it inside source, as a PNG file (UTF-8 path); false, with the
// reason in error, when it cannot be read or written.
bool SaveTexturePng(Texture texture, const std::string& path, std::string* error = nullptr);
bool SaveTexturePng(Texture texture, const std::string& path, const RectI& source, std::string* error = nullptr);

// Draws go into the texture until the matching EndRenderToTexture, which puts back the target and
// viewport that were active before. Pairs nest and work inside or outside a device frame. A null
// handle makes a pair whose draws are dropped.
void BeginRenderToTexture(Texture texture);
void EndRenderToTexture();

}  // namespace gfx

template <>
struct std::hash<gfx::Texture> {
  std::size_t operator()(gfx::Texture t) const noexcept { return std::hash<std::uint32_t>{}(t.id); }
};

#pragma once
// Internals shared by the graphics kit's sources: the texture registry, per-device GL state and the
// stack of render targets. Not for use outside platform/gfx.
#include <QOpenGLExtraFunctions>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/gfx/Device.h"
#include "platform/gfx/Texture.h"

class QOffscreenSurface;

namespace gfx {
class Canvas;
}

namespace gfx::internal {

struct TextureRecord {
  GLuint name = 0;
  int width = 0;
  int height = 0;
  bool opaque = false;  // uploaded with every pixel opaque (and not rendered into since)
  // The GL texture has its pixel storage. A texture made empty gets it when it is first drawn
  // into, filled or read; until then it holds transparent black and its drawn rectangle is empty.
  bool storage = false;
  // Every pixel outside this rectangle is transparent black (pixels, right and bottom exclusive).
  RectI drawn;
  // Changes whenever the pixels may change (TextureVersion).
  std::uint64_t version = 0;
};

// Gives the record a new version: its pixels are about to change.
void Touch(TextureRecord& record);

// The whole of the texture.
inline RectI WholeRect(const TextureRecord& record) { return {0, 0, record.width, record.height}; }
// Adds the pixels of a draw's bounds (logical pixels of the texture target) to the texture's drawn
// rectangle, widened by one pixel on each side for the linear filtering of whatever samples them.
void AddDrawn(TextureRecord& record, float left, float top, float right, float bottom);

// A linked program and where its uniforms sit.
struct DrawProgram {
  GLuint program = 0;
  GLint uScale = -1;
  GLint uOffset = -1;
};

// Shaders, vertex array and vertex buffer of one context (vertex arrays are not shared).
struct DrawResources {
  // Draws whose vertices all carry opaque white show the texture as it is; the others are tinted.
  DrawProgram plain;
  DrawProgram tinted;
  GLuint vao = 0;
  GLuint vbo = 0;
  // Samplers for draws that filter between texels and for draws that land each texel on one pixel.
  GLuint linearSampler = 0;
  GLuint nearestSampler = 0;
  bool tried = false;
};

struct DeviceState {
  Device* owner = nullptr;
  bool window = false;
  WindowHooks hooks;
  std::unique_ptr<QOffscreenSurface> surface;
  std::unique_ptr<QOpenGLContext> ownContext;
  // Offscreen frame target.
  GLuint frameTexture = 0;
  GLuint frameFbo = 0;
  int width = 0;
  int height = 0;
  // Framebuffers of textures rendered into from this context, by texture name.
  std::unordered_map<GLuint, GLuint> framebuffers;
  std::vector<GLuint> deadFramebuffers;
  DrawResources draw;
  GLint maxTextureSize = 0;  // asked once

  ~DeviceState();
};

// Where draws go: a device frame or a texture. Texture targets store their top row first; the
// window's framebuffer stores its bottom row first.
struct Target {
  Device* device = nullptr;
  GLuint fbo = 0;
  int width = 0;
  int height = 0;
  int pixelWidth = 0;
  int pixelHeight = 0;
  bool bottomUp = false;
  bool discard = false;
  Texture texture;  // the texture drawn into, for texture targets
};

// The side of the square viewport a target is drawn through: the smallest power of two that holds
// it, anchored at its first pixel. Whole logical pixels then reach the rasteriser as whole pixels.
int ViewportSide(const Target& target);

QOpenGLContext* ContextOf(Device& device);
QOpenGLExtraFunctions* Gl(Device& device);
// The device whose context is current; when no device's is, the first live one is made current.
Device* CurrentDevice();

const TextureRecord* FindTexture(Texture texture);
TextureRecord* FindTextureRecord(Texture texture);
// A framebuffer of the texture in the device's context (made on first use); 0 when incomplete.
GLuint FramebufferFor(Device& device, GLuint textureName);
// Drops every device's framebuffer of a texture that is being destroyed.
void ForgetTextureFramebuffers(GLuint textureName);
// Deletes every texture (gl may be null when no context is left) and empties the registry.
void DestroyAllTextures(QOpenGLExtraFunctions* gl);

void PushTarget(const Target& target);
void PopTarget();
const Target* TopTarget();
// The number of targets begun and not ended.
std::size_t TargetDepth();
void BindTarget(const Target& target);

// Null when the shader cannot be built.
DrawResources* DrawResourcesOf(Device& device);

// A 1 x 1 white texture for untextured shapes.
Texture WhiteTexture();

void RegisterCanvas(Canvas* canvas);
void UnregisterCanvas(Canvas* canvas);
// Sends every canvas's queued draws to its target; called before anything that changes the target
// or a texture's contents.
void FlushCanvases();

// Textures hold premultiplied colour on the GPU; these convert at the edges.
std::uint32_t PremultiplyArgb(std::uint32_t argb);
std::uint32_t UnpremultiplyArgb(std::uint32_t argb);

}  // namespace gfx::internal

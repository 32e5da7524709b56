#pragma once
// A batching canvas. Draws are queued as textured triangles and sent to the GPU when the texture,
// the blend code or the clip rectangle changes, when the target changes, and at Flush and End.
// Coordinates are logical pixels of the current target (a device frame or a texture being
// rendered into): origin top-left, y down. Vertex colours (0xAABBGGRR) modulate the texture.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/gfx/Texture.h"
#include "platform/gfx/Types.h"

namespace gfx {

class Canvas {
public:
  Canvas();
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // Begin starts drawing with no clip (the clip in force before is kept aside); End flushes and
  // puts that clip back. Pairs nest, as when a drawing renders into a texture inside a frame.
  void Begin();
  void End();
  void Flush();

  // Texture coordinates of the whole texture, mirrored left to right when asked.
  static Quad WholeTexture(bool mirror = false);
  // Texture coordinates of a source rectangle of the texture in pixels.
  static Quad RegionCoords(Texture texture, const RectI& source, bool mirror);

  // A textured quad; corners and texture coordinates in corner order (top-left, top-right,
  // bottom-right, bottom-left). A null texture draws nothing.
  void DrawTexturedQuad(Texture texture, const Quad& corners, const Quad& texCoords, const Color4& colors,
                        BlendCode blend);
  void DrawTexturedRegion(Texture texture, const Quad& corners, const RectI& source, bool mirror, const Color4& colors,
                          BlendCode blend);
  // The whole texture stretched over the rectangle, untinted, for a picture scaled as a whole (a
  // frame shown larger). Its filtering between texels may be coarser than other draws' (weights of
  // 8 bits), which a software rasteriser fills several times faster.
  void DrawScaledPicture(Texture texture, const RectF& rect, BlendCode blend);

  // A line one pixel wide covering the pixels from `from` (inclusive) towards `to`, its colour
  // running from fromColor to toColor.
  void DrawLine(PointF from, PointF to, Color fromColor, Color toColor, BlendCode blend = kBlendNormal);
  void FillRect(const RectF& rect, const Color4& corners, BlendCode blend = kBlendNormal);
  void FillRect(const RectF& rect, Color color, BlendCode blend = kBlendNormal);
  // The border of the rectangle, thickness pixels wide, inside the rectangle.
  void FrameRect(const RectF& rect, Color color, float thickness = 1.0f, BlendCode blend = kBlendNormal);
  void FillRoundRect(const RectF& rect, float radius, Color color, BlendCode blend = kBlendNormal);
  void FillQuad(const Quad& corners, const Color4& colors, BlendCode blend = kBlendNormal);

  // Clip rectangle in the current target's logical coordinates; none means the whole target.
  std::optional<RectF> Clip() const { return clip_; }
  void SetClip(std::optional<RectF> clip);
  // Back to defaults: no clip.
  void ResetState();

  bool HasPending() const { return !vertices_.empty(); }

  struct Vertex {
    float x, y, u, v;
    Color color;
    friend bool operator==(const Vertex&, const Vertex&) = default;
  };

  // How a batch samples its texture: filtering between texels, the nearest texel (each texel lands
  // on one pixel), or filtering with coarser weights.
  enum class Sampling : std::uint8_t { Filtered, WholeTexels, CoarseFiltered };

  // One batch as the canvas sends it to the GPU: the texture with the version of its pixels, the
  // blend code, the sampling, the clip and the triangles.
  struct Batch {
    Texture texture;
    std::uint64_t textureVersion = 0;
    BlendCode blend = kBlendNormal;
    Sampling sampling = Sampling::Filtered;
    std::optional<RectF> clip;
    std::vector<Vertex> vertices;
    friend bool operator==(const Batch& a, const Batch& b);
  };

  // From BeginCapture to EndCapture the batches bound for the target that is current at
  // BeginCapture are kept instead of drawn; draws into a target begun in between (a texture
  // rendered inside) are drawn as ever. EndCapture hands the kept batches over.
  void BeginCapture();
  std::vector<Batch> EndCapture();
  // Draws batches onto the current target, with the pixels their textures hold now.
  void Replay(const std::vector<Batch>& batches);

private:
  // Starts a new batch unless the draw fits the current one.
  void Prepare(Texture texture, BlendCode blend, int vertexCount, Sampling sampling);
  // A textured quad trimmed to the texture's drawn part; a draw that puts each texel on one pixel
  // (or samples a texture of one colour) samples the nearest texel, others filter as `filtering`.
  void DrawQuad(Texture texture, const Quad& corners, const Quad& texCoords, const Color4& colors, BlendCode blend,
                Sampling filtering);
  void AddQuad(const Quad& corners, const Quad& texCoords, const Color4& colors);
  void AddTriangle(PointF a, PointF b, PointF c, Color color);
  // Sends the queued batch to the current target.
  void Submit();
  // Whether the pending batch is drawn with the plain program.
  bool DrawsPlain() const;

  std::vector<Vertex> vertices_;
  Texture batchTexture_;
  BlendCode batchBlend_ = kBlendNormal;
  Sampling batchSampling_ = Sampling::Filtered;
  std::optional<RectF> clip_;
  std::vector<std::optional<RectF>> savedClips_;
  bool capturing_ = false;
  std::size_t captureDepth_ = 0;
  std::vector<Batch> captured_;
};

}  // namespace gfx

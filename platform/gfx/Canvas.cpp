#include "platform/gfx/Canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/gfx/GlInternal.h"

namespace gfx {

namespace {

// The one table of blending effects. Source colours reach the blender premultiplied by alpha.
struct BlendFactors {
  GLenum srcRgb, dstRgb, srcAlpha, dstAlpha;
};

BlendFactors FactorsOf(BlendCode code) {
  switch (code) {
    case kBlendAdd:
    case kBlendAddBright: return {GL_ONE, GL_ONE, GL_ZERO, GL_ONE};
    case kBlendMultiply: return {GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE};
    case kBlendNormal:
    default: return {GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
  }
}

// Above this many vertices a batch is sent at once.
constexpr std::size_t kBatchVertices = 6 * 4096;

}  // namespace

Canvas::Canvas() {
  vertices_.reserve(kBatchVertices);
  internal::RegisterCanvas(this);
}

Canvas::~Canvas() { internal::UnregisterCanvas(this); }

void Canvas::Begin() {
  Flush();
  savedClips_.push_back(clip_);
  clip_.reset();
}

void Canvas::End() {
  Flush();
  if (!savedClips_.empty()) {
    clip_ = savedClips_.back();
    savedClips_.pop_back();
  }
}

void Canvas::SetClip(std::optional<RectF> clip) {
  const bool same = clip.has_value() == clip_.has_value() &&
                    (!clip || (clip->left == clip_->left && clip->top == clip_->top && clip->width == clip_->width &&
                               clip->height == clip_->height));
  if (same) return;
  Flush();
  clip_ = clip;
}

void Canvas::ResetState() { SetClip(std::nullopt); }

bool operator==(const Canvas::Batch& a, const Canvas::Batch& b) {
  const bool sameClip =
      a.clip.has_value() == b.clip.has_value() &&
      (!a.clip || (a.clip->left == b.clip->left && a.clip->top == b.clip->top && a.clip->width == b.clip->width &&
                   a.clip->height == b.clip->height));
  return a.texture == b.texture && a.textureVersion == b.textureVersion && a.blend == b.blend &&
         a.sampling == b.sampling && sameClip && a.vertices == b.vertices;
}

void Canvas::BeginCapture() {
  Flush();
  capturing_ = true;
  captureDepth_ = internal::TargetDepth();
  captured_.clear();
}

std::vector<Canvas::Batch> Canvas::EndCapture() {
  Flush();
  capturing_ = false;
  return std::move(captured_);
}

void Canvas::Replay(const std::vector<Batch>& batches) {
  Flush();
  const std::optional<RectF> clip = clip_;
  for (const Batch& batch : batches) {
    batchTexture_ = batch.texture;
    batchBlend_ = batch.blend;
    batchSampling_ = batch.sampling;
    clip_ = batch.clip;
    vertices_ = batch.vertices;
    Submit();
  }
  clip_ = clip;
}

void Canvas::Flush() {
  if (vertices_.empty()) return;
  if (capturing_ && internal::TargetDepth() == captureDepth_) {
    // A copy of the batch's own size; the queue keeps its room for the next batch.
    captured_.push_back(
        Batch{batchTexture_, TextureVersion(batchTexture_), batchBlend_, batchSampling_, clip_, vertices_});
    vertices_.clear();
    return;
  }
  Submit();
}

void Canvas::Submit() {
  if (vertices_.empty()) return;
  const internal::Target* target = internal::TopTarget();
  const internal::TextureRecord* texture = internal::FindTexture(batchTexture_);
  if (!target || target->discard || !target->device || !texture) {
    vertices_.clear();
    return;
  }
  Device& device = *target->device;
  QOpenGLExtraFunctions* gl = internal::Gl(device);
  internal::DrawResources* res = gl ? internal::DrawResourcesOf(device) : nullptr;
  if (!res) {
    vertices_.clear();
    return;
  }
  internal::BindTarget(*target);
  if (internal::TextureRecord* drawnInto = target->texture ? internal::FindTextureRecord(target->texture) : nullptr) {
    float left = vertices_.front().x, right = left, top = vertices_.front().y, bottom = top;
    for (const Vertex& v : vertices_) {
      left = std::min(left, v.x);
      right = std::max(right, v.x);
      top = std::min(top, v.y);
      bottom = std::max(bottom, v.y);
    }
    internal::AddDrawn(*drawnInto, left, top, right, bottom);
    internal::Touch(*drawnInto);
  }

  gl->glDisable(GL_DEPTH_TEST);
  gl->glDisable(GL_CULL_FACE);
  gl->glDisable(GL_STENCIL_TEST);
  // Normal blending of an opaque texture at full vertex alpha writes the source as it is: drawn
  // without blending, the same pixels come out without the target being read.
  const bool opaque =
      batchBlend_ == kBlendNormal && texture->opaque &&
      std::all_of(vertices_.begin(), vertices_.end(), [](const Vertex& v) { return (v.color >> 24) == 0xFFu; });
  if (opaque) {
    gl->glDisable(GL_BLEND);
  } else {
    gl->glEnable(GL_BLEND);
    gl->glBlendEquation(GL_FUNC_ADD);
    const BlendFactors f = FactorsOf(batchBlend_);
    gl->glBlendFuncSeparate(f.srcRgb, f.dstRgb, f.srcAlpha, f.dstAlpha);
  }

  if (clip_) {
    // Logical rectangle -> device pixels, whole pixels inside the target.
    const double sx = static_cast<double>(target->pixelWidth) / target->width;
    const double sy = static_cast<double>(target->pixelHeight) / target->height;
    const int left = std::clamp(static_cast<int>(std::lround(clip_->left * sx)), 0, target->pixelWidth);
    const int right = std::clamp(static_cast<int>(std::lround(clip_->Right() * sx)), left, target->pixelWidth);
    const int top = std::clamp(static_cast<int>(std::lround(clip_->top * sy)), 0, target->pixelHeight);
    const int bottom = std::clamp(static_cast<int>(std::lround(clip_->Bottom() * sy)), top, target->pixelHeight);
    const int y = target->bottomUp ? target->pixelHeight - bottom : top;
    gl->glEnable(GL_SCISSOR_TEST);
    gl->glScissor(left, y, right - left, bottom - top);
  } else {
    gl->glDisable(GL_SCISSOR_TEST);
  }

  const internal::DrawProgram& program = DrawsPlain() ? res->plain : res->tinted;
  gl->glUseProgram(program.program);
  // Logical pixels -> device pixels -> clip space of the square viewport; texture targets keep their
  // top row at row 0.
  const double side = internal::ViewportSide(*target);
  const auto scaleX = static_cast<float>(2.0 * target->pixelWidth / target->width / side);
  const auto scaleY = static_cast<float>(2.0 * target->pixelHeight / target->height / side);
  gl->glUniform2f(program.uScale, scaleX, target->bottomUp ? -scaleY : scaleY);
  gl->glUniform2f(program.uOffset, -1.0f,
                  target->bottomUp ? static_cast<float>(2.0 * target->pixelHeight / side - 1.0) : -1.0f);
  gl->glActiveTexture(GL_TEXTURE0);
  gl->glBindTexture(GL_TEXTURE_2D, texture->name);
  gl->glBindSampler(0, batchSampling_ == Sampling::WholeTexels ? res->nearestSampler : res->linearSampler);
  gl->glBindVertexArray(res->vao);
  gl->glBindBuffer(GL_ARRAY_BUFFER, res->vbo);
  // The buffer's storage holds a whole batch and is rewritten by each batch, instead of new storage
  // of each batch's size being made for every batch.
  const auto bytes = static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex));
  GLint size = 0;
  gl->glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
  if (size < bytes) {
    constexpr auto kBatchBytes = static_cast<GLsizeiptr>(kBatchVertices * sizeof(Vertex));
    gl->glBufferData(GL_ARRAY_BUFFER, std::max(kBatchBytes, bytes), nullptr, GL_STREAM_DRAW);
  }
  gl->glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices_.data());
  gl->glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  gl->glBindVertexArray(0);
  gl->glDisable(GL_SCISSOR_TEST);
  vertices_.clear();
}

void Canvas::Prepare(Texture texture, BlendCode blend, int vertexCount, Sampling sampling) {
  if (!vertices_.empty() && (texture != batchTexture_ || blend != batchBlend_ || sampling != batchSampling_ ||
                             vertices_.size() + static_cast<std::size_t>(vertexCount) > kBatchVertices)) {
    Flush();
  }
  batchTexture_ = texture;
  batchBlend_ = blend;
  batchSampling_ = sampling;
}

Quad Canvas::WholeTexture(bool mirror) {
  if (mirror) return {PointF{1, 0}, PointF{0, 0}, PointF{0, 1}, PointF{1, 1}};
  return {PointF{0, 0}, PointF{1, 0}, PointF{1, 1}, PointF{0, 1}};
}

Quad Canvas::RegionCoords(Texture texture, const RectI& source, bool mirror) {
  const int w = TextureWidth(texture);
  const int h = TextureHeight(texture);
  if (w <= 0 || h <= 0) return WholeTexture(mirror);
  float l = static_cast<float>(source.left) / static_cast<float>(w);
  float r = static_cast<float>(source.right) / static_cast<float>(w);
  const float t = static_cast<float>(source.top) / static_cast<float>(h);
  const float b = static_cast<float>(source.bottom) / static_cast<float>(h);
  if (mirror) std::swap(l, r);
  return {PointF{l, t}, PointF{r, t}, PointF{r, b}, PointF{l, b}};
}

bool Canvas::DrawsPlain() const {
  // Texels taken one to a pixel come out the same through either program; where the draw filters
  // between texels, the software rasteriser's span path (which the plain program opens) weighs the
  // neighbours more coarsely, so those draws stay with the tinted program unless coarse weights
  // were asked for.
  return batchSampling_ != Sampling::Filtered &&
         std::all_of(vertices_.begin(), vertices_.end(), [](const Vertex& v) { return v.color == 0xFFFFFFFFu; });
}

void Canvas::AddQuad(const Quad& p, const Quad& t, const Color4& c) {
  auto vertex = [&](int i) { return Vertex{p[i].x, p[i].y, t[i].x, t[i].y, c[i]}; };
  vertices_.push_back(vertex(0));
  vertices_.push_back(vertex(1));
  vertices_.push_back(vertex(2));
  vertices_.push_back(vertex(0));
  vertices_.push_back(vertex(2));
  vertices_.push_back(vertex(3));
}

void Canvas::AddTriangle(PointF a, PointF b, PointF c, Color color) {
  vertices_.push_back(Vertex{a.x, a.y, 0.5f, 0.5f, color});
  vertices_.push_back(Vertex{b.x, b.y, 0.5f, 0.5f, color});
  vertices_.push_back(Vertex{c.x, c.y, 0.5f, 0.5f, color});
}

namespace {

// A quad of one colour whose corners form a parallelogram and whose texture coordinates an
// axis-aligned rectangle, cut down to the part that samples the texture's drawn rectangle. Outside
// it the texture holds transparent black, which changes no target under any blend code. False when
// the quad samples nothing drawn.
bool TrimToDrawn(const internal::TextureRecord& record, Quad& corners, Quad& texCoords, const Color4& colors) {
  const RectI drawn = record.drawn;
  if (drawn.left == 0 && drawn.top == 0 && drawn.right == record.width && drawn.bottom == record.height) return true;
  if (drawn.right <= drawn.left || drawn.bottom <= drawn.top) return false;
  const Quad& t = texCoords;
  const Quad& p = corners;
  const bool sameColour = colors[0] == colors[1] && colors[0] == colors[2] && colors[0] == colors[3];
  const bool axisAligned = t[0].y == t[1].y && t[2].y == t[3].y && t[0].x == t[3].x && t[1].x == t[2].x;
  const bool parallelogram = p[2].x - p[1].x == p[3].x - p[0].x && p[2].y - p[1].y == p[3].y - p[0].y;
  if (!sameColour || !axisAligned || !parallelogram || t[0].x == t[1].x || t[0].y == t[3].y) return true;
  // s runs from corner 0 to corner 1 (u), r from corner 0 to corner 3 (v).
  const double u0 = t[0].x, du = static_cast<double>(t[1].x) - t[0].x;
  const double v0 = t[0].y, dv = static_cast<double>(t[3].y) - t[0].y;
  const auto range = [](double lo, double hi, double origin, double delta, double& from, double& to) {
    double a = (lo - origin) / delta, b = (hi - origin) / delta;
    if (a > b) std::swap(a, b);
    from = std::max(0.0, a);
    to = std::min(1.0, b);
    return from < to;
  };
  double s0, s1, r0, r1;
  if (!range(static_cast<double>(drawn.left) / record.width, static_cast<double>(drawn.right) / record.width, u0, du,
             s0, s1) ||
      !range(static_cast<double>(drawn.top) / record.height, static_cast<double>(drawn.bottom) / record.height, v0, dv,
             r0, r1))
    return false;
  if (s0 == 0.0 && s1 == 1.0 && r0 == 0.0 && r1 == 1.0) return true;
  const auto at = [&](double s, double r) {
    return PointF{static_cast<float>(p[0].x + s * (static_cast<double>(p[1].x) - p[0].x) +
                                     r * (static_cast<double>(p[3].x) - p[0].x)),
                  static_cast<float>(p[0].y + s * (static_cast<double>(p[1].y) - p[0].y) +
                                     r * (static_cast<double>(p[3].y) - p[0].y))};
  };
  const auto coord = [&](double s, double r) {
    return PointF{static_cast<float>(u0 + s * du), static_cast<float>(v0 + r * dv)};
  };
  corners = {at(s0, r0), at(s1, r0), at(s1, r1), at(s0, r1)};
  texCoords = {coord(s0, r0), coord(s1, r0), coord(s1, r1), coord(s0, r1)};
  return true;
}

// The quad cut down to the part that lies on the target; false when none of it does. Only an
// axis-aligned rectangle of one colour whose texture coordinates run along its sides is cut (its
// texture coordinates with it); any other shape is kept whole. Pictures repeated across a view reach
// far past its edges, and the software rasteriser fills a rectangle that lies on the target on its
// fast path, one reaching past the edges as triangles.
bool TrimToTarget(const internal::Target& target, Quad& corners, Quad& texCoords, const Color4& colors) {
  const Quad& p = corners;
  const Quad& t = texCoords;
  const auto [left, right] = std::minmax({p[0].x, p[1].x, p[2].x, p[3].x});
  const auto [top, bottom] = std::minmax({p[0].y, p[1].y, p[2].y, p[3].y});
  const auto width = static_cast<float>(target.width), height = static_cast<float>(target.height);
  if (right <= 0 || bottom <= 0 || left >= width || top >= height) return false;
  if (left >= 0 && top >= 0 && right <= width && bottom <= height) return true;
  const bool sameColour = colors[0] == colors[1] && colors[0] == colors[2] && colors[0] == colors[3];
  const bool rectangle = p[0].y == p[1].y && p[2].y == p[3].y && p[0].x == p[3].x && p[1].x == p[2].x;
  const bool alongSides = t[0].y == t[1].y && t[2].y == t[3].y && t[0].x == t[3].x && t[1].x == t[2].x;
  if (!sameColour || !rectangle || !alongSides) return true;
  if (p[0].x == p[1].x || p[0].y == p[3].y) return false;  // no area: nothing to draw
  // From edge A0 to edge A1 the texture coordinate runs from C0 to C1; both are cut to Lo..Hi.
  const auto cut = [](float& a0, float& a1, float& c0, float& c1, float lo, float hi) {
    const double from = a0, span = static_cast<double>(a1) - a0, c = c0, dc = static_cast<double>(c1) - c0;
    const float n0 = std::clamp(a0, lo, hi), n1 = std::clamp(a1, lo, hi);
    c0 = static_cast<float>(c + dc * ((n0 - from) / span));
    c1 = static_cast<float>(c + dc * ((n1 - from) / span));
    a0 = n0;
    a1 = n1;
  };
  float x0 = p[0].x, x1 = p[1].x, y0 = p[0].y, y1 = p[3].y;
  float u0 = t[0].x, u1 = t[1].x, v0 = t[0].y, v1 = t[3].y;
  cut(x0, x1, u0, u1, 0, width);
  cut(y0, y1, v0, v1, 0, height);
  corners = {PointF{x0, y0}, PointF{x1, y0}, PointF{x1, y1}, PointF{x0, y1}};
  texCoords = {PointF{u0, v0}, PointF{u1, v0}, PointF{u1, v1}, PointF{u0, v1}};
  return true;
}

// True when the quad covers whole device pixels of the target and puts one texel's centre on each
// pixel's centre: an axis-aligned rectangle on pixel edges whose texture rectangle, on texel edges,
// has as many texels across and down as the rectangle has pixels (mirrored or not). The nearest
// texel is then the texel itself, which filtering would only reach up to rounding, and sampling it
// is cheaper.
bool SamplesWholeTexels(const internal::Target& target, const internal::TextureRecord& record, const Quad& p,
                        const Quad& t) {
  if (p[0].y != p[1].y || p[2].y != p[3].y || p[0].x != p[3].x || p[1].x != p[2].x) return false;
  if (t[0].y != t[1].y || t[2].y != t[3].y || t[0].x != t[3].x || t[1].x != t[2].x) return false;
  if (target.width <= 0 || target.height <= 0) return false;
  constexpr double kTolerance = 1.0 / 1024;
  const auto whole = [](double value) { return std::abs(value - std::round(value)) < kTolerance; };
  const double sx = static_cast<double>(target.pixelWidth) / target.width;
  const double sy = static_cast<double>(target.pixelHeight) / target.height;
  const double x0 = p[0].x * sx, x1 = p[1].x * sx, y0 = p[0].y * sy, y1 = p[3].y * sy;
  const double u0 = static_cast<double>(t[0].x) * record.width, u1 = static_cast<double>(t[1].x) * record.width;
  const double v0 = static_cast<double>(t[0].y) * record.height, v1 = static_cast<double>(t[3].y) * record.height;
  return whole(x0) && whole(x1) && whole(y0) && whole(y1) && whole(u0) && whole(u1) && whole(v0) && whole(v1) &&
         std::abs(x1 - x0) >= 1 && std::abs(y1 - y0) >= 1 &&
         std::abs(std::abs(u1 - u0) - std::abs(x1 - x0)) < kTolerance &&
         std::abs(std::abs(v1 - v0) - std::abs(y1 - y0)) < kTolerance;
}

}  // namespace

void Canvas::DrawTexturedQuad(Texture texture, const Quad& corners, const Quad& texCoords, const Color4& colors,
                              BlendCode blend) {
  DrawQuad(texture, corners, texCoords, colors, blend, Sampling::Filtered);
}

void Canvas::DrawScaledPicture(Texture texture, const RectF& rect, BlendCode blend) {
  DrawQuad(texture, RectQuad(rect.left, rect.top, rect.width, rect.height), WholeTexture(), kWhite4, blend,
           Sampling::CoarseFiltered);
}

void Canvas::DrawQuad(Texture texture, const Quad& corners, const Quad& texCoords, const Color4& colors,
                      BlendCode blend, Sampling filtering) {
  if (!texture) return;
  const internal::TextureRecord* record = internal::FindTexture(texture);
  if (!record) return;
  Quad shownCorners = corners;
  Quad shownCoords = texCoords;
  if (!TrimToDrawn(*record, shownCorners, shownCoords, colors)) return;
  const internal::Target* target = internal::TopTarget();
  if (target && !TrimToTarget(*target, shownCorners, shownCoords, colors)) return;
  const bool wholeTexels = target && SamplesWholeTexels(*target, *record, shownCorners, shownCoords);
  Prepare(texture, blend, 6, wholeTexels ? Sampling::WholeTexels : filtering);
  AddQuad(shownCorners, shownCoords, colors);
}

void Canvas::DrawTexturedRegion(Texture texture, const Quad& corners, const RectI& source, bool mirror,
                                const Color4& colors, BlendCode blend) {
  if (!texture) return;
  DrawTexturedQuad(texture, corners, RegionCoords(texture, source, mirror), colors, blend);
}

void Canvas::FillQuad(const Quad& corners, const Color4& colors, BlendCode blend) {
  const Texture white = internal::WhiteTexture();
  if (!white) return;
  Prepare(white, blend, 6, Sampling::WholeTexels);
  AddQuad(corners, WholeTexture(), colors);
}

void Canvas::FillRect(const RectF& r, const Color4& corners, BlendCode blend) {
  if (r.width <= 0 || r.height <= 0) return;
  FillQuad(RectQuad(r.left, r.top, r.width, r.height), corners, blend);
}

void Canvas::FillRect(const RectF& r, Color color, BlendCode blend) { FillRect(r, SameColor4(color), blend); }

void Canvas::FrameRect(const RectF& r, Color color, float thickness, BlendCode blend) {
  if (r.width <= 0 || r.height <= 0 || thickness <= 0) return;
  const float t = std::min({thickness, r.width / 2, r.height / 2});
  FillRect({r.left, r.top, r.width, t}, color, blend);
  FillRect({r.left, r.Bottom() - t, r.width, t}, color, blend);
  FillRect({r.left, r.top + t, t, r.height - 2 * t}, color, blend);
  FillRect({r.Right() - t, r.top + t, t, r.height - 2 * t}, color, blend);
}

void Canvas::DrawLine(PointF from, PointF to, Color fromColor, Color toColor, BlendCode blend) {
  float dx = to.x - from.x;
  float dy = to.y - from.y;
  const float length = std::hypot(dx, dy);
  if (length <= 0) return;
  dx /= length;
  dy /= length;
  // Through pixel centres, starting at the first pixel's edge; half a pixel to each side.
  const PointF a{from.x + 0.5f - dx * 0.5f, from.y + 0.5f - dy * 0.5f};
  const PointF b{to.x + 0.5f - dx * 0.5f, to.y + 0.5f - dy * 0.5f};
  const float nx = -dy * 0.5f;
  const float ny = dx * 0.5f;
  const Quad corners = {PointF{a.x - nx, a.y - ny}, PointF{b.x - nx, b.y - ny}, PointF{b.x + nx, b.y + ny},
                        PointF{a.x + nx, a.y + ny}};
  FillQuad(corners, {fromColor, toColor, toColor, fromColor}, blend);
}

void Canvas::FillRoundRect(const RectF& r, float radius, Color color, BlendCode blend) {
  if (r.width <= 0 || r.height <= 0) return;
  const float rad = std::clamp(radius, 0.0f, std::min(r.width, r.height) / 2);
  if (rad <= 0) {
    FillRect(r, color, blend);
    return;
  }
  const Texture white = internal::WhiteTexture();
  if (!white) return;
  constexpr int kSegments = 6;  // per quarter circle
  Prepare(white, blend, 18 + 4 * kSegments * 3, Sampling::WholeTexels);
  const Color4 c = SameColor4(color);
  // Middle band and the two side bands between the corners.
  AddQuad(RectQuad(r.left + rad, r.top, r.width - 2 * rad, r.height), WholeTexture(), c);
  AddQuad(RectQuad(r.left, r.top + rad, rad, r.height - 2 * rad), WholeTexture(), c);
  AddQuad(RectQuad(r.Right() - rad, r.top + rad, rad, r.height - 2 * rad), WholeTexture(), c);
  const PointF centres[4] = {{r.left + rad, r.top + rad},
                             {r.Right() - rad, r.top + rad},
                             {r.Right() - rad, r.Bottom() - rad},
                             {r.left + rad, r.Bottom() - rad}};
  const float starts[4] = {std::numbers::pi_v<float>, 1.5f * std::numbers::pi_v<float>, 0.0f,
                           0.5f * std::numbers::pi_v<float>};
  for (int corner = 0; corner < 4; ++corner) {
    const PointF centre = centres[corner];
    for (int s = 0; s < kSegments; ++s) {
      const float a0 = starts[corner] + (std::numbers::pi_v<float> / 2) * s / kSegments;
      const float a1 = starts[corner] + (std::numbers::pi_v<float> / 2) * (s + 1) / kSegments;
      AddTriangle(centre, PointF{centre.x + rad * std::cos(a0), centre.y + rad * std::sin(a0)},
                  PointF{centre.x + rad * std::cos(a1), centre.y + rad * std::sin(a1)}, color);
    }
  }
}

}  // namespace gfx

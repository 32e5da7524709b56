/*
 * Keeps a process-wide registry that maps small handle ids to GL texture records and builds every
 * texture operation on it. Incoming pixels pass through PremultipliedPixels, which premultiplies
 * alpha and measures the opaque flag and the visible rectangle. Outgoing pixels pass through
 * UnpremultiplyArgb. EnsureStorage allocates pixel storage lazily, and operations that render into
 * or read a texture go through a pushed framebuffer target. FlushCanvases runs first so queued
 * draws land in order. Touch stamps each change with a fresh version.
 */
#include "platform/gfx/Texture.h"

#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <algorithm>
#include <QOpenGLContext>
#include <QString>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/gfx/GlInternal.h"

namespace gfx::internal {

namespace {

// Records are stored by handle id. nextId starts at 1 because id 0 is the null handle, and
// DestroyAllTextures does not reset it, so earlier handles stay dead. white caches the handle
// WhiteTexture hands out.
struct Registry {
  std::unordered_map<std::uint32_t, TextureRecord> records;
  std::uint32_t nextId = 1;
  Texture white;
};

// A function-local static, so the registry is built on first use rather than during static
// initialisation.
Registry& Textures() {
  static Registry registry;
  return registry;
}

}  // namespace

// Gives the mutable record for a live handle, or null for the null handle or an id no longer in
// the map. The pointer stays valid until that id is erased, since unordered_map keeps element
// addresses across inserts and rehashes.
TextureRecord* FindTextureRecord(Texture texture) {
  if (!texture) return nullptr;
  auto& records = Textures().records;
  auto found = records.find(texture.id);
  return found == records.end() ? nullptr : &found->second;
}

const TextureRecord* FindTexture(Texture texture) { return FindTextureRecord(texture); }

// One counter is shared by all textures, so versions start at 1, only grow and never repeat
// between textures; 0 is left for TextureVersion to report a dead handle.
void Touch(TextureRecord& record) {
  static std::uint64_t last = 0;
  record.version = ++last;
}

// GL names are deleted only when a function table is given; otherwise just the records are
// dropped. The white handle is reset so WhiteTexture makes a new one next time.
void DestroyAllTextures(QOpenGLExtraFunctions* gl) {
  Registry& registry = Textures();
  if (gl) {
    for (auto& [id, record] : registry.records) gl->glDeleteTextures(1, &record.name);
  }
  registry.records.clear();
  registry.white = {};
}

// Makes the 1x1 opaque white texture on the first call and remakes it whenever the cached handle
// has died, e.g. after DestroyAllTextures. The pitch of 4 is the one row's 4 bytes. It stays the
// null handle while CreateTexture fails.
Texture WhiteTexture() {
  Registry& registry = Textures();
  if (!FindTexture(registry.white)) {
    registry.white = CreateTexture(1, 1);
    const std::uint32_t white = 0xFFFFFFFFu;
    UpdateTexture(registry.white, &white, 4);
  }
  return registry.white;
}

}  // namespace gfx::internal

namespace gfx {

using internal::CurrentDevice;
using internal::FindTexture;
using internal::Gl;
using internal::TextureRecord;

namespace {

// Directs GL at the texture's framebuffer for the length of a scope; inert when that fails.
class TextureScope {
public:
  // The texture's framebuffer is pushed only when the handle is live, a device is current and a
  // framebuffer can be had. On any failure gl_ stays null, which both the destructor and callers
  // test. Canvases are flushed before the switch so queued draws reach their old target first.
  // record_ is a copy taken here.
  explicit TextureScope(Texture texture) {
    const TextureRecord* record = FindTexture(texture);
    if (!record) return;
    internal::FlushCanvases();
    Device* device = CurrentDevice();
    if (!device) return;
    const GLuint fbo = internal::FramebufferFor(*device, record->name);
    if (!fbo) return;
    internal::Target target;
    target.device = device;
    target.fbo = fbo;
    target.width = target.pixelWidth = record->width;
    target.height = target.pixelHeight = record->height;
    internal::PushTarget(target);
    gl_ = Gl(*device);
    record_ = *record;
  }
  // Pops only when the constructor pushed, keeping pushes and pops paired.
  ~TextureScope() {
    if (gl_) internal::PopTarget();
  }
  TextureScope(const TextureScope&) = delete;
  TextureScope& operator=(const TextureScope&) = delete;

  QOpenGLExtraFunctions* gl() const { return gl_; }
  const TextureRecord& record() const { return record_; }

private:
  QOpenGLExtraFunctions* gl_ = nullptr;
  TextureRecord record_;
};

// Pixels premultiplied for an upload, in a buffer kept from one upload to the next (all uploads run
// on the user-interface thread).
class PremultipliedPixels {
public:
  // Width x Height pixels of 32-bit B,G,R,A, rows pitch bytes apart.
  PremultipliedPixels(int width, int height, const void* pixels, int pitch) {
    // Each source row is copied into the shared buffer packed at width*4 bytes, dropping pitch
    // padding, then premultiplied in place with rounding: colour 200 at alpha 128 gives
    // (200*128+127)/255 = 100. Fully transparent pixels become exactly 0, so afterwards a zero
    // pixel means transparent, which the visible-rectangle scan relies on.
    const std::size_t rowPixels = static_cast<std::size_t>(width);
    const std::size_t count = rowPixels * static_cast<std::size_t>(height);
    std::vector<std::uint32_t>& out = Buffer();
    if (out.size() < count) out.resize(count);
    const auto* source = static_cast<const unsigned char*>(pixels);
    // This value is ANDed with every alpha and stays 0xFF only when all pixels are fully opaque.
    std::uint32_t allAlpha = 0xFFu;
    for (int y = 0; y < height; ++y) {
      std::uint32_t* row = out.data() + static_cast<std::size_t>(y) * rowPixels;
      std::memcpy(row, source + static_cast<std::ptrdiff_t>(y) * pitch, rowPixels * 4);
      for (std::size_t x = 0; x < rowPixels; ++x) {
        const std::uint32_t p = row[x];
        const std::uint32_t a = p >> 24;
        allAlpha &= a;
        if (a == 255) continue;
        if (a == 0) {
          row[x] = 0;
          continue;
        }
        const auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
        row[x] = (a << 24) | (mul((p >> 16) & 0xFF) << 16) | (mul((p >> 8) & 0xFF) << 8) | mul(p & 0xFF);
      }
      // The row's first and last pixels that are not transparent widen the visible rectangle.
      std::size_t first = 0;
      while (first < rowPixels && row[first] == 0) ++first;
      if (first == rowPixels) continue;
      // The row has at least one non-zero pixel, so the backward scan below stops before running
      // off its start.
      std::size_t last = rowPixels;
      while (row[last - 1] == 0) --last;
      // Rows run top to bottom, so the first non-empty row fixes top and each later one moves
      // bottom to y + 1. For a 4-wide picture whose row 2 holds pixels only at x 1 and 2, the
      // rectangle starts as {1, 2, 3, 3}.
      if (visible_.right <= visible_.left) {
        visible_ = {static_cast<int>(first), y, static_cast<int>(last), y + 1};
      } else {
        visible_.left = std::min(visible_.left, static_cast<int>(first));
        visible_.right = std::max(visible_.right, static_cast<int>(last));
        visible_.bottom = y + 1;
      }
    }
    opaque_ = allAlpha == 0xFFu;
  }
  // Capacity above kKeptPixels (2048 x 2048 pixels, 16 MiB) is freed by swapping with an empty
  // vector; smaller buffers are kept for the next upload.
  ~PremultipliedPixels() {
    // A very large picture's buffer is not kept.
    std::vector<std::uint32_t>& out = Buffer();
    if (out.capacity() > kKeptPixels) std::vector<std::uint32_t>().swap(out);
  }
  PremultipliedPixels(const PremultipliedPixels&) = delete;
  PremultipliedPixels& operator=(const PremultipliedPixels&) = delete;

  // Points into the one shared buffer, so it holds this object's pixels only until another
  // instance is built and overwrites them.
  const std::uint32_t* data() const { return Buffer().data(); }
  bool opaque() const { return opaque_; }
  // Sets the record's drawn rectangle to the visible pixels, with the margin for filtering.
  void SetDrawn(TextureRecord& record) const {
    record.drawn = {};
    if (visible_.right > visible_.left)
      internal::AddDrawn(record, static_cast<float>(visible_.left), static_cast<float>(visible_.top),
                         static_cast<float>(visible_.right), static_cast<float>(visible_.bottom));
  }

private:
  static constexpr std::size_t kKeptPixels = std::size_t{2048} * 2048;
  // One buffer serves all instances; it only grows, apart from the release in the destructor.
  static std::vector<std::uint32_t>& Buffer() {
    static std::vector<std::uint32_t> buffer;
    return buffer;
  }
  bool opaque_ = false;
  RectI visible_;  // the smallest rectangle outside which every pixel is transparent
};

// The largest texture side of the device's GL implementation, asked once per device.
GLint MaxSizeOf(Device& device) {
  // A cached size of 0 means the device has not been asked yet; the query result is stored in the
  // device's state for later calls.
  GLint& size = internal::StateOf(device).maxTextureSize;
  if (size == 0) Gl(device)->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
  return size;
}

// Gives a texture made empty its pixels, cleared to transparent black. False when GL refuses them.
bool EnsureStorage(TextureRecord& record) {
  // Textures from CreateTextureFromPixels, a successful first upload or an earlier call already
  // have storage and return at once.
  if (record.storage) return true;
  Device* device = CurrentDevice();
  if (!device) return false;
  internal::FlushCanvases();
  QOpenGLExtraFunctions* gl = Gl(*device);
  GLint previous = 0;
  gl->glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  // Errors left by earlier calls are drained so the check after glTexImage2D sees only its own
  // failure.
  while (gl->glGetError() != GL_NO_ERROR) {
  }
  gl->glBindTexture(GL_TEXTURE_2D, record.name);
  // Textures take the unsized format with pixels in BGRA order, here and at every upload: the
  // driver then keeps them in that order, which pixels of the window and the software rasteriser's
  // fast span path share.
  gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, record.width, record.height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  const bool ok = gl->glGetError() == GL_NO_ERROR;
  // The previous binding is put back whether or not the allocation succeeded.
  gl->glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
  if (!ok) return false;
  record.storage = true;
  // New storage holds undefined pixels: all of it is cleared once.
  const GLuint fbo = internal::FramebufferFor(*device, record.name);
  if (!fbo) return false;
  internal::Target target;
  target.device = device;
  target.fbo = fbo;
  target.width = target.pixelWidth = record.width;
  target.height = target.pixelHeight = record.height;
  internal::PushTarget(target);
  // The scissor test is turned off so the clear covers the whole texture rather than a leftover
  // scissor box.
  gl->glDisable(GL_SCISSOR_TEST);
  gl->glClearColor(0, 0, 0, 0);
  gl->glClear(GL_COLOR_BUFFER_BIT);
  internal::PopTarget();
  // drawn is emptied since nothing visible remains, letting a later transparent ClearTexture
  // return early.
  record.drawn = {};
  return true;
}

}  // namespace

int MaxTextureSize() {
  Device* device = CurrentDevice();
  return device ? MaxSizeOf(*device) : 0;
}

// A side equal to MaxSizeOf is accepted; one pixel more gives the null handle.
Texture CreateTexture(int width, int height, TextureKind kind) {
  if (width <= 0 || height <= 0) return {};
  Device* device = CurrentDevice();
  if (!device) return {};
  QOpenGLExtraFunctions* gl = Gl(*device);
  const GLint maxSize = MaxSizeOf(*device);
  if (width > maxSize || height > maxSize) return {};
  // Only the name is made now: the pixels (and a render target's framebuffer) come with the first
  // draw, fill or read, so that a texture never drawn into costs no memory and no clearing.
  static_cast<void>(kind);
  // The binding in effect before is saved and restored so making a texture does not disturb what
  // the caller had bound.
  GLint previous = 0;
  gl->glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  TextureRecord record;
  record.width = width;
  record.height = height;
  gl->glGenTextures(1, &record.name);
  gl->glBindTexture(GL_TEXTURE_2D, record.name);
  gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl->glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
  // Gives the new record its first version before it enters the registry.
  internal::Touch(record);
  auto& registry = internal::Textures();
  const Texture texture{registry.nextId++};
  registry.records.emplace(texture.id, record);
  return texture;
}

Texture CreateTextureFromPixels(int width, int height, const void* pixels, int pitch) {
  // The pitch must cover at least one row of 4-byte pixels, e.g. 100 pixels wide needs a pitch of
  // at least 400.
  if (width <= 0 || height <= 0 || !pixels || pitch < width * 4) return {};
  Device* device = CurrentDevice();
  if (!device) return {};
  const GLint maxSize = MaxSizeOf(*device);
  if (width > maxSize || height > maxSize) return {};
  internal::FlushCanvases();
  QOpenGLExtraFunctions* gl = Gl(*device);
  const PremultipliedPixels premultiplied(width, height, pixels, pitch);
  TextureRecord record;
  record.width = width;
  record.height = height;
  // storage is set and drawn is taken from the visible rectangle, since the upload below fills
  // every pixel at once.
  record.opaque = premultiplied.opaque();
  record.storage = true;
  premultiplied.SetDrawn(record);
  gl->glGenTextures(1, &record.name);
  gl->glBindTexture(GL_TEXTURE_2D, record.name);
  gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Alignment 4 fits the premultiplied buffer, whose rows are packed at width*4 bytes; the
  // caller's pitch is never passed to GL.
  gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, premultiplied.data());
  // Draws bind their texture themselves.
  gl->glBindTexture(GL_TEXTURE_2D, 0);
  internal::Touch(record);
  auto& registry = internal::Textures();
  const Texture texture{registry.nextId++};
  registry.records.emplace(texture.id, record);
  return texture;
}

// Canvases are flushed while the record is still live so queued draws that use it run first. The
// record is erased before the device check, so the handle is dead even when no device is current.
// Only with a device are its framebuffers forgotten and its GL name deleted.
void DestroyTexture(Texture texture) {
  const TextureRecord* record = FindTexture(texture);
  if (!record) return;
  internal::FlushCanvases();
  const GLuint name = record->name;
  internal::Textures().records.erase(texture.id);
  Device* device = CurrentDevice();
  if (!device) return;
  internal::ForgetTextureFramebuffers(name);
  Gl(*device)->glDeleteTextures(1, &name);
}

bool TextureExists(Texture texture) { return FindTexture(texture) != nullptr; }

int TextureWidth(Texture texture) {
  const TextureRecord* record = FindTexture(texture);
  return record ? record->width : 0;
}

int TextureHeight(Texture texture) {
  const TextureRecord* record = FindTexture(texture);
  return record ? record->height : 0;
}

std::uint64_t TextureVersion(Texture texture) {
  const TextureRecord* record = FindTexture(texture);
  return record ? record->version : 0;
}

// A null pointer or a pitch under width*4 leaves the texture unchanged.
void UpdateTexture(Texture texture, const void* pixels, int pitch) {
  TextureRecord* record = internal::FindTextureRecord(texture);
  if (!record || !pixels || pitch < record->width * 4) return;
  internal::FlushCanvases();
  Device* device = CurrentDevice();
  if (!device) return;
  QOpenGLExtraFunctions* gl = Gl(*device);
  const PremultipliedPixels premultiplied(record->width, record->height, pixels, pitch);
  gl->glBindTexture(GL_TEXTURE_2D, record->name);
  gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // With storage the pixels are replaced in place; without it the same data allocates and fills
  // the storage in one call.
  if (record->storage) {
    gl->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, record->width, record->height, GL_BGRA, GL_UNSIGNED_BYTE,
                        premultiplied.data());
  } else {
    // The first fill makes the pixels with what they hold.
    while (gl->glGetError() != GL_NO_ERROR) {
    }
    gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, record->width, record->height, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                     premultiplied.data());
    // After a failed first allocation storage stays false, and the return below leaves opaque,
    // drawn and version as they were.
    record->storage = gl->glGetError() == GL_NO_ERROR;
  }
  gl->glBindTexture(GL_TEXTURE_2D, 0);
  if (!record->storage) return;
  record->opaque = premultiplied.opaque();
  premultiplied.SetDrawn(*record);
  internal::Touch(*record);
}

void ClearTexture(Texture texture) { ClearTexture(texture, 0); }

void ClearTexture(Texture texture, Color color) {
  TextureRecord* record = internal::FindTextureRecord(texture);
  if (!record) return;
  // Draws queued for the texture land first. Transparent black needs clearing only where something
  // was drawn since the texture last held nothing else.
  internal::FlushCanvases();
  // Transparent black touches only the drawn rectangle, so clearing an untouched texture returns
  // before allocating storage. Any other colour covers the whole texture.
  const RectI area = color == 0 ? record->drawn : WholeRect(*record);
  if (area.right <= area.left || area.bottom <= area.top) return;
  if (!EnsureStorage(*record)) return;
  TextureScope scope(texture);
  QOpenGLExtraFunctions* gl = scope.gl();
  if (!gl) return;
  // Only a colour with alpha 255 makes the texture opaque. drawn becomes empty after a transparent
  // clear and the whole texture after a coloured one.
  record->opaque = (color >> 24) == 0xFFu;
  record->drawn = color == 0 ? RectI{} : WholeRect(*record);
  internal::Touch(*record);
  // Channels are read as 0xAABBGGRR and premultiplied for the clear. For example, 0x80FF0000 has
  // alpha 0x80 and blue 0xFF, so the clear colour becomes about (0, 0, 0.502, 0.502).
  const float a = static_cast<float>((color >> 24) & 0xFF) / 255.0f;
  const float r = static_cast<float>(color & 0xFF) / 255.0f;
  const float g = static_cast<float>((color >> 8) & 0xFF) / 255.0f;
  const float b = static_cast<float>((color >> 16) & 0xFF) / 255.0f;
  // Texture targets keep their top row at row 0.
  gl->glEnable(GL_SCISSOR_TEST);
  // The scissor box uses the record's top-down rows as they are, with no flip.
  gl->glScissor(area.left, area.top, area.right - area.left, area.bottom - area.top);
  gl->glClearColor(r * a, g * a, b * a, a);
  gl->glClear(GL_COLOR_BUFFER_BIT);
  gl->glDisable(GL_SCISSOR_TEST);
}

QImage ReadTexture(Texture texture) {
  const TextureRecord* record = FindTexture(texture);
  if (!record) return {};
  return ReadTexture(texture, RectI{0, 0, record->width, record->height});
}

QImage ReadTexture(Texture texture, const RectI& source) {
  if (source.right <= source.left || source.bottom <= source.top) return {};
  // A live texture that was never given storage is answered without GL. A dead handle falls
  // through and gets a null image when the scope fails.
  if (const TextureRecord* record = FindTexture(texture); record && !record->storage) {
    // Never drawn into: transparent black throughout.
    QImage image(source.right - source.left, source.bottom - source.top, QImage::Format_ARGB32);
    if (!image.isNull()) image.fill(0);
    return image;
  }
  TextureScope scope(texture);
  QOpenGLExtraFunctions* gl = scope.gl();
  if (!gl) return {};
  QImage image(source.right - source.left, source.bottom - source.top, QImage::Format_ARGB32);
  if (image.isNull()) return {};
  // Only the part inside the texture is read; the rest stays transparent.
  const int left = std::max(source.left, 0), top = std::max(source.top, 0);
  const int right = std::min(source.right, scope.record().width);
  const int bottom = std::min(source.bottom, scope.record().height);
  // The image is cleared only when source reaches outside the texture, since otherwise the read
  // fills every pixel.
  if (right - left < image.width() || bottom - top < image.height()) image.fill(Qt::transparent);
  if (right <= left || bottom <= top) return image;
  // Texture targets keep their top row at row 0, so rows come back top row first.
  gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // The row length, in pixels, makes GL step by the image's own stride so rows land straight in
  // the QImage. It is set back to the default 0 after the read.
  gl->glPixelStorei(GL_PACK_ROW_LENGTH, image.bytesPerLine() / 4);
  // Example: source {-2, -2, 3, 3} on a 4x4 texture gives a 5x5 image. The read covers 0 to 3 on
  // both axes, x0 is 2, and writing starts at image row 2, byte 8.
  const int x0 = left - source.left;
  uchar* first = image.scanLine(top - source.top) + static_cast<std::ptrdiff_t>(x0) * 4;
  gl->glReadPixels(left, top, right - left, bottom - top, GL_BGRA, GL_UNSIGNED_BYTE, first);
  gl->glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  for (int y = top - source.top; y < bottom - source.top; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
    // Textures hold premultiplied pixels, so each one read is turned back into the straight alpha
    // callers receive.
    for (int x = x0; x < right - source.left; ++x) row[x] = internal::UnpremultiplyArgb(row[x]);
  }
  return image;
}

bool SavePng(const QImage& image, const std::string& path, std::string* error) {
  const auto fail = [error](const QString& reason) {
    if (error) *error = reason.toStdString();
    return false;
  };
  // Every failure goes through fail, which records the reason only when error is given.
  if (image.isNull()) return fail(QStringLiteral("the picture could not be read"));
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return fail(file.errorString());
  QImageWriter writer(&file, "PNG");
  if (!writer.write(image)) {
    const QString reason = writer.errorString();
    // The partly written file is closed and removed before the reason is reported.
    file.close();
    file.remove();
    return fail(reason);
  }
  // Closing flushes buffered data, so write errors can still surface here and are checked.
  file.close();
  if (file.error() != QFileDevice::NoError) {
    const QString reason = file.errorString();
    file.remove();
    return fail(reason);
  }
  // error is cleared on success so a reason from an earlier call does not linger.
  if (error) error->clear();
  return true;
}

bool SaveTexturePng(Texture texture, const std::string& path, std::string* error) {
  return SavePng(ReadTexture(texture), path, error);
}

bool SaveTexturePng(Texture texture, const std::string& path, const RectI& source, std::string* error) {
  return SavePng(ReadTexture(texture, source), path, error);
}

// A target is pushed in every case so EndRenderToTexture always has a pop to match. It keeps
// discard set, dropping draws, unless the handle is live, a device is current, storage exists and
// a framebuffer is found.
void BeginRenderToTexture(Texture texture) {
  internal::Target target;
  target.discard = true;
  if (TextureRecord* record = internal::FindTextureRecord(texture)) {
    record->opaque = false;  // what is drawn into it may not be
    internal::FlushCanvases();
    Device* device = CurrentDevice();
    if (device && EnsureStorage(*record)) {
      if (const GLuint fbo = internal::FramebufferFor(*device, record->name)) {
        target.device = device;
        target.fbo = fbo;
        target.width = target.pixelWidth = record->width;
        target.height = target.pixelHeight = record->height;
        target.discard = false;
        target.texture = texture;
      }
    }
  }
  internal::PushTarget(target);
}

void EndRenderToTexture() { internal::PopTarget(); }

}  // namespace gfx

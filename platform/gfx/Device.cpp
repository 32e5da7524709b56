/*
 * Runs GL devices that each own an offscreen context or borrow a window's context through hooks,
 * plus one process-wide stack of render targets that every canvas draws into. BeginFrame pushes
 * the device's frame target and EndFrame pops it. Texture renders push and pop their own targets
 * in between, and each push or pop first flushes every registered canvas, so queued vertices reach
 * the target they were queued for. Per device, the draw programs, vertex buffer and samplers are
 * built lazily on first submit, and one framebuffer is cached per texture name. The module also
 * holds the premultiply helpers used at the edges where pixels enter or leave GL.
 */
#include "platform/gfx/Device.h"

#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <algorithm>
#include <cmath>

#include "platform/gfx/Canvas.h"
#include "platform/gfx/GlInternal.h"

namespace gfx::internal {

namespace {

// Every device from CreateOffscreen or CreateForWindow stays listed here until its destructor.
// CurrentDevice and ForgetTextureFramebuffers walk this list, and its first entry supplies the
// share context for later offscreen devices when Qt has no global share context.
std::vector<Device*>& LiveDevices() {
  static std::vector<Device*> devices;
  return devices;
}

// Each canvas adds itself in its constructor and removes itself in its destructor. FlushCanvases
// walks this list before any target change.
std::vector<Canvas*>& LiveCanvases() {
  static std::vector<Canvas*> canvases;
  return canvases;
}

// The back entry is the target Canvas::Submit and Device::Clear draw to; nested frames and texture
// renders push on top of it.
struct TargetStack {
  std::vector<Target> targets;
  // GL binding and viewport found when the first target was pushed, put back when the last goes.
  QOpenGLContext* savedContext = nullptr;
  GLint savedFbo = 0;
  GLint savedViewport[4] = {0, 0, 0, 0};
};

TargetStack& Targets() {
  static TargetStack stack;
  return stack;
}

// Positions arrive in logical pixels and uScale/uOffset, set per batch in Submit, map them to clip
// space. Attribute locations 0, 1 and 2 must match the pointers set up in DrawResourcesOf.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aTex;
layout(location = 2) in vec4 aColor;
uniform vec2 uScale;
uniform vec2 uOffset;
out vec2 vTex;
out vec4 vColor;
void main() {
  gl_Position = vec4(aPos * uScale + uOffset, 0.0, 1.0);
  vTex = aTex;
  vColor = aColor;
}
)";

// Texture colours are premultiplied; the vertex colour is straight. The clamp changes no colour
// (every factor lies in 0..1); it keeps the software rasteriser off its 8-bit span path, which reads
// a colour input of the fragment shader as zero.
const char* kTintedFragmentShader = R"(#version 330 core
in vec2 vTex;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 oColor;
void main() {
  vec4 t = texture(uTexture, vTex);
  oColor = min(vec4(t.rgb * vColor.rgb, t.a) * vColor.a, vec4(1.0));
}
)";

// Opaque white leaves the texture as it is. With no colour input, the software rasteriser draws
// rectangles of this program on its 8-bit span path, several times faster than per pixel in floats.
const char* kPlainFragmentShader = R"(#version 330 core
in vec2 vTex;
uniform sampler2D uTexture;
out vec4 oColor;
void main() {
  oColor = texture(uTexture, vTex);
}
)";

// Returns 0 on a failed compile, after deleting the shader; LinkProgram treats 0 as failure.
GLuint CompileShader(QOpenGLExtraFunctions* gl, GLenum type, const char* source) {
  GLuint shader = gl->glCreateShader(type);
  gl->glShaderSource(shader, 1, &source, nullptr);
  gl->glCompileShader(shader);
  GLint ok = 0;
  gl->glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    gl->glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// deadFramebuffers holds framebuffers whose texture was freed while another context was current;
// framebuffers belong to the context that made them, so they are deleted here, called from
// MakeCurrent and the destructor once that context is current.
void ReleaseFramebuffers(DeviceState& state, QOpenGLExtraFunctions* gl) {
  if (!state.deadFramebuffers.empty()) {
    gl->glDeleteFramebuffers(static_cast<GLsizei>(state.deadFramebuffers.size()), state.deadFramebuffers.data());
    state.deadFramebuffers.clear();
  }
}

}  // namespace

DeviceState& StateOf(Device& device) { return *device.state_; }

// Widens record.drawn to cover a batch's bounding box, with one extra pixel on every side and
// clamped to the texture. Example: left 3.4 floors to 3 and becomes 2; right 10.2 ceils to 11 and
// becomes 12. A non-finite edge goes to 0 or to the full size, so the box then reaches that side
// of the texture.
void AddDrawn(TextureRecord& record, float left, float top, float right, float bottom) {
  const auto edge = [](float v, int margin, int size) {
    const double e = static_cast<double>(v) + margin;
    return std::isfinite(e) ? static_cast<int>(std::clamp(e, 0.0, static_cast<double>(size))) : (margin < 0 ? 0 : size);
  };
  const RectI covered{edge(std::floor(left), -1, record.width), edge(std::floor(top), -1, record.height),
                      edge(std::ceil(right), 1, record.width), edge(std::ceil(bottom), 1, record.height)};
  // A box lying wholly off the texture clamps to nothing and leaves drawn unchanged.
  if (covered.right <= covered.left || covered.bottom <= covered.top) return;
  RectI& drawn = record.drawn;
  // An empty drawn rectangle, as Clear leaves after clearing to 0, is replaced rather than joined,
  // since joining with its zero corners would wrongly take in the origin.
  if (drawn.right <= drawn.left || drawn.bottom <= drawn.top) {
    drawn = covered;
  } else {
    drawn = {std::min(drawn.left, covered.left), std::min(drawn.top, covered.top), std::max(drawn.right, covered.right),
             std::max(drawn.bottom, covered.bottom)};
  }
}

DeviceState::~DeviceState() = default;

// Window devices ask their hook for the context on every call; offscreen devices return the
// context they own, which may be null.
QOpenGLContext* ContextOf(Device& device) {
  DeviceState& state = StateOf(device);
  if (state.window) return state.hooks.context();
  return state.ownContext.get();
}

QOpenGLExtraFunctions* Gl(Device& device) {
  QOpenGLContext* context = ContextOf(device);
  return context ? context->extraFunctions() : nullptr;
}

// Prefers the device whose context is already current. Otherwise it makes the first device that
// accepts it current, so calling this can change the current context.
Device* CurrentDevice() {
  QOpenGLContext* current = QOpenGLContext::currentContext();
  auto& devices = LiveDevices();
  if (current) {
    for (Device* d : devices) {
      if (ContextOf(*d) == current) return d;
    }
  }
  for (Device* d : devices) {
    if (d->MakeCurrent()) return d;
  }
  return nullptr;
}

// Caches one framebuffer per texture name on each device and restores the caller's framebuffer
// binding. An incomplete framebuffer is deleted and nothing is cached, so the next call tries
// again.
GLuint FramebufferFor(Device& device, GLuint textureName) {
  DeviceState& state = StateOf(device);
  auto found = state.framebuffers.find(textureName);
  if (found != state.framebuffers.end()) return found->second;
  QOpenGLExtraFunctions* gl = Gl(device);
  if (!gl) return 0;
  GLint previous = 0;
  gl->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  GLuint fbo = 0;
  gl->glGenFramebuffers(1, &fbo);
  gl->glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textureName, 0);
  bool complete = gl->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  gl->glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (!complete) {
    gl->glDeleteFramebuffers(1, &fbo);
    return 0;
  }
  state.framebuffers.emplace(textureName, fbo);
  return fbo;
}

// A framebuffer can only be deleted in its own context. On devices whose context is not current,
// deletion is deferred to ReleaseFramebuffers.
void ForgetTextureFramebuffers(GLuint textureName) {
  QOpenGLContext* current = QOpenGLContext::currentContext();
  for (Device* d : LiveDevices()) {
    DeviceState& state = StateOf(*d);
    auto found = state.framebuffers.find(textureName);
    if (found == state.framebuffers.end()) continue;
    if (ContextOf(*d) == current) {
      Gl(*d)->glDeleteFramebuffers(1, &found->second);
    } else {
      state.deadFramebuffers.push_back(found->second);
    }
    state.framebuffers.erase(found);
  }
}

// The smallest power of two covering both pixel sizes; for 800x600 that is 1024. Submit divides
// its scale by the same side, so x = 800 at pixelWidth 800 maps to 2*800/1024 - 1 = 0.5625, which
// is viewport pixel (0.5625+1)/2*1024 = 800.
int ViewportSide(const Target& target) {
  int side = 1;
  while (side < target.pixelWidth || side < target.pixelHeight) side *= 2;
  return side;
}

// Discarded targets and devices without functions bind nothing, and their draws are dropped later
// in Submit.
void BindTarget(const Target& target) {
  if (!target.device || target.discard) return;
  QOpenGLExtraFunctions* gl = Gl(*target.device);
  if (!gl) return;
  gl->glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
  const int side = ViewportSide(target);
  gl->glViewport(0, 0, side, side);
}

// Flushing must come before the push, or pending vertices would be drawn into the new target. Only
// the first push records the caller's framebuffer and viewport for PopTarget to restore.
void PushTarget(const Target& target) {
  TargetStack& stack = Targets();
  FlushCanvases();
  if (stack.targets.empty()) {
    stack.savedContext = QOpenGLContext::currentContext();
    if (stack.savedContext) {
      QOpenGLExtraFunctions* gl = stack.savedContext->extraFunctions();
      gl->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &stack.savedFbo);
      gl->glGetIntegerv(GL_VIEWPORT, stack.savedViewport);
    }
  }
  stack.targets.push_back(target);
  BindTarget(target);
}

// After the flush, the context of the revealed target's device is made current again if a nested
// device switched it. When the stack empties, the saved binding is restored only if the saved
// context is still current.
void PopTarget() {
  TargetStack& stack = Targets();
  if (stack.targets.empty()) return;
  FlushCanvases();
  stack.targets.pop_back();
  if (!stack.targets.empty()) {
    const Target& top = stack.targets.back();
    if (top.device && ContextOf(*top.device) != QOpenGLContext::currentContext()) {
      top.device->MakeCurrent();
    }
    BindTarget(top);
  } else if (stack.savedContext && stack.savedContext == QOpenGLContext::currentContext()) {
    QOpenGLExtraFunctions* gl = stack.savedContext->extraFunctions();
    gl->glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(stack.savedFbo));
    gl->glViewport(stack.savedViewport[0], stack.savedViewport[1], stack.savedViewport[2], stack.savedViewport[3]);
  }
}

// Canvas capture compares this depth to tell its own target from targets pushed inside it.
std::size_t TargetDepth() { return Targets().targets.size(); }

const Target* TopTarget() {
  TargetStack& stack = Targets();
  return stack.targets.empty() ? nullptr : &stack.targets.back();
}

// Both programs share one vertex shader, and the shaders are deleted right after linking. uTexture
// is set to unit 0 once here, which Submit relies on when it binds to GL_TEXTURE0. A failure
// yields a zero DrawProgram, and on success the new program is left in use.
DrawProgram LinkProgram(QOpenGLExtraFunctions* gl, const char* fragmentSource) {
  GLuint vs = CompileShader(gl, GL_VERTEX_SHADER, kVertexShader);
  GLuint fs = CompileShader(gl, GL_FRAGMENT_SHADER, fragmentSource);
  if (!vs || !fs) {
    if (vs) gl->glDeleteShader(vs);
    if (fs) gl->glDeleteShader(fs);
    return {};
  }
  GLuint program = gl->glCreateProgram();
  gl->glAttachShader(program, vs);
  gl->glAttachShader(program, fs);
  gl->glLinkProgram(program);
  gl->glDeleteShader(vs);
  gl->glDeleteShader(fs);
  GLint ok = 0;
  gl->glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    gl->glDeleteProgram(program);
    return {};
  }
  DrawProgram linked{program, gl->glGetUniformLocation(program, "uScale"),
                     gl->glGetUniformLocation(program, "uOffset")};
  gl->glUseProgram(program);
  gl->glUniform1i(gl->glGetUniformLocation(program, "uTexture"), 0);
  return linked;
}

// Built once per device. The tried flag keeps a failed build from being retried for every batch;
// such a device then returns null, and Submit drops its batches. A nonzero tinted program marks
// success.
DrawResources* DrawResourcesOf(Device& device) {
  DeviceState& state = StateOf(device);
  DrawResources& res = state.draw;
  if (res.tinted.program) return &res;
  if (res.tried) return nullptr;
  res.tried = true;
  QOpenGLExtraFunctions* gl = Gl(device);
  if (!gl) return nullptr;
  res.plain = LinkProgram(gl, kPlainFragmentShader);
  res.tinted = LinkProgram(gl, kTintedFragmentShader);
  if (!res.plain.program || !res.tinted.program) {
    if (res.plain.program) gl->glDeleteProgram(res.plain.program);
    if (res.tinted.program) gl->glDeleteProgram(res.tinted.program);
    res.plain = res.tinted = {};
    return nullptr;
  }
  gl->glGenVertexArrays(1, &res.vao);
  gl->glGenBuffers(1, &res.vbo);
  gl->glBindVertexArray(res.vao);
  gl->glBindBuffer(GL_ARRAY_BUFFER, res.vbo);
  const auto stride = static_cast<GLsizei>(sizeof(Canvas::Vertex));
  gl->glEnableVertexAttribArray(0);
  gl->glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(Canvas::Vertex, x)));
  gl->glEnableVertexAttribArray(1);
  gl->glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(Canvas::Vertex, u)));
  gl->glEnableVertexAttribArray(2);
  // The colour is four normalised bytes, so a 0xAABBGGRR value laid out little-endian reads as R,
  // G, B, A in the shader.
  gl->glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                            reinterpret_cast<const void*>(offsetof(Canvas::Vertex, color)));
  gl->glBindVertexArray(0);
  // Clamping to the edge keeps filtering at a quad's border from blending in texels from the
  // opposite side of the texture.
  const auto makeSampler = [gl](GLint filter) {
    GLuint sampler = 0;
    gl->glGenSamplers(1, &sampler);
    gl->glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, filter);
    gl->glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, filter);
    gl->glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl->glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return sampler;
  };
  res.linearSampler = makeSampler(GL_LINEAR);
  res.nearestSampler = makeSampler(GL_NEAREST);
  return &res;
}

void RegisterCanvas(Canvas* canvas) { LiveCanvases().push_back(canvas); }

void UnregisterCanvas(Canvas* canvas) {
  auto& canvases = LiveCanvases();
  canvases.erase(std::remove(canvases.begin(), canvases.end(), canvas), canvases.end());
}

void FlushCanvases() {
  for (Canvas* canvas : LiveCanvases()) {
    if (canvas->HasPending()) canvas->Flush();
  }
}

// Rounds to nearest. For c = 200 and a = 128, (25600 + 127) / 255 = 100. Alpha 0 collapses the
// whole pixel to 0, and alpha 255 returns it unchanged.
std::uint32_t PremultiplyArgb(std::uint32_t p) {
  const std::uint32_t a = p >> 24;
  if (a == 255) return p;
  if (a == 0) return 0;
  auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
  return (a << 24) | (mul((p >> 16) & 0xFF) << 16) | (mul((p >> 8) & 0xFF) << 8) | mul(p & 0xFF);
}

// Rounds to nearest and caps at 255 for components larger than their alpha. For c = 100 and a =
// 128, (25500 + 64) / 128 = 199, so a premultiply and unpremultiply round trip can lose a step.
std::uint32_t UnpremultiplyArgb(std::uint32_t p) {
  const std::uint32_t a = p >> 24;
  if (a == 255) return p;
  if (a == 0) return 0;
  auto div = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
  return (a << 24) | (div((p >> 16) & 0xFF) << 16) | (div((p >> 8) & 0xFF) << 8) | div(p & 0xFF);
}


}  // namespace gfx::internal

namespace gfx {

using internal::DeviceState;
using internal::Gl;

namespace {

// Asks for 3.3 core with an 8-bit alpha channel, matching the shaders' #version 330 core and the
// frame's premultiplied alpha.
QSurfaceFormat CoreFormat() {
  QSurfaceFormat format;
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setVersion(3, 3);
  format.setProfile(QSurfaceFormat::CoreProfile);
  format.setAlphaBufferSize(8);
  return format;
}

// Makes the offscreen frame texture and its framebuffer at the state's size.
bool MakeFrame(DeviceState& state, QOpenGLExtraFunctions* gl) {
  // Any previous frame is deleted first, so Resize can call this again. The texture is allocated
  // without data and then cleared to transparent black, but only when the framebuffer is complete.
  // Framebuffer 0 is left bound.
  if (state.frameFbo) gl->glDeleteFramebuffers(1, &state.frameFbo);
  if (state.frameTexture) gl->glDeleteTextures(1, &state.frameTexture);
  state.frameFbo = 0;
  state.frameTexture = 0;
  gl->glGenTextures(1, &state.frameTexture);
  gl->glBindTexture(GL_TEXTURE_2D, state.frameTexture);
  gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, state.width, state.height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  gl->glGenFramebuffers(1, &state.frameFbo);
  gl->glBindFramebuffer(GL_FRAMEBUFFER, state.frameFbo);
  gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, state.frameTexture, 0);
  const bool complete = gl->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (complete) {
    gl->glDisable(GL_SCISSOR_TEST);
    gl->glClearColor(0, 0, 0, 0);
    gl->glClear(GL_COLOR_BUFFER_BIT);
  }
  gl->glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return complete;
}

// A window target uses the hook's framebuffer, rows bottom-up, with a pixel size equal to the
// logical size times the pixel ratio; 400x300 at ratio 1.5 gives 600x450. An offscreen frame's
// logical and pixel sizes match, with row 0 on top. A size below 1 marks the target discard.
internal::Target FrameTarget(Device& device) {
  DeviceState& state = internal::StateOf(device);
  internal::Target target;
  target.device = &device;
  if (state.window) {
    target.fbo = state.hooks.framebuffer ? state.hooks.framebuffer() : 0;
    target.width = device.Width();
    target.height = device.Height();
    const double ratio = state.hooks.pixelRatio ? state.hooks.pixelRatio() : 1.0;
    target.pixelWidth = static_cast<int>(std::lround(target.width * ratio));
    target.pixelHeight = static_cast<int>(std::lround(target.height * ratio));
    target.bottomUp = true;
  } else {
    target.fbo = state.frameFbo;
    target.width = target.pixelWidth = state.width;
    target.height = target.pixelHeight = state.height;
    target.bottomUp = false;
  }
  target.discard = target.width <= 0 || target.height <= 0;
  return target;
}

}  // namespace

// The state keeps a pointer back to its device.
Device::Device() : state_(std::make_unique<DeviceState>()) { state_->owner = this; }

// Every failure returns null. A share context is chosen so textures made in one device's context
// are visible in the others. The device is listed only after its frame has been made.
std::unique_ptr<Device> Device::CreateOffscreen(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  std::unique_ptr<Device> device(new Device());
  DeviceState& state = *device->state_;
  state.width = width;
  state.height = height;
  const QSurfaceFormat format = CoreFormat();
  state.surface = std::make_unique<QOffscreenSurface>();
  state.surface->setFormat(format);
  state.surface->create();
  if (!state.surface->isValid()) return nullptr;
  state.ownContext = std::make_unique<QOpenGLContext>();
  state.ownContext->setFormat(format);
  QOpenGLContext* share = QOpenGLContext::globalShareContext();
  if (!share && !internal::LiveDevices().empty()) {
    share = internal::ContextOf(*internal::LiveDevices().front());
  }
  state.ownContext->setShareContext(share);
  if (!state.ownContext->create()) return nullptr;
  const auto version = state.ownContext->format().version();
  // Contexts below 3.3, or OpenGL ES ones, are refused because the shaders need 330 core.
  if (version < qMakePair(3, 3) || state.ownContext->isOpenGLES()) return nullptr;
  if (!state.ownContext->makeCurrent(state.surface.get())) return nullptr;
  if (!MakeFrame(state, state.ownContext->extraFunctions())) return nullptr;
  internal::LiveDevices().push_back(device.get());
  return device;
}

// A window device needs at least the context and makeCurrent hooks. It does no GL work until it is
// drawn to.
std::unique_ptr<Device> Device::CreateForWindow(WindowHooks hooks) {
  if (!hooks.context || !hooks.makeCurrent) return nullptr;
  std::unique_ptr<Device> device(new Device());
  device->state_->window = true;
  device->state_->hooks = std::move(hooks);
  internal::LiveDevices().push_back(device.get());
  return device;
}

// Canvases go first so none of them flushes into a half-destroyed device. GL objects are deleted
// only if this device's context can be made current.
Device::~Device() {
  auto& devices = internal::LiveDevices();
  DeviceState& state = *state_;
  canvases_.clear();
  const bool current = MakeCurrent();
  QOpenGLExtraFunctions* gl = current ? Gl(*this) : nullptr;
  if (gl) {
    internal::ReleaseFramebuffers(state, gl);
    for (auto& [texture, fbo] : state.framebuffers) gl->glDeleteFramebuffers(1, &fbo);
    if (state.draw.tinted.program) {
      gl->glDeleteProgram(state.draw.plain.program);
      gl->glDeleteProgram(state.draw.tinted.program);
      gl->glDeleteVertexArrays(1, &state.draw.vao);
      gl->glDeleteBuffers(1, &state.draw.vbo);
      gl->glDeleteSamplers(1, &state.draw.linearSampler);
      gl->glDeleteSamplers(1, &state.draw.nearestSampler);
    }
    if (state.frameFbo) gl->glDeleteFramebuffers(1, &state.frameFbo);
    if (state.frameTexture) gl->glDeleteTextures(1, &state.frameTexture);
  }
  // The last live device takes every texture down with it; gl may be null here.
  if (devices.size() == 1 && devices.front() == this) internal::DestroyAllTextures(gl);
  devices.erase(std::remove(devices.begin(), devices.end(), this), devices.end());
  if (state.ownContext && current) state.ownContext->doneCurrent();
}

// For a window, the result of the makeCurrent hook is checked against the current context. Each
// successful switch also deletes any framebuffers deferred for this device.
bool Device::MakeCurrent() {
  DeviceState& state = *state_;
  if (state.window) {
    if (!state.hooks.context()) return false;
    state.hooks.makeCurrent();
    if (QOpenGLContext::currentContext() != state.hooks.context()) return false;
  } else {
    if (!state.ownContext || !state.ownContext->makeCurrent(state.surface.get())) return false;
  }
  internal::ReleaseFramebuffers(state, Gl(*this));
  return true;
}

QOpenGLContext* Device::Context() const { return internal::ContextOf(const_cast<Device&>(*this)); }

int Device::Width() const {
  if (state_->window) return state_->hooks.width ? state_->hooks.width() : 0;
  return state_->width;
}

int Device::Height() const {
  if (state_->window) return state_->hooks.height ? state_->hooks.height() : 0;
  return state_->height;
}

// Only offscreen devices resize. Pending canvases are flushed before the frame texture is
// replaced, and the new frame starts transparent black.
void Device::Resize(int width, int height) {
  DeviceState& state = *state_;
  if (state.window || width <= 0 || height <= 0) return;
  if (width == state.width && height == state.height) return;
  if (!MakeCurrent()) return;
  internal::FlushCanvases();
  state.width = width;
  state.height = height;
  MakeFrame(state, Gl(*this));
}

// When the context cannot be made current, a discard target is still pushed. That keeps EndFrame's
// pop paired, and draws in between are dropped.
void Device::BeginFrame() {
  if (!MakeCurrent()) {
    internal::Target dropped;
    dropped.discard = true;
    internal::PushTarget(dropped);
    return;
  }
  internal::PushTarget(FrameTarget(*this));
}

// The pop flushes pending canvases before the frame is presented or flushed.
void Device::EndFrame() {
  internal::PopTarget();
  DeviceState& state = *state_;
  if (state.window) {
    if (state.hooks.present) state.hooks.present();
  } else if (QOpenGLExtraFunctions* gl = Gl(*this)) {
    gl->glFlush();
  }
}

// Clears the top target, or pushes this device's frame for the duration when no target is pushed.
void Device::Clear(Color color) {
  internal::FlushCanvases();
  const internal::Target* top = internal::TopTarget();
  internal::Target target = top ? *top : FrameTarget(*this);
  if (!target.device || target.discard) return;
  if (!top && !MakeCurrent()) return;
  QOpenGLExtraFunctions* gl = Gl(*target.device);
  if (!top)
    internal::PushTarget(target);
  else
    internal::BindTarget(target);
  // Clearing to 0, which is transparent black, empties the drawn rectangle; any other colour marks
  // the whole texture drawn. TrimToDrawn relies on everything outside that rectangle being
  // transparent black.
  if (internal::TextureRecord* record = target.texture ? internal::FindTextureRecord(target.texture) : nullptr)
    record->drawn = color == 0 ? RectI{} : internal::WholeRect(*record);
  // 0xAABBGGRR -> premultiplied components.
  const float a = static_cast<float>((color >> 24) & 0xFF) / 255.0f;
  const float r = static_cast<float>(color & 0xFF) / 255.0f;
  const float g = static_cast<float>((color >> 8) & 0xFF) / 255.0f;
  const float b = static_cast<float>((color >> 16) & 0xFF) / 255.0f;
  // glClear obeys the scissor box, so the scissor test is disabled to clear the whole target.
  gl->glDisable(GL_SCISSOR_TEST);
  gl->glClearColor(r * a, g * a, b * a, a);
  gl->glClearDepthf(1.0f);
  gl->glClearStencil(0);
  gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  if (!top) internal::PopTarget();
}

// Reads the frame as QImage ARGB32 with straight alpha. GL_BGRA bytes match that format's
// little-endian layout, and 4-byte pixels fill rows with no padding at alignment 4. The
// framebuffer holds premultiplied colours, hence the unpremultiply. Rows come back bottom row
// first, so only bottom-up window frames need mirroring; offscreen frames already keep row 0 on
// top.
QImage Device::ReadFrame() {
  internal::FlushCanvases();
  internal::Target target = FrameTarget(*this);
  if (target.discard) return {};
  if (!MakeCurrent()) return {};
  QOpenGLExtraFunctions* gl = Gl(*this);
  QImage image(target.pixelWidth, target.pixelHeight, QImage::Format_ARGB32);
  internal::PushTarget(target);
  gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
  gl->glReadPixels(0, 0, target.pixelWidth, target.pixelHeight, GL_BGRA, GL_UNSIGNED_BYTE, image.bits());
  internal::PopTarget();
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) row[x] = internal::UnpremultiplyArgb(row[x]);
  }
  if (target.bottomUp) image = image.mirrored(false, true);
  return image;
}

// The device owns its canvases, and they are destroyed at the start of the device's destructor.
Canvas& Device::CreateCanvas() {
  canvases_.push_back(std::make_unique<Canvas>());
  return *canvases_.back();
}

}  // namespace gfx

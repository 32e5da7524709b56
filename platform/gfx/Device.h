#pragma once
// A graphics device: one OpenGL 3.3 core context and the frame target drawn into between
// BeginFrame and EndFrame. Either offscreen (its own context on an offscreen surface, drawing into
// a texture of the device's size; for tests and tools) or attached to a window that owns its
// context (the render window's native surface), reached through WindowHooks so that this layer needs
// no widget headers. Every device's context shares textures with the others.
#include <functional>
#include <memory>
#include <vector>

#include "platform/gfx/Types.h"

class QImage;
class QOpenGLContext;

namespace gfx {

class Canvas;
class Device;

namespace internal {
struct DeviceState;
DeviceState& StateOf(Device& device);
}  // namespace internal

// How a device reaches a window's GL context. context and makeCurrent are required; the rest
// have defaults.
struct WindowHooks {
  std::function<QOpenGLContext*()> context;  // the window's context (null while it has none)
  std::function<void()> makeCurrent;         // makes that context current for the window
  std::function<unsigned()> framebuffer;     // the framebuffer object the window shows (default 0)
  std::function<int()> width;                // logical size of the window's drawing area
  std::function<int()> height;
  std::function<double()> pixelRatio;  // device pixels per logical pixel (default 1)
  std::function<void()> present;       // shows the finished frame (e.g. copies it to the screen)
};

class Device {
public:
  // Null when no OpenGL 3.3 core context can be made. Needs a QGuiApplication.
  static std::unique_ptr<Device> CreateOffscreen(int width, int height);
  // Null when hooks.context or hooks.makeCurrent is missing.
  static std::unique_ptr<Device> CreateForWindow(WindowHooks hooks);

  // Releases the device's GL objects; the last device alive also destroys every texture. A window
  // device must go before its window.
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  bool MakeCurrent();
  QOpenGLContext* Context() const;

  // Logical size of the frame target.
  int Width() const;
  int Height() const;
  // Offscreen devices take the new size (their frame is cleared); window devices follow their
  // window and ignore it.
  void Resize(int width, int height);

  // Makes the context current and directs draws at the frame target (viewport of the device's
  // size, origin top-left). EndFrame flushes every canvas, puts back the previous target and shows
  // the frame.
  void BeginFrame();
  void EndFrame();

  // Clears the current target (the frame, or the texture being rendered into) to the colour.
  void Clear(Color color);

  // The frame target's pixels as QImage::Format_ARGB32, top row first.
  QImage ReadFrame();

  // A canvas owned by the device; it draws into whatever target is current.
  Canvas& CreateCanvas();

private:
  Device();
  friend internal::DeviceState& internal::StateOf(Device& device);
  std::unique_ptr<internal::DeviceState> state_;
  std::vector<std::unique_ptr<Canvas>> canvases_;
};

}  // namespace gfx

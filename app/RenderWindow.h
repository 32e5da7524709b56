#pragma once
// The render window: the OpenGL surface the scene is drawn on, a child of the main window. The frame
// loop draws into it between frames (through a graphics device attached to it); before the first
// frame it shows the desktop's background colour. It is the host of the in-game GUI engine: its mouse,
// wheel and key input goes out through its host events (Events), its clipboard and cursor shape are
// the engine's.
//
// Frames are drawn into a framebuffer of the window's own and copied onto a native OpenGL window that
// covers the widget, so that a frame goes to the screen in one pass instead of being composed into
// the main window's backing store first. The native window lets all input through to this widget, so
// mouse, wheel, keys, focus and cursor are the widget's as for any other control.
#include <functional>
#include <memory>

#include <QImage>
#include <QWidget>

#include "gui/GuiTypes.h"

class QOpenGLContext;

namespace gfx {
class Device;
}

class TRenderForm : public QWidget, public TEngineHost {
public:
  explicit TRenderForm(QWidget* Parent = nullptr);
  ~TRenderForm() override;

  // The device drawing into this window (made with the window; usable once it is shown).
  gfx::Device& Device() { return *FDevice; }
  bool HasDrawn() const { return FHasDrawn; }
  // The last frame drawn as it shows on the screen (opaque, Format_RGB32); the background colour
  // while nothing has been drawn since the window was shown or resized; a null image while the
  // window has no graphics context.
  QImage GrabFrame();

  // Runs after every resize (the device follows the window by itself).
  std::function<void()> OnResized;

  int ClientWidth() const override { return width(); }
  int ClientHeight() const override { return height(); }
  TPointI CursorClientPos() const override;
  void SetCursorShape(TCursorShape Shape) override;
  std::string ClipboardText() const override;
  void SetClipboardText(const std::string& Text) override;

  // The desktop's virtual key number of a Qt key (0 for keys without one).
  static std::uint16_t VirtualKey(int QtKey);

protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

private:
  class TSurface;

  // The context drawing into the surface, made once the surface has its native window (none before,
  // or when the platform gives none).
  QOpenGLContext* Context();
  bool MakeCurrent();
  // The frame's framebuffer at the window's size in device pixels (made or resized on demand).
  unsigned FrameBuffer();
  QSize PixelSize() const;
  // Copies the frame onto the surface and shows it; before the first frame the surface shows the
  // background colour.
  void ShowOnSurface();
  void ReleaseFrameBuffer();

  TSurface* FSurface = nullptr;   // owned by FContainer
  QWidget* FContainer = nullptr;  // a child of this widget
  std::unique_ptr<QOpenGLContext> FContext;
  bool FContextFailed = false;
  unsigned FFrameBuffer = 0;
  unsigned FFrameTexture = 0;
  QSize FFrameSize;
  std::unique_ptr<gfx::Device> FDevice;
  bool FHasDrawn = false;
};

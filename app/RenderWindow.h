#pragma once
// The render window: the OpenGL surface the scene is drawn on, a child of the main window. The frame
// loop draws into it between frames (through a graphics device attached to it); before the first
// frame it shows the desktop's background colour. It is the host of the in-game GUI engine: its mouse,
// wheel and key input goes out through its host events (Events), its clipboard and cursor shape are
// the engine's.
//
// Frames are drawn straight into the back buffer of a native OpenGL window that covers the widget and
// swapped onto the screen, so that a frame goes to the screen in one pass instead of being copied
// between framebuffers or composed into the main window's backing store first. The native window lets
// all input through to this widget, so mouse, wheel, keys, focus and cursor are the widget's as for
// any other control.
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
  // The scene as it shows on the screen (opaque, Format_RGB32), drawn once more through OnRedraw;
  // the background colour while nothing has been drawn since the window was shown or resized (or
  // without OnRedraw); a null image while the window has no graphics context.
  QImage GrabFrame();

  // Runs after every resize (the device follows the window by itself).
  std::function<void()> OnResized;
  // Draws the current scene as a frame of this window's device, for GrabFrame.
  std::function<void()> OnRedraw;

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
  // The framebuffer frames are drawn into: the surface's back buffer.
  unsigned FrameBuffer();
  QSize PixelSize() const;
  // Swaps the drawn frame onto the screen (read first while grabbing).
  void ShowFrame();
  QImage ReadBackBuffer();
  // An exposed surface before the first frame (and after a resize) shows the background colour.
  void ShowOnSurface();

  TSurface* FSurface = nullptr;   // owned by FContainer
  QWidget* FContainer = nullptr;  // a child of this widget
  std::unique_ptr<QOpenGLContext> FContext;
  bool FContextFailed = false;
  bool FGrabbing = false;
  QImage FGrabbed;
  std::unique_ptr<gfx::Device> FDevice;
  bool FHasDrawn = false;
};

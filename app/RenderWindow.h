#pragma once
// The render window: the OpenGL surface the scene is drawn on, a child of the main window. The frame
// loop draws into it between frames (through a graphics device attached to it); before the first
// frame it shows the desktop's background colour. It is the host of the in-game GUI engine: its mouse,
// wheel and key input goes out through its host events (Events), its clipboard and cursor shape are
// the engine's.
#include <functional>
#include <memory>

#include <QOpenGLWidget>

#include "gui/GuiTypes.h"

namespace gfx {
class Device;
}

class TRenderForm : public QOpenGLWidget, public TEngineHost {
public:
  explicit TRenderForm(QWidget* Parent = nullptr);
  ~TRenderForm() override;

  // The device drawing into this window (made with the window; usable once it is shown).
  gfx::Device& Device() { return *FDevice; }
  bool HasDrawn() const { return FHasDrawn; }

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
  void initializeGL() override;
  void paintGL() override;
  void resizeGL(int w, int h) override;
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
  std::unique_ptr<gfx::Device> FDevice;
  bool FHasDrawn = false;
};

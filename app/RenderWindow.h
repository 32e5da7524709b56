#pragma once
// The render window: the OpenGL surface the scene is drawn on, a child of the main window. The frame
// loop draws into it between frames (through a graphics device attached to it); before the first
// frame it shows the desktop's background colour.
#include <functional>
#include <memory>

#include <QOpenGLWidget>

namespace gfx {
class Device;
}

class TRenderForm : public QOpenGLWidget {
public:
  explicit TRenderForm(QWidget* Parent = nullptr);
  ~TRenderForm() override;

  // The device drawing into this window (made with the window; usable once it is shown).
  gfx::Device& Device() { return *FDevice; }
  bool HasDrawn() const { return FHasDrawn; }

  // Runs after every resize (the device follows the window by itself).
  std::function<void()> OnResized;
  // Mouse press and release on the window, position in window pixels.
  std::function<void(QMouseEvent*)> OnMouseDown;
  std::function<void(QMouseEvent*)> OnMouseUp;

protected:
  void initializeGL() override;
  void paintGL() override;
  void resizeGL(int w, int h) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  std::unique_ptr<gfx::Device> FDevice;
  bool FHasDrawn = false;
};

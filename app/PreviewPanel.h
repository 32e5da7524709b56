#pragma once
// A panel of a desktop form that shows a picture the frame loop draws into it: an OpenGL surface
// with a graphics device of its own, whose context shares textures with the render window's.
#include <memory>

#include <QOpenGLWidget>

namespace gfx {
class Device;
}

class TPreviewPanel : public QOpenGLWidget {
public:
  TPreviewPanel(int Width, int Height, QWidget* Parent = nullptr);
  ~TPreviewPanel() override;

  gfx::Device& Device() { return *FDevice; }
  // The panel is on the screen and its surface can be drawn into.
  bool CanDraw() const;

protected:
  void initializeGL() override {}
  void paintGL() override;
  void resizeGL(int, int) override { FHasDrawn = false; }

private:
  std::unique_ptr<gfx::Device> FDevice;
  bool FHasDrawn = false;
};

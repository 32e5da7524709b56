/*
 * Runs a fixed-size OpenGL preview whose frames are drawn by a gfx::Device. The hooks give the
 * device the widget's context, framebuffer, size and pixel ratio. paintGL clears to white only
 * until the device first presents a frame.
 */
#include "app/PreviewPanel.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include "platform/gfx/Device.h"

TPreviewPanel::TPreviewPanel(int Width, int Height, QWidget* Parent) : QOpenGLWidget(Parent) {
  // Frames are drawn outside paintGL; keep them between paints.
  setUpdateBehavior(QOpenGLWidget::PartialUpdate);
  setFixedSize(Width, Height);
  gfx::WindowHooks hooks;
  hooks.context = [this] { return context(); };
  hooks.makeCurrent = [this] { makeCurrent(); };
  hooks.framebuffer = [this] { return static_cast<unsigned>(defaultFramebufferObject()); };
  hooks.width = [this] { return width(); };
  hooks.height = [this] { return height(); };
  hooks.pixelRatio = [this] { return devicePixelRatioF(); };
  // Once a frame is presented, FHasDrawn stops paintGL from clearing over it.
  hooks.present = [this] {
    FHasDrawn = true;
    update();
  };
  FDevice = gfx::Device::CreateForWindow(std::move(hooks));
}

TPreviewPanel::~TPreviewPanel() {
  // The context is made current so the device can release its GL objects, then released again.
  if (context()) makeCurrent();
  FDevice.reset();
  if (context()) doneCurrent();
}

// Drawing needs a visible widget with a valid context.
bool TPreviewPanel::CanDraw() const { return isVisible() && context() && context()->isValid(); }

void TPreviewPanel::paintGL() {
  if (FHasDrawn) return;
  QOpenGLFunctions* gl = context()->functions();
  gl->glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
  gl->glClear(GL_COLOR_BUFFER_BIT);
}

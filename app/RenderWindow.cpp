#include "app/RenderWindow.h"

#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPalette>

#include "platform/gfx/Device.h"

TRenderForm::TRenderForm(QWidget* Parent) : QOpenGLWidget(Parent) {
  // Frames are drawn outside paintGL; keep them between paints.
  setUpdateBehavior(QOpenGLWidget::PartialUpdate);
  setFocusPolicy(Qt::ClickFocus);
  gfx::WindowHooks hooks;
  hooks.context = [this] { return context(); };
  hooks.makeCurrent = [this] { makeCurrent(); };
  hooks.framebuffer = [this] { return static_cast<unsigned>(defaultFramebufferObject()); };
  hooks.width = [this] { return width(); };
  hooks.height = [this] { return height(); };
  hooks.pixelRatio = [this] { return devicePixelRatioF(); };
  hooks.present = [this] {
    FHasDrawn = true;
    update();
  };
  FDevice = gfx::Device::CreateForWindow(std::move(hooks));
}

TRenderForm::~TRenderForm() {
  // The device's GL objects go while the window's context still exists.
  if (context()) makeCurrent();
  FDevice.reset();
  if (context()) doneCurrent();
}

void TRenderForm::initializeGL() {}

void TRenderForm::paintGL() {
  if (FHasDrawn) return;
  const QColor background = palette().color(QPalette::Window);
  QOpenGLFunctions* gl = context()->functions();
  gl->glClearColor(background.redF(), background.greenF(), background.blueF(), 1.0f);
  gl->glClear(GL_COLOR_BUFFER_BIT);
}

void TRenderForm::resizeGL(int, int) {
  // A resized window has a new, empty framebuffer until the next frame.
  FHasDrawn = false;
}

void TRenderForm::resizeEvent(QResizeEvent* event) {
  QOpenGLWidget::resizeEvent(event);
  if (OnResized) OnResized();
}

void TRenderForm::mousePressEvent(QMouseEvent* event) {
  if (OnMouseDown) OnMouseDown(event);
  QOpenGLWidget::mousePressEvent(event);
}

void TRenderForm::mouseReleaseEvent(QMouseEvent* event) {
  if (OnMouseUp) OnMouseUp(event);
  QOpenGLWidget::mouseReleaseEvent(event);
}

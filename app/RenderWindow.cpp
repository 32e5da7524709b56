#include "app/RenderWindow.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPalette>

#include "platform/gfx/Device.h"

TRenderForm::TRenderForm(QWidget* Parent) : QOpenGLWidget(Parent) {
  // Frames are drawn outside paintGL; keep them between paints.
  setUpdateBehavior(QOpenGLWidget::PartialUpdate);
  setFocusPolicy(Qt::ClickFocus);
  setMouseTracking(true);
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

namespace {

TShiftState ShiftOf(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons) {
  TShiftState shift = 0;
  if (Modifiers & Qt::ShiftModifier) shift |= ssShift;
  if (Modifiers & Qt::AltModifier) shift |= ssAlt;
  if (Modifiers & Qt::ControlModifier) shift |= ssCtrl;
  if (Buttons & Qt::LeftButton) shift |= ssLeft;
  if (Buttons & Qt::RightButton) shift |= ssRight;
  if (Buttons & Qt::MiddleButton) shift |= ssMiddle;
  return shift;
}

bool ButtonOf(Qt::MouseButton Button, TMouseButton& Out) {
  switch (Button) {
    case Qt::LeftButton: Out = TMouseButton::mbLeft; return true;
    case Qt::RightButton: Out = TMouseButton::mbRight; return true;
    case Qt::MiddleButton: Out = TMouseButton::mbMiddle; return true;
    default: return false;
  }
}

}  // namespace

std::uint16_t TRenderForm::VirtualKey(int QtKey) {
  if ((QtKey >= Qt::Key_A && QtKey <= Qt::Key_Z) || (QtKey >= Qt::Key_0 && QtKey <= Qt::Key_9))
    return static_cast<std::uint16_t>(QtKey);
  if (QtKey >= Qt::Key_F1 && QtKey <= Qt::Key_F12) return static_cast<std::uint16_t>(112 + (QtKey - Qt::Key_F1));
  switch (QtKey) {
    case Qt::Key_Backspace: return vk::Back;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return vk::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vk::Return;
    case Qt::Key_Shift: return vk::Shift;
    case Qt::Key_Control: return vk::Control;
    case Qt::Key_Alt: return vk::Menu;
    case Qt::Key_Escape: return vk::Escape;
    case Qt::Key_Space: return vk::Space;
    case Qt::Key_PageUp: return vk::Prior;
    case Qt::Key_PageDown: return vk::Next;
    case Qt::Key_End: return vk::End;
    case Qt::Key_Home: return vk::Home;
    case Qt::Key_Left: return vk::Left;
    case Qt::Key_Up: return vk::Up;
    case Qt::Key_Right: return vk::Right;
    case Qt::Key_Down: return vk::Down;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return vk::Delete;
    default: return 0;
  }
}

TPointI TRenderForm::CursorClientPos() const {
  const QPoint p = mapFromGlobal(QCursor::pos());
  return {p.x(), p.y()};
}

void TRenderForm::SetCursorShape(TCursorShape Shape) {
  setCursor(Shape == TCursorShape::TextBeam ? Qt::IBeamCursor : Qt::BlankCursor);
}

std::string TRenderForm::ClipboardText() const {
  QClipboard* clipboard = QGuiApplication::clipboard();
  return clipboard ? clipboard->text().toStdString() : std::string();
}

void TRenderForm::SetClipboardText(const std::string& Text) {
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(QString::fromStdString(Text));
}

bool TRenderForm::event(QEvent* event) {
  // Tab and Shift+Tab belong to the in-game windows, not to the desktop's focus chain.
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      keyPressEvent(key);
      return true;
    }
  }
  return QOpenGLWidget::event(event);
}

void TRenderForm::mousePressEvent(QMouseEvent* event) {
  TMouseButton button;
  if (ButtonOf(event->button(), button) && Events.OnMouseDown) {
    const QPoint p = event->position().toPoint();
    Events.OnMouseDown(button, ShiftOf(event->modifiers(), event->buttons()), p.x(), p.y());
  }
  QOpenGLWidget::mousePressEvent(event);
}

void TRenderForm::mouseReleaseEvent(QMouseEvent* event) {
  TMouseButton button;
  if (ButtonOf(event->button(), button)) {
    const QPoint p = event->position().toPoint();
    RaiseMouseUp(button, ShiftOf(event->modifiers(), event->buttons()), p.x(), p.y());
  }
  QOpenGLWidget::mouseReleaseEvent(event);
}

void TRenderForm::mouseMoveEvent(QMouseEvent* event) {
  if (Events.OnMouseMove) {
    const QPoint p = event->position().toPoint();
    Events.OnMouseMove(ShiftOf(event->modifiers(), event->buttons()), p.x(), p.y());
  }
  QOpenGLWidget::mouseMoveEvent(event);
}

void TRenderForm::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    const QPoint p = event->position().toPoint();
    RaiseDoubleClick(ShiftOf(event->modifiers(), event->buttons()), p.x(), p.y());
  }
  QOpenGLWidget::mouseDoubleClickEvent(event);
}

void TRenderForm::wheelEvent(QWheelEvent* event) {
  const QPoint p = event->position().toPoint();
  RaiseMouseWheel(ShiftOf(event->modifiers(), event->buttons()), event->angleDelta().y(), {p.x(), p.y()});
  event->accept();
}

void TRenderForm::enterEvent(QEnterEvent* event) {
  if (Events.OnMouseEnter) Events.OnMouseEnter();
  QOpenGLWidget::enterEvent(event);
}

void TRenderForm::leaveEvent(QEvent* event) {
  if (Events.OnMouseLeave) Events.OnMouseLeave();
  QOpenGLWidget::leaveEvent(event);
}

void TRenderForm::keyPressEvent(QKeyEvent* event) {
  const TShiftState shift = ShiftOf(event->modifiers(), Qt::NoButton);
  if (std::uint16_t key = VirtualKey(event->key()); key != 0 && Events.OnKeyDown) Events.OnKeyDown(key, shift);
  if (Events.OnKeyPress) {
    if ((shift & ssCtrl) && event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z) {
      // Ctrl with a letter types the letter's control character (Ctrl+C is 3, Ctrl+V 22, Ctrl+X 24).
      char32_t c = static_cast<char32_t>(event->key() - Qt::Key_A + 1);
      Events.OnKeyPress(c);
    } else {
      for (char32_t c : event->text().toUcs4()) Events.OnKeyPress(c);
    }
  }
  QOpenGLWidget::keyPressEvent(event);
}

void TRenderForm::keyReleaseEvent(QKeyEvent* event) {
  const std::uint16_t key = VirtualKey(event->key());
  if (!event->isAutoRepeat() && key != 0 && Events.OnKeyUp) {
    std::uint16_t k = key;
    Events.OnKeyUp(k, ShiftOf(event->modifiers(), Qt::NoButton));
  }
  QOpenGLWidget::keyReleaseEvent(event);
}

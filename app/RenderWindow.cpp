#include "app/RenderWindow.h"

#include <QClipboard>
#include <QCursor>
#include <QExposeEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QPalette>
#include <QWindow>
#include <cmath>
#include <utility>

#include "platform/gfx/Device.h"

// The native window the frames are shown on. It takes no input and no focus: the events fall
// through to the render window below it.
class TRenderForm::TSurface : public QWindow {
public:
  explicit TSurface(TRenderForm& Owner) : FOwner(Owner) {
    setSurfaceType(QSurface::OpenGLSurface);
    setFormat(QSurfaceFormat::defaultFormat());
    setFlag(Qt::WindowTransparentForInput);
    setFlag(Qt::WindowDoesNotAcceptFocus);
  }

protected:
  void exposeEvent(QExposeEvent*) override {
    if (isExposed()) FOwner.ShowOnSurface();
  }

private:
  TRenderForm& FOwner;
};

TRenderForm::TRenderForm(QWidget* Parent) : QWidget(Parent) {
  setFocusPolicy(Qt::ClickFocus);
  setMouseTracking(true);
  // The surface covers the whole widget; the widget itself paints nothing.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  FSurface = new TSurface(*this);
  FContainer = QWidget::createWindowContainer(FSurface, this);
  FContainer->setAttribute(Qt::WA_TransparentForMouseEvents);
  FContainer->setFocusPolicy(Qt::NoFocus);
  FContainer->setGeometry(rect());
  gfx::WindowHooks hooks;
  hooks.context = [this] { return Context(); };
  hooks.makeCurrent = [this] { MakeCurrent(); };
  hooks.framebuffer = [this] { return FrameBuffer(); };
  hooks.width = [this] { return width(); };
  hooks.height = [this] { return height(); };
  hooks.pixelRatio = [this] { return devicePixelRatioF(); };
  hooks.present = [this] { ShowFrame(); };
  FDevice = gfx::Device::CreateForWindow(std::move(hooks));
}

TRenderForm::~TRenderForm() {
  // The device's GL objects and the frame go while the context still exists, the context before its
  // surface (freed with the container after this body).
  MakeCurrent();
  FDevice.reset();
  if (FContext) FContext->doneCurrent();
  FContext.reset();
}

QOpenGLContext* TRenderForm::Context() {
  if (FContext) return FContext.get();
  if (FContextFailed || !FSurface->handle()) return nullptr;
  auto context = std::make_unique<QOpenGLContext>();
  context->setFormat(FSurface->requestedFormat());
  context->setShareContext(QOpenGLContext::globalShareContext());
  if (!context->create()) {
    FContextFailed = true;
    return nullptr;
  }
  FContext = std::move(context);
  return FContext.get();
}

bool TRenderForm::MakeCurrent() {
  QOpenGLContext* context = Context();
  return context && context->makeCurrent(FSurface);
}

QSize TRenderForm::PixelSize() const {
  const double ratio = devicePixelRatioF();
  return {std::max(1, static_cast<int>(std::lround(width() * ratio))),
          std::max(1, static_cast<int>(std::lround(height() * ratio)))};
}

unsigned TRenderForm::FrameBuffer() {
  return FContext ? static_cast<unsigned>(FContext->defaultFramebufferObject()) : 0;
}

void TRenderForm::ShowFrame() {
  // A surface that is not on the screen (a minimized window) takes no frames.
  if (!FContext || QOpenGLContext::currentContext() != FContext.get() || !FSurface->isExposed()) return;
  FHasDrawn = true;
  if (FGrabbing) FGrabbed = ReadBackBuffer();
  FContext->swapBuffers(FSurface);
}

QImage TRenderForm::ReadBackBuffer() {
  QOpenGLExtraFunctions* gl = FContext->extraFunctions();
  QImage image(PixelSize(), QImage::Format_RGB32);
  gl->glBindFramebuffer(GL_FRAMEBUFFER, FContext->defaultFramebufferObject());
  gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
  gl->glReadPixels(0, 0, image.width(), image.height(), GL_BGRA, GL_UNSIGNED_BYTE, image.bits());
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) row[x] |= 0xFF000000u;
  }
  return image.mirrored(false, true);
}

void TRenderForm::ShowOnSurface() {
  // A drawn frame is repainted by the next one (frames run while a scene is shown); until then the
  // surface keeps what the window system left on it.
  if (FHasDrawn || !FSurface->isExposed() || !MakeCurrent()) return;
  QOpenGLExtraFunctions* gl = FContext->extraFunctions();
  const QSize size = PixelSize();
  gl->glBindFramebuffer(GL_FRAMEBUFFER, FContext->defaultFramebufferObject());
  gl->glDisable(GL_SCISSOR_TEST);
  gl->glViewport(0, 0, size.width(), size.height());
  const QColor background = palette().color(QPalette::Window);
  gl->glClearColor(background.redF(), background.greenF(), background.blueF(), 1.0f);
  gl->glClear(GL_COLOR_BUFFER_BIT);
  FContext->swapBuffers(FSurface);
}

QImage TRenderForm::GrabFrame() {
  if (!MakeCurrent()) return {};
  if (FHasDrawn && OnRedraw) {
    // What a swapped frame showed is gone from the back buffer: the scene is drawn again and read
    // before it is swapped.
    FGrabbing = true;
    FGrabbed = QImage();
    OnRedraw();
    FGrabbing = false;
    if (!FGrabbed.isNull()) return std::exchange(FGrabbed, QImage());
  }
  QImage background(PixelSize(), QImage::Format_RGB32);
  background.fill(palette().color(QPalette::Window));
  return background;
}

void TRenderForm::paintEvent(QPaintEvent*) {}

void TRenderForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FContainer->setGeometry(rect());
  // A resized window shows the background until the next frame.
  FHasDrawn = false;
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
  return QWidget::event(event);
}

void TRenderForm::mousePressEvent(QMouseEvent* event) {
  TMouseButton button;
  if (ButtonOf(event->button(), button) && Events.OnMouseDown) {
    const QPoint p = event->position().toPoint();
    Events.OnMouseDown(button, ShiftOf(event->modifiers(), event->buttons()), p.x(), p.y());
  }
  // The scene takes its own presses: none of them goes on to the main window (whose drag would
  // move the whole window).
  event->accept();
}

void TRenderForm::mouseReleaseEvent(QMouseEvent* event) {
  TMouseButton button;
  if (ButtonOf(event->button(), button)) {
    const QPoint p = event->position().toPoint();
    RaiseMouseUp(button, ShiftOf(event->modifiers(), event->buttons()), p.x(), p.y());
  }
  event->accept();
}

void TRenderForm::mouseMoveEvent(QMouseEvent* event) {
  if (Events.OnMouseMove) {
    const QPoint p = event->position().toPoint();
    Events.OnMouseMove(ShiftOf(event->modifiers(), event->buttons()), p.x(), p.y());
  }
  event->accept();
}

void TRenderForm::mouseDoubleClickEvent(QMouseEvent* event) {
  // The second press of a double click: one mouse-down, as for every press. The left button's comes
  // with the double-click event first; the desktop's default handling (a second press) is not run.
  if (event->button() == Qt::LeftButton) {
    const QPoint p = event->position().toPoint();
    RaiseDoubleClick(ShiftOf(event->modifiers(), event->buttons()), p.x(), p.y());
    event->accept();
  } else {
    mousePressEvent(event);
  }
}

void TRenderForm::wheelEvent(QWheelEvent* event) {
  const QPoint p = event->position().toPoint();
  RaiseMouseWheel(ShiftOf(event->modifiers(), event->buttons()), event->angleDelta().y(), {p.x(), p.y()});
  event->accept();
}

void TRenderForm::enterEvent(QEnterEvent* event) {
  if (Events.OnMouseEnter) Events.OnMouseEnter();
  QWidget::enterEvent(event);
}

void TRenderForm::leaveEvent(QEvent* event) {
  if (Events.OnMouseLeave) Events.OnMouseLeave();
  QWidget::leaveEvent(event);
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
  QWidget::keyPressEvent(event);
}

void TRenderForm::keyReleaseEvent(QKeyEvent* event) {
  const std::uint16_t key = VirtualKey(event->key());
  if (!event->isAutoRepeat() && key != 0 && Events.OnKeyUp) {
    std::uint16_t k = key;
    Events.OnKeyUp(k, ShiftOf(event->modifiers(), Qt::NoButton));
  }
  QWidget::keyReleaseEvent(event);
}

#pragma once
// Mouse, wheel and keys delivered the way the window system delivers them: each event goes to the
// top-level window's QWindow, which hands it on to the widget under the pointer (mouse, wheel) or
// with the focus (keys), and application-wide event filters see every stop on the way. Points are
// in the coordinates of the widget named and may lie outside it (the pointer moves on the screen).
#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

namespace window_input {

inline QWindow* WindowOf(const QWidget& Widget) { return Widget.window()->windowHandle(); }

// One mouse event of Type with Button, Held being the buttons down after it. Each press comes a
// second after the event before it, so that two presses make a double click only through
// DoubleClick.
inline void Mouse(QWidget& Widget, QEvent::Type Type, QPoint At, Qt::MouseButton Button, Qt::MouseButtons Held,
                  Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
  QWindow* window = WindowOf(Widget);
  const QPointF local = Widget.mapTo(Widget.window(), QPointF(At));
  QTest::lastMouseTimestamp += Type == QEvent::MouseButtonPress ? 1000 : 1;
  qt_handleMouseEvent(window, local, window->mapToGlobal(local), Held, Button, Type, Modifiers,
                      QTest::lastMouseTimestamp);
  QApplication::processEvents();
}

// A press and release of Button at At.
inline void Click(QWidget& Widget, QPoint At, Qt::MouseButton Button = Qt::LeftButton) {
  Mouse(Widget, QEvent::MouseButtonPress, At, Button, Button);
  Mouse(Widget, QEvent::MouseButtonRelease, At, Button, Qt::NoButton);
}

// A click of Button, the second press following the first at once: the window system makes it a
// double click.
inline void DoubleClick(QWidget& Widget, QPoint At, Qt::MouseButton Button) {
  Click(Widget, At, Button);
  QWindow* window = WindowOf(Widget);
  const QPointF local = Widget.mapTo(Widget.window(), QPointF(At));
  QTest::lastMouseTimestamp += 1;
  qt_handleMouseEvent(window, local, window->mapToGlobal(local), Button, Button, QEvent::MouseButtonPress,
                      Qt::NoModifier, QTest::lastMouseTimestamp);
  Mouse(Widget, QEvent::MouseButtonRelease, At, Button, Qt::NoButton);
}

// A turn of the wheel by Delta (120 a notch; negative toward the user) with the pointer at At.
inline void Wheel(QWidget& Widget, QPoint At, int Delta, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
  QWindow* window = WindowOf(Widget);
  const QPointF local = Widget.mapTo(Widget.window(), QPointF(At));
  QWheelEvent event(local, window->mapToGlobal(local), QPoint(), QPoint(0, Delta), Qt::NoButton, Modifiers,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(window, &event);
  QApplication::processEvents();
}

// Keys to the window that holds Widget (its focus widget takes them). Text is typed character by
// character; letters, digits and spaces only.
inline void KeyPress(const QWidget& Widget, Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
  QTest::keyPress(WindowOf(Widget), Key, Modifiers);
}
inline void KeyRelease(const QWidget& Widget, Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
  QTest::keyRelease(WindowOf(Widget), Key, Modifiers);
}
inline void KeyClick(const QWidget& Widget, Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
  QTest::keyClick(WindowOf(Widget), Key, Modifiers);
}
// A key with the text the keyboard gives it ("B" with Shift, "\x16" with Ctrl+V).
inline void KeyClick(const QWidget& Widget, Qt::Key Key, const QString& Text, Qt::KeyboardModifiers Modifiers) {
  QTest::sendKeyEvent(QTest::Click, WindowOf(Widget), Key, Text, Modifiers);
}
inline void TypeText(const QWidget& Widget, const QString& Text) {
  for (QChar c : Text) QTest::keyClick(WindowOf(Widget), c.toLatin1());
}

// Makes Widget's window the one with the keyboard, as a click on its frame does; false when the
// window system does not give it the focus within five seconds. (A window counts as active while
// a window it owns has the focus: the test waits for the focus window itself.)
inline bool Activate(QWidget& Widget) {
  QWidget* window = Widget.window();
  window->show();
  window->raise();
  window->activateWindow();
  return QTest::qWaitFor(
      [window] {
        return QGuiApplication::focusWindow() == window->windowHandle() && QApplication::activeWindow() == window;
      },
      5000);
}

}  // namespace window_input

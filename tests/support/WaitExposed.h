#pragma once
// Waiting for a window to be on screen. Header-only, so the benches that run the real main window can
// use it too.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>

// True once the window is exposed, false after five seconds without.
inline bool WaitExposed(QWidget& window) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 5000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (window.windowHandle() && window.windowHandle()->isExposed()) return true;
  }
  return false;
}

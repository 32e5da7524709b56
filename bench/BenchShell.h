#pragma once
// What the benches that run the real main window share: message boxes printed instead of shown, no
// folder browser, and the wait for the window to be on screen.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <optional>
#include <string>

#include "app/ShellServices.h"

namespace bench {

struct PrintedMessages : IMessageBoxes {
  int errors = 0;
  void Error(QWidget*, const std::string& text) override {
    ++errors;
    std::fprintf(stderr, "error: %s\n", text.c_str());
  }
  void Information(QWidget*, const std::string&) override {}
};

struct NoBrowser : IFolderBrowser {
  std::optional<std::string> Browse(QWidget*, const std::string&) override { return std::nullopt; }
};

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

}  // namespace bench

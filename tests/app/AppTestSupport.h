#pragma once
// The application object the shell's tests need (created once, with shared GL contexts), the
// shared objects' start-up, and replaceable message boxes and folder browser.
#include <optional>
#include <string>
#include <vector>

#include <QApplication>

#include "app/ShellServices.h"

QApplication& TestApp();
// Runs the event loop until the window is shown on the screen (at most about 5 s).
bool WaitExposed(QWidget& window);

struct RecordingMessages : IMessageBoxes {
  std::vector<std::string> errors;
  std::vector<std::string> infos;
  void Error(QWidget*, const std::string& text) override { errors.push_back(text); }
  void Information(QWidget*, const std::string& text) override { infos.push_back(text); }
};

struct FixedBrowser : IFolderBrowser {
  std::optional<std::string> answer;
  int calls = 0;
  std::optional<std::string> Browse(QWidget*, const std::string&) override {
    ++calls;
    return answer;
  }
};

#pragma once
// The desktop services the forms use through small interfaces, so that tests can replace them:
// message boxes and the folder browser.
#include <optional>
#include <string>

class QWidget;

class IMessageBoxes {
public:
  virtual ~IMessageBoxes() = default;
  virtual void Error(QWidget* Parent, const std::string& Text) = 0;
  virtual void Information(QWidget* Parent, const std::string& Text) = 0;
};

class IFolderBrowser {
public:
  virtual ~IFolderBrowser() = default;
  // The folder the user chose, starting at Directory (the current directory when that is no
  // existing directory); none when the user cancelled.
  virtual std::optional<std::string> Browse(QWidget* Owner, const std::string& Directory) = 0;
};

// QMessageBox.
class TQtMessageBoxes : public IMessageBoxes {
public:
  void Error(QWidget* Parent, const std::string& Text) override;
  void Information(QWidget* Parent, const std::string& Text) override;
};

// QFileDialog's folder chooser.
class TQtFolderBrowser : public IFolderBrowser {
public:
  std::optional<std::string> Browse(QWidget* Owner, const std::string& Directory) override;
};

// Runs Body; an exception is reported through Messages (or logged when Messages is null) instead of
// leaving a Qt slot. Returns false when Body threw.
template <class F>
bool Guarded(IMessageBoxes* Messages, QWidget* Parent, F&& Body);

void ReportException(IMessageBoxes* Messages, QWidget* Parent, const std::string& Text);

#include <exception>
template <class F>
bool Guarded(IMessageBoxes* Messages, QWidget* Parent, F&& Body) {
  try {
    Body();
    return true;
  } catch (const std::exception& e) {
    ReportException(Messages, Parent, e.what());
  } catch (...) {
    ReportException(Messages, Parent, "Unknown error");
  }
  return false;
}

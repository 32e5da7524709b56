/*
 * Qt-backed message boxes, both titled "Brackenmoor", and a folder chooser. ReportException always
 * logs the text with qWarning and shows an error box only when Messages is non-null.
 */
#include "app/ShellServices.h"

#include <filesystem>

#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

void TQtMessageBoxes::Error(QWidget* Parent, const std::string& Text) {
  QMessageBox::critical(Parent, QStringLiteral("Brackenmoor"), QString::fromStdString(Text));
}

void TQtMessageBoxes::Information(QWidget* Parent, const std::string& Text) {
  QMessageBox::information(Parent, QStringLiteral("Brackenmoor"), QString::fromStdString(Text));
}

std::optional<std::string> TQtFolderBrowser::Browse(QWidget* Owner, const std::string& Directory) {
  std::error_code ec;
  QString start = QString::fromStdString(Directory);
  // The error_code overload keeps is_directory from throwing; any failure falls back to the
  // current directory. An empty answer from the dialog means the user cancelled.
  if (Directory.empty() || !std::filesystem::is_directory(Directory, ec)) start = QDir::currentPath();
  const QString chosen = QFileDialog::getExistingDirectory(Owner, QString(), start);
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.toStdString();
}

void ReportException(IMessageBoxes* Messages, QWidget* Parent, const std::string& Text) {
  qWarning("%s", Text.c_str());
  if (Messages) Messages->Error(Parent, Text);
}

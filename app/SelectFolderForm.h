#pragma once
// The "Select Folder" dialog: up to ten recent game folders, each with a "Load" button, and a
// folder browser. Opening a folder checks it, records it in "FolderList.dat" and hands it to the
// main window.
#include <functional>
#include <string>

#include <QDialog>

#include "app/RecentFolders.h"

class IFolderBrowser;
class IMessageBoxes;
class QPushButton;
class QTableWidget;

class TSelectFolderForm : public QDialog {
public:
  TSelectFolderForm(IFolderBrowser& Browser, IMessageBoxes& Messages, QWidget* Parent = nullptr);

  // Where the recent-folder list is kept (default: "FolderList.dat" beside the executable).
  void SetListPath(std::string Path) { FListPath = std::move(Path); }
  const std::string& ListPath() const { return FListPath; }

  // Called with a checked folder after the dialog closed and the list was saved.
  std::function<void(const std::string& Folder)> OnOpenFolder;

  // The folder must hold "String.xq"; otherwise a message and nothing else. Returns whether the
  // folder was handed on. A locked dialog opens nothing.
  bool OpenFolder(const std::string& Folder);
  // Locked (after the first map load): the dialog closes and its buttons open no folder any more.
  void SetLocked(bool Locked);
  bool Locked() const { return FLocked; }
  // "Select Folder": the browser, then OpenFolder with its answer.
  void SelectWithBrowser();
  // Reloads the list from the file and fills the grid (done at every show).
  void ReloadList();

  const TRecentFolders& Recent() const { return FRecent; }
  QTableWidget* Grid() const { return FGrid; }

protected:
  void showEvent(QShowEvent* event) override;

private:
  void FillGrid();

  IFolderBrowser& FBrowser;
  IMessageBoxes& FMessages;
  TRecentFolders FRecent;
  std::string FListPath;
  std::string FBrowseDirectory;
  QTableWidget* FGrid = nullptr;
  QPushButton* FSelectButton = nullptr;
  bool FLocked = false;
};

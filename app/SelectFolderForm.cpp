/*
 * Lets the user open a game folder either from a grid of recent folders or through the injected
 * folder browser. Both routes end in OpenFolder, which checks the folder, closes the dialog,
 * records it in the list file and then calls OnOpenFolder. The list is reloaded from that file at
 * every show. Each button slot runs inside Guarded, so an exception becomes a message box instead
 * of leaving the slot. SetLocked turns all of this off.
 */
#include "app/SelectFolderForm.h"

#include <filesystem>

#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>

#include "app/GameArchives.h"
#include "app/ShellServices.h"

TSelectFolderForm::TSelectFolderForm(IFolderBrowser& Browser, IMessageBoxes& Messages, QWidget* Parent)
    : QDialog(Parent), FBrowser(Browser), FMessages(Messages) {
  setWindowTitle(QStringLiteral("Select Folder"));
  setFixedSize(485, 307);
  // Both start values are set here; SetListPath can replace the list path before the first show
  // reads it.
  FListPath = (QCoreApplication::applicationDirPath() + "/" + TRecentFolders::FileName).toStdString();
  FBrowseDirectory = std::filesystem::current_path().string();

  auto* recentLabel = new QLabel(QStringLiteral("Recent:"), this);
  recentLabel->setGeometry(8, 8, 200, 18);
  FSelectButton = new QPushButton(QStringLiteral("Select Folder"), this);
  FSelectButton->setGeometry(377, 4, 100, 25);
  // The grid always has MaxFolders rows, filled or blank, so its size never follows the list
  // length.
  FGrid = new QTableWidget(static_cast<int>(TRecentFolders::MaxFolders), 2, this);
  FGrid->setGeometry(8, 34, 469, 265);
  FGrid->horizontalHeader()->hide();
  FGrid->verticalHeader()->hide();
  FGrid->setColumnWidth(0, 366);
  FGrid->setColumnWidth(1, 100);
  FGrid->verticalHeader()->setDefaultSectionSize(25);
  FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);

  QObject::connect(FSelectButton, &QPushButton::clicked, this,
                   [this] { Guarded(&FMessages, this, [this] { SelectWithBrowser(); }); });

  // The screen centre moved 150 pixels left and 100 up.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2 + 150, height() / 2 + 100));
  }
}

void TSelectFolderForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  ReloadList();
}

void TSelectFolderForm::ReloadList() {
  FRecent.Load(FListPath);
  FillGrid();
}

void TSelectFolderForm::FillGrid() {
  FGrid->clearContents();
  FGrid->setRowCount(static_cast<int>(TRecentFolders::MaxFolders));
  const auto& folders = FRecent.Folders();
  for (int row = 0; row < static_cast<int>(folders.size()); ++row) {
    // The folder is copied into the outer lambda, so each Load button opens the path it was built
    // with even after FRecent changes; the inner lambda's reference points at that copy only for
    // the duration of the call.
    const std::string folder = folders[row];
    FGrid->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(folder)));
    auto* cell = new QWidget(FGrid);
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* load = new QPushButton(QStringLiteral("Load"), cell);
    load->setFixedSize(55, 22);
    QFont font = load->font();
    font.setPixelSize(18);
    load->setFont(font);
    layout->addWidget(load, 0, Qt::AlignCenter);
    FGrid->setCellWidget(row, 1, cell);
    QObject::connect(load, &QPushButton::clicked, this,
                     [this, folder] { Guarded(&FMessages, this, [this, &folder] { OpenFolder(folder); }); });
  }
}

void TSelectFolderForm::SelectWithBrowser() {
  if (FLocked) return;
  const auto chosen = FBrowser.Browse(this, FBrowseDirectory);
  if (!chosen) return;
  // The chosen folder becomes the next browse start even when OpenFolder then rejects it.
  FBrowseDirectory = *chosen;
  OpenFolder(*chosen);
}

void TSelectFolderForm::SetLocked(bool Locked) {
  FLocked = Locked;
  FSelectButton->setEnabled(!Locked);
  FGrid->setEnabled(!Locked);
  if (Locked) close();
}

bool TSelectFolderForm::OpenFolder(const std::string& Folder) {
  if (FLocked) return false;
  if (!IsGameFolder(Folder)) {
    FMessages.Information(this, "Wrong folder, XQ file could not be found");
    return false;
  }
  // The dialog closes before the folder is recorded, and OnOpenFolder runs last, after the list is
  // saved and the grid refilled.
  close();
  FRecent.Add(Folder);
  // A list that cannot be written does not stop the folder from opening.
  if (!FRecent.Save(FListPath)) qWarning("Could not write %s", FListPath.c_str());
  FillGrid();
  if (OnOpenFolder) OnOpenFolder(Folder);
  return true;
}

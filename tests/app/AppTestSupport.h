#pragma once
// The application object the shell's tests need (created once, with shared GL contexts), the
// shared objects' start-up, replaceable message boxes and folder browser, and a fixture with the
// main window's services that can load a map of the sample game.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include "app/MainForm.h"
#include "app/ShellServices.h"
#include "app/widgets/PickerGrid.h"
#include "tests/support/ArchiveKeyScope.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitExposed.h"

QApplication& TestApp();
// The texts of column Col in the rows a picker grid shows, in shown order.
QStringList Column(const TPickerGrid& Grid, int Col);
// The row (among all rows) whose id column holds ID, or -1.
int RowOf(const TPickerGrid& Grid, const QString& ID);
// Clicks the cell of View at (shown) Row and Column with the left mouse button, as a user does:
// the cell is scrolled into view and pressed and released over its centre. False when the cell is
// not there or not visible.
bool ClickCell(QAbstractItemView& View, int Row, int Column);
// Clicks the cell of a picker grid whose row (among all rows) holds ID in column 1.
bool ClickGridRow(TPickerGrid& Grid, const QString& ID, int Column = 1);
// Chooses the entry Text of Box in its drop-down list, as a user does (also the entry the box shows
// already). False when the box has no such entry, or the click did not choose it.
bool ChooseInList(QComboBox& Box, const QString& Text);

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

// The main window's services over recording message boxes, a fixed folder browser, a folder list in
// a folder of the test and one 1280 x 1024 screen; `game` is a folder for the test's game files.
class ShellTest : public ::testing::Test {
protected:
  void SetUp() override;
  // The main window goes before the rest of the fixture.
  void TearDown() override;

  // Creates and shows `main` at the display size 800X600.
  void ShowMainForm();
  // Shows `main` (unless it is shown already), opens the shared sample game folder (a copy of it in
  // `game` when `copySampleGame` is set, for tests that change its files) and loads map MapID
  // without an error message; then stops the frame timer, so that frames run only when the test
  // asks. Call it through ASSERT_NO_FATAL_FAILURE.
  void LoadSampleMap(const char* MapID);
  // Presses the enabled tool button Caption and activates the picker form named Name; none when the
  // form is not there.
  template <class T>
  T* Open(const char* Caption, const char* Name) {
    EXPECT_TRUE(main->ToolButton(Caption)->isEnabled()) << Caption;
    auto* form = dynamic_cast<T*>(main->findChild<QWidget*>(Name));
    EXPECT_NE(form, nullptr) << Name;
    if (!form) return nullptr;
    main->ToolButton(Caption)->click();
    form->FormActivate();
    return form;
  }
  // Runs Count steps of the main sprite engine (dead sprites freed, every sprite moved).
  static void Frames(int Count);

  bool copySampleGame = false;
  std::filesystem::path gameFolder;  // the folder LoadSampleMap opened
  RecordingMessages messages;
  FixedBrowser browser;
  TempDir listDir;
  TempDir game;
  TMainFormServices services;
  ArchiveKeyScope key{0};
  std::unique_ptr<TMainForm> main;
};

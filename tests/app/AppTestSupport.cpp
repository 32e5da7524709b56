#include "tests/app/AppTestSupport.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include "app/RenderWindow.h"
#include "app/SelectFolderForm.h"
#include "app/Startup.h"
#include "core/CodePage.h"
#include "core/Global.h"
#include "core/PXT_Sprites.h"
#include "platform/timing/FrameTimer.h"
#include "tests/support/SampleGameFolder.h"
#include "tests/support/WindowInput.h"
#include "tools/sample-game/SampleGame.h"
#include "world/WorldReset.h"

QApplication& TestApp() { return *qApp; }

bool ClickCell(QAbstractItemView& View, int Row, int Column) {
  const QModelIndex index = View.model() ? View.model()->index(Row, Column) : QModelIndex();
  if (!index.isValid() || !View.isVisible()) return false;
  View.scrollTo(index);
  const QRect cell = View.visualRect(index);
  if (cell.isEmpty()) return false;
  QWidget* viewport = View.viewport();
  const QPointF at = cell.center();
  QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(viewport, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(viewport, &release);
  return true;
}

bool ChooseInList(QComboBox& Box, const QString& Text) {
  const int target = Box.findText(Text);
  if (target < 0) return false;
  int chosen = -1;
  const QMetaObject::Connection watch =
      QObject::connect(&Box, &QComboBox::activated, [&chosen](int index) { chosen = index; });
  // The click that opens the list makes the box's window the active one first.
  if (!window_input::Activate(Box)) return false;
  Box.showPopup();
  QAbstractItemView& list = *Box.view();
  // The click lands where the window system shows the list: wait until it does. The pointer goes
  // onto the entry first, and the press comes no sooner than a user's would: the list takes a
  // release that follows its opening within a double click's time for the one of the press that
  // opened it.
  const bool shown = WaitExposed(*list.window());
  const QModelIndex entry = Box.model()->index(target, 0);
  list.scrollTo(entry);
  const QPoint at = list.visualRect(entry).center();
  if (shown) {
    window_input::Mouse(*list.viewport(), QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    window_input::Click(*list.viewport(), at);
  }
  QApplication::processEvents();
  QObject::disconnect(watch);
  return shown && chosen == target && !list.isVisible() && Box.currentIndex() == target;
}

bool ClickGridRow(TPickerGrid& Grid, const QString& ID, int Column) {
  const int row = Grid.Model().ShownRowOf(RowOf(Grid, ID));
  return row >= 0 && ClickCell(Grid, row, Column);
}

void ShellTest::SetUp() {
  TestApp();
  TTimers::Create();
  services.Messages = &messages;
  services.FolderBrowser = &browser;
  services.FolderListPath = listDir.File("FolderList.dat");
  services.DisplayModes = {{1280, 1024}};
}

void ShellTest::TearDown() {
  // What the test loaded goes while the window's device still exists, and the modules start again as
  // the program starts them: the next test begins from a fresh program's world.
  if (main && main->RenderForm()->Device().MakeCurrent()) {
    ResetWorldModules();
    InitializeModules();
  }
  main.reset();
}

void ShellTest::ShowMainForm() {
  main = std::make_unique<TMainForm>(services);
  main->show();
  ASSERT_TRUE(WaitExposed(*main));
  main->ApplyDisplaySize("800X600");
}

void ShellTest::LoadSampleMap(const char* MapID) {
  if (copySampleGame) CopySampleGame(game.Path());
  gameFolder = copySampleGame ? game.Path() : SampleGameFolder();
  if (!main) {
    ASSERT_NO_FATAL_FAILURE(ShowMainForm());
  }
  ASSERT_TRUE(main->SelectFolderForm()->OpenFolder(gameFolder.string()));
  main->ChooseMap(MapID);
  main->LoadCurrentMap();
  ASSERT_TRUE(messages.errors.empty()) << messages.errors.front();
  main->FrameTimer().SetEnabled(false);
}

// The shell's tests run inside one application object and the modules' start-up, made before any
// test as the program makes them.
int main(int argc, char** argv) {
  ConfigureGraphics();
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  InitializeModules();
  // The tests' archives hold their 8-bit texts in Windows-1252, whatever the locale they run in.
  AnsiCodePage = 1252;
  const int result = RUN_ALL_TESTS();
  FinalizeModules();
  return result;
}

QStringList Column(const TPickerGrid& Grid, int Col) {
  QStringList texts;
  const TPickerGridModel& model = Grid.Model();
  for (int shown = 0; shown < model.ShownRowCount(); ++shown) texts << model.Text(model.RowOfShown(shown), Col);
  return texts;
}

int RowOf(const TPickerGrid& Grid, const QString& ID) {
  const TPickerGridModel& model = Grid.Model();
  for (int row = 0; row < model.AllRowCount(); ++row)
    if (model.Text(row, 1) == ID) return row;
  return -1;
}

void ShellTest::Frames(int Count) {
  for (int i = 0; i < Count; ++i) {
    SpriteEngine->Dead();
    SpriteEngine->Move(1.0f);
  }
}

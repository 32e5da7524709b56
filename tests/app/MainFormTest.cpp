#include <gtest/gtest.h>

#include <filesystem>

#include <QComboBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolTip>

#include "app/MainForm.h"
#include "app/RenderWindow.h"
#include "app/SelectFolderForm.h"
#include "core/Global.h"
#include "core/KeyHandler.h"
#include "platform/input/Keyboard.h"
#include "platform/timing/Clock.h"
#include "platform/timing/FrameTimer.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/ArchiveKeyScope.h"
#include "tests/support/TempDir.h"
#include "tools/xqwrite/ArchiveWriter.h"
#include "tools/xqwrite/ImgWriter.h"
#include "world/Npc.h"
#include "world/Skill.h"
#include "world/TolloCharacter.h"

namespace {

// A small game folder: every required archive (Character unless withCharacter is false), String
// with map names and mob 100100 "Snail", Map with two maps, Skill001 when withSkill001; names and
// texts keyed for the edition vector iv.
void WriteGame(const std::filesystem::path& folder, bool withCharacter = true, bool withSkill001 = false,
               std::uint32_t iv = 0) {
  const TKeyStream keyStream = xqwrite::KeyFor(iv);
  const TKeyStream* key = iv != 0 ? &keyStream : nullptr;
  auto emptyImg = xqwrite::BuildImg(xqwrite::ImgNode(), key);
  for (const char* name : {"String", "Map", "Mob", "Npc", "Sound", "Character", "Base", "UI", "Reactor", "Effect",
                           "Skill", "Skill001", "Item", "Morph", "Etc"}) {
    const std::string n = name;
    if (n == "Character" && !withCharacter) continue;
    if (n == "Skill001" && !withSkill001) continue;
    xqwrite::ArchiveWriter w;
    w.iv = iv;
    if (n == "String") {
      xqwrite::ImgNode maps;
      maps.Property("town").Property("100000000").String("mapName", "Market");
      w.Root().AddFile("Map.img", xqwrite::BuildImg(maps, key));
      xqwrite::ImgNode mobs;
      mobs.Property("100100").String("name", "Snail");
      w.Root().AddFile("Mob.img", xqwrite::BuildImg(mobs, key));
    } else if (n == "Map") {
      auto& dir = w.Root().AddDir("Map").AddDir("Map1");
      dir.AddFile("100000000.img", emptyImg);
      dir.AddFile("101000000.img", emptyImg);
    } else {
      w.Root().AddFile("Placeholder.img", emptyImg);
    }
    // Lower-case names, as a copy from another system may have them.
    std::string file = n + ".xq";
    if (n == "Mob") file = "mob.xq";
    w.WriteTo((folder / file).string());
  }
}

using MainFormTest = ShellTest;

TEST_F(MainFormTest, StartsWithItsControlsAndSizeList) {
  TMainForm form(services);
  form.show();
  ASSERT_TRUE(WaitExposed(form));
  EXPECT_EQ(form.windowTitle(), QString("Brackenmoor  v3.5"));
  EXPECT_EQ(form.ComboKey()->count(), 3);
  EXPECT_EQ(form.ComboKey()->itemText(0), "ZRA/ZRB/ZRC(new)");
  EXPECT_EQ(form.ComboKey()->itemText(2), "ZRD/ZRB(old)");
  EXPECT_EQ(form.ComboBox2()->itemText(1), "Viewer Mode");
  EXPECT_EQ(form.ToolButtons().size(), 30u);
  for (QPushButton* b : form.ToolButtons()) EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
  EXPECT_FALSE(form.LoadMapButton()->isEnabled());
  EXPECT_FALSE(form.SearchMapEdit()->isEnabled());
  EXPECT_FALSE(form.PageControl1()->isEnabled());
  EXPECT_EQ(form.PageControl1()->tabText(1), "World Map");
  EXPECT_FALSE(form.FrameTimer().Enabled());  // no frame before the first load

  // One screen: its size, then the fixed list; the second entry is chosen.
  EXPECT_EQ(form.ComboBox1()->count(), 24);
  EXPECT_EQ(form.ComboBox1()->currentText(), "800X600");
  EXPECT_EQ(DisplaySize.X, 800);
  EXPECT_EQ(form.RenderForm()->size(), QSize(800, 600));
  EXPECT_EQ(form.RenderForm()->pos(), QPoint(217, 78));
  EXPECT_EQ(form.centralWidget()->size(), QSize(1032, 743));

  form.ApplyDisplaySize("1280X720");
  EXPECT_EQ(form.DisplayOffsetY(), 60);
  EXPECT_EQ(form.RenderForm()->size(), QSize(1280, 720));
  EXPECT_EQ(form.centralWidget()->size(), QSize(1512, 863));
  form.ApplyScalePreset(0);
  EXPECT_EQ(form.RenderMode(), 1);
  EXPECT_EQ(DisplaySize.X, 800);
  EXPECT_EQ(form.RenderForm()->size(), QSize(1024, 768));
  form.ApplyDisplaySize("1024X768");
  EXPECT_EQ(form.RenderMode(), 0);

  // Showing again creates nothing again.
  form.hide();
  form.show();
  EXPECT_EQ(form.ComboBox1()->count(), 24);
  EXPECT_EQ(form.ComboBox1()->currentText(), "1024X768");

  // The edition box sets the key vector.
  form.ComboKey()->setCurrentIndex(1);
  EXPECT_EQ(ArchiveKeyIV, ArchiveFormat::EditionIVs[1]);
  form.ComboKey()->setCurrentIndex(0);
  EXPECT_EQ(ArchiveKeyIV, 0u);
}

TEST_F(MainFormTest, OpeningAFolderFillsTheListAndLoadMapRunsFrames) {
  WriteGame(game.Path());
  ASSERT_NO_FATAL_FAILURE(ShowMainForm());
  TMainForm& form = *main;

  // A folder without "String.xq": the message, nothing else.
  TSelectFolderForm& dialog = *form.SelectFolderForm();
  dialog.show();
  EXPECT_FALSE(dialog.OpenFolder(listDir.Path().string()));
  EXPECT_EQ(messages.infos, (std::vector<std::string>{"Wrong folder, XQ file could not be found"}));
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_TRUE(form.MapRows().empty());

  // Through the browser.
  browser.answer = game.Path().string();
  dialog.SelectWithBrowser();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_TRUE(messages.errors.empty()) << messages.errors.front();
  EXPECT_EQ(form.MapRows(), (std::vector<std::string>{"100000000  Market", "101000000"}));
  EXPECT_TRUE(form.LoadMapButton()->isEnabled());
  EXPECT_TRUE(form.SearchMapEdit()->isEnabled());
  TRecentFolders saved;
  saved.Load(services.FolderListPath);
  EXPECT_EQ(saved.Folders(), (std::vector<std::string>{game.Path().string()}));

  form.SearchMapEdit()->setText(" Market");
  EXPECT_EQ(form.ShownMapRows(), (std::vector<std::string>{"100000000  Market"}));
  form.SearchMapEdit()->setText("");
  EXPECT_EQ(form.ShownMapRows().size(), 2u);

  // LOAD MAP: the spawn point places the camera inside the map's bounds.
  std::vector<std::string> loaded;
  form.Hooks().LoadMap = [&](const std::string& id) { loaded.push_back(id); };
  form.Hooks().SpawnPoint = [] { return std::optional<TCameraPoint>(TCameraPoint{1900, 300}); };
  form.SceneHooks().MapBounds = [] { return std::optional<TMapBounds>(TMapBounds{-100, -500, 2000, 800}); };
  form.ChooseMap("100000000  Market");
  EXPECT_EQ(form.CurrentMapID(), "100000000");
  EXPECT_FALSE(form.MapHasMiniMap());
  form.LoadCurrentMap();
  EXPECT_EQ(loaded, (std::vector<std::string>{"100000000"}));
  EXPECT_EQ(form.LoadedMapID(), "100000000");
  EXPECT_DOUBLE_EQ(form.World().X, 2000 - 800);  // right edge of the camera at the map's right bound
  EXPECT_DOUBLE_EQ(form.World().Y, 300 - 300 - 100);
  EXPECT_TRUE(form.FrameTimer().Enabled());
  EXPECT_FALSE(form.ComboKey()->isEnabled());
  EXPECT_FALSE(form.OpenKZFolder()->isEnabled());
  EXPECT_TRUE(form.ToolButton("Full Screen")->isEnabled());

  // Frames run on idle passes and draw the sky.
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_TRUE(form.RenderForm()->HasDrawn());
  const QImage frame = form.GrabRenderFrame();
  ASSERT_FALSE(frame.isNull());
  const QColor sky = frame.pixelColor(frame.width() / 2, frame.height() / 2);
  EXPECT_EQ(sky.red(), 0);
  EXPECT_EQ(sky.green(), 200);
  EXPECT_EQ(sky.blue(), 255);

  // An exception in a frame is reported once and the loop goes on.
  int frames = 0;
  form.SceneHooks().DrawMainEngine = [&] {
    ++frames;
    throw std::runtime_error("broken sprite");
  };
  for (int i = 0; i < 10; ++i) form.RunFrame();
  EXPECT_EQ(frames, 10);
  EXPECT_EQ(messages.errors, (std::vector<std::string>{"broken sprite"}));
  // Grabbing draws the scene again: the failing draw is reported the same way, and what was drawn
  // before it (the sky) is grabbed.
  const QImage grabbed = form.GrabRenderFrame();
  EXPECT_EQ(frames, 11);
  EXPECT_EQ(messages.errors.size(), 1u);
  ASSERT_FALSE(grabbed.isNull());
  EXPECT_EQ(grabbed.pixelColor(grabbed.width() / 2, grabbed.height() / 2).blue(), 255);
}

TEST_F(MainFormTest, MissingArchiveAndUnwritableListDoNotBreakTheShell) {
  WriteGame(game.Path(), false);
  TempDir good;
  WriteGame(good.Path());
  services.FolderListPath = listDir.File("missing-dir/FolderList.dat");
  TMainForm form(services);
  form.show();
  ASSERT_TRUE(WaitExposed(form));

  // A good folder opens although its list cannot be written.
  EXPECT_TRUE(form.SelectFolderForm()->OpenFolder(good.Path().string()));
  EXPECT_EQ(form.MapRows().size(), 2u);

  // A required archive missing halfway: a clear message, no half-open set, controls off.
  EXPECT_TRUE(form.SelectFolderForm()->OpenFolder(game.Path().string()));
  ASSERT_EQ(messages.errors.size(), 1u);
  EXPECT_NE(messages.errors[0].find("Character.xq"), std::string::npos);
  EXPECT_EQ(form.Archives().StringArchive, nullptr);
  EXPECT_TRUE(form.MapRows().empty());
  EXPECT_FALSE(form.LoadMapButton()->isEnabled());
  EXPECT_TRUE(form.OpenKZFolder()->isEnabled());

  // The shell stays usable: the good folder opens again.
  EXPECT_TRUE(form.SelectFolderForm()->OpenFolder(good.Path().string()));
  EXPECT_EQ(form.MapRows().size(), 2u);
  EXPECT_TRUE(form.LoadMapButton()->isEnabled());
}

TEST_F(MainFormTest, KeysReachTheGameKeyboardAndEscLeavesFullScreen) {
  TMainForm form(services);
  form.show();
  ASSERT_TRUE(WaitExposed(form));
  form.activateWindow();
  form.SearchMapEdit()->setEnabled(true);
  form.SearchMapEdit()->setFocus();
  QApplication::processEvents();
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &form;

  // Alt is swallowed by the form but still recorded as the jump key.
  QKeyEvent altDown(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
  QApplication::sendEvent(target, &altDown);
  EXPECT_TRUE(form.Keyboard().IsDownNow(input::key::LeftAlt));
  QKeyEvent altUp(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
  QApplication::sendEvent(target, &altUp);
  EXPECT_FALSE(form.Keyboard().IsDownNow(input::key::LeftAlt));

  // Esc outside full screen changes nothing; in full screen it returns to the window.
  const QSize before = form.RenderForm()->size();
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(target, &esc);
  EXPECT_EQ(form.RenderForm()->size(), before);
  form.EnterFullScreen();
  EXPECT_EQ(form.RenderMode(), 2);
  QWidget* fullTarget = QApplication::focusWidget() ? QApplication::focusWidget() : &form;
  QKeyEvent esc2(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(fullTarget, &esc2);
  EXPECT_EQ(form.RenderMode(), 0);
  EXPECT_EQ(form.RenderForm()->size(), before);
  EXPECT_EQ(form.RenderForm()->pos(), QPoint(217, 78));
}

TEST_F(MainFormTest, SetUpSeedsTheOneGeneratorAndHintsShowAtOnceForFiveSeconds) {
  struct TickScope {
    TickScope() {
      SetTickCountSource([] { return 424242u; });
    }
    ~TickScope() { SetTickCountSource({}); }
  } ticks;
  RandomSeed(1);
  TMainForm form(services);
  form.show();
  ASSERT_TRUE(WaitExposed(form));
  // The set-up seeded the process's generator from the tick count.
  std::vector<int> drawn, expected;
  for (int i = 0; i < 8; ++i) drawn.push_back(Random(1000000));
  RandomSeed(424242u);
  for (int i = 0; i < 8; ++i) expected.push_back(Random(1000000));
  EXPECT_EQ(drawn, expected);

  EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 0);
  auto* hinted = new QLabel(QStringLiteral("spot"), &form);
  hinted->setToolTip(QStringLiteral("100000000-Market"));
  auto* ownTime = new QLabel(QStringLiteral("other"), &form);
  ownTime->setToolTip(QStringLiteral("own"));
  ownTime->setToolTipDuration(700);
  for (QLabel* label : {hinted, ownTime}) {
    label->show();
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), label->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(label, &help);
  }
  EXPECT_EQ(hinted->toolTipDuration(), 5010);
  EXPECT_EQ(ownTime->toolTipDuration(), 700);
  QToolTip::hideText();
}

TEST_F(MainFormTest, ActivationAndTheEditionBoxHandTheKeysBackToTheForm) {
  TMainForm form(services);
  form.show();
  ASSERT_TRUE(WaitExposed(form));
  QApplication::setActiveWindow(&form);
  QLineEdit* search = form.SearchMapEdit();
  search->setEnabled(true);
  search->setFocus();
  ASSERT_EQ(form.focusWidget(), search);

  // Another window takes the activation; when the main window gets it back, no control has the keys.
  QWidget other;
  other.show();
  QApplication::setActiveWindow(&other);
  QApplication::setActiveWindow(&form);
  EXPECT_FALSE(search->hasFocus());
  EXPECT_NE(form.focusWidget(), search);

  // A change of the edition box hands them back too.
  form.ComboKey()->setFocus();
  ASSERT_EQ(form.focusWidget(), form.ComboKey());
  form.ComboKey()->setCurrentIndex(2);
  EXPECT_EQ(ArchiveKeyIV, ArchiveFormat::EditionIVs[2]);
  EXPECT_NE(form.focusWidget(), form.ComboKey());
}

TEST_F(MainFormTest, FolderDecisionsAreProcessWideAndAFailedOpenResetsThem) {
  struct Restore {
    ~Restore() {
      HasSkill001 = false;
      NpcFontSize = 12;
      KoreanData = false;
    }
  } restore;
  WriteGame(game.Path(), true, true);
  TempDir broken;
  WriteGame(broken.Path(), false, true);
  TMainForm form(services);
  form.show();
  ASSERT_TRUE(WaitExposed(form));

  // Skill001 present and mob 100100 named "Snail": what the skill and mount pickers and the NPC
  // labels read.
  EXPECT_TRUE(form.SelectFolderForm()->OpenFolder(game.Path().string()));
  EXPECT_TRUE(HasSkill001);
  EXPECT_EQ(NpcFontSize, 11);

  // A folder whose opening fails (Character is missing) leaves the start values.
  EXPECT_TRUE(form.SelectFolderForm()->OpenFolder(broken.Path().string()));
  ASSERT_EQ(messages.errors.size(), 1u);
  EXPECT_FALSE(HasSkill001);
  EXPECT_EQ(NpcFontSize, 12);
  EXPECT_FALSE(KoreanData);
}

TEST_F(MainFormTest, AFolderWithoutReadableMapsSaysSoAndStaysOpen) {
  // Archives of the second edition, opened with the edition box on the first: they open, but
  // their names read as noise.
  WriteGame(game.Path(), true, false, ArchiveFormat::EditionIVs[1]);
  TempDir again;
  WriteGame(again.Path(), true, false, ArchiveFormat::EditionIVs[1]);
  TMainForm form(services);
  form.show();
  ASSERT_TRUE(WaitExposed(form));
  EXPECT_TRUE(form.SelectFolderForm()->OpenFolder(game.Path().string()));
  EXPECT_TRUE(messages.errors.empty()) << messages.errors.front();
  EXPECT_EQ(messages.infos, (std::vector<std::string>{TMainForm::NoMapsMessage}));
  EXPECT_TRUE(form.MapRows().empty());
  EXPECT_NE(form.Archives().StringArchive, nullptr);  // the folder stays open
  EXPECT_TRUE(form.ComboKey()->isEnabled());
  EXPECT_TRUE(form.OpenKZFolder()->isEnabled());

  // With the right edition the maps are there and nothing is said.
  messages.infos.clear();
  form.ComboKey()->setCurrentIndex(1);
  EXPECT_TRUE(form.SelectFolderForm()->OpenFolder(again.Path().string()));
  EXPECT_TRUE(messages.infos.empty());
  EXPECT_EQ(form.MapRows(), (std::vector<std::string>{"100000000  Market", "101000000"}));
}

}  // namespace

// The shell on the sample game when things go wrong: archives spelt in another letter case (also
// for the forms' own archive copies), LOAD MAP of a map that is missing or damaged, a first load
// that fails and leaves the folder free, errors of the frame loop shown once each, no folder opened
// under a running map, a form's fill that fails, and Mute without music.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>

#include "app/AvatarFormUnit.h"
#include "app/ItemPickerForms.h"
#include "app/MainForm.h"
#include "app/ScaleForms.h"
#include "app/SelectFolderForm.h"
#include "core/Global.h"
#include "core/XQArchive.h"
#include "core/XQDirectory.h"
#include "core/XQIMGFile.h"
#include "gui/StatusBar3Chat.h"
#include "gui/UI_Utils.h"
#include "platform/Error.h"
#include "platform/sound/SoundOutput.h"
#include "platform/timing/Clock.h"
#include "platform/timing/FrameTimer.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/SampleGameFolder.h"
#include "tools/sample-game/SampleGame.h"
#include "tools/xqwrite/ImgWriter.h"
#include "world/Footholds.h"
#include "world/MapPortal.h"
#include "world/TolloCharacter.h"
#include "world/TolloMap.h"

namespace {

namespace fs = std::filesystem;

// Where the bytes of the file at ImgPath lie in an archive.
struct TImgSpan {
  std::uint64_t Offset = 0;
  std::int32_t Size = 0;
};

TImgSpan SpanOf(const fs::path& Archive, const std::string& ImgPath) {
  TXQArchive archive(Archive.string());
  TXQDirectory* dir = &archive.Root();
  std::string rest = ImgPath;
  for (std::size_t slash; (slash = rest.find('/')) != std::string::npos; rest.erase(0, slash + 1)) {
    dir = dynamic_cast<TXQDirectory*>(dir->GetEntry(rest.substr(0, slash)));
    if (!dir) return {};
  }
  auto* file = dynamic_cast<TXQFile*>(dir->GetEntry(rest));
  return file ? TImgSpan{file->Offset(), file->Size()} : TImgSpan{};
}

// Writes Bytes over the start of the .img at ImgPath in the archive file, in place (an open archive
// reads them at its next parse of that .img).
void OverwriteImg(const fs::path& Archive, const std::string& ImgPath, const std::vector<std::uint8_t>& Bytes) {
  const TImgSpan span = SpanOf(Archive, ImgPath);
  ASSERT_GT(span.Size, 0) << ImgPath;
  ASSERT_LE(Bytes.size(), static_cast<std::size_t>(span.Size)) << ImgPath;
  std::fstream file(Archive, std::ios::in | std::ios::out | std::ios::binary);
  file.seekp(static_cast<std::streamoff>(span.Offset));
  file.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
  ASSERT_TRUE(file.good());
}

// An .img whose one property carries the unknown type tag Tag; TagAt: where the tag lies in it.
std::vector<std::uint8_t> ImgWithUnknownTag(std::uint8_t Tag, std::size_t* TagAt = nullptr) {
  xqwrite::ImgNode asInt;
  asInt.Int("x", 1);
  xqwrite::ImgNode asDouble;
  asDouble.Double("x", 1);
  std::vector<std::uint8_t> bytes = xqwrite::BuildImg(asInt);
  const std::vector<std::uint8_t> other = xqwrite::BuildImg(asDouble);
  // The two differ first at the property's type tag.
  const auto at = std::mismatch(bytes.begin(), bytes.end(), other.begin()).first;
  *at = Tag;
  if (TagAt) *TagAt = static_cast<std::size_t>(at - bytes.begin());
  return bytes;
}

std::string Lower(std::string Text) {
  for (char& c : Text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return Text;
}

// Watches for a "Loading..." label showing on View (or in it).
class LoadingWatch : public QObject {
public:
  explicit LoadingWatch(QWidget* View) : FView(View) { QApplication::instance()->installEventFilter(this); }
  ~LoadingWatch() override { QApplication::instance()->removeEventFilter(this); }
  // A "Loading..." label has shown since the watch began.
  bool Shown() const { return FShown; }
  // A "Loading..." label shows now.
  bool StillShown() const {
    for (const QLabel* label : FView->findChildren<QLabel*>())
      if (label->text() == "Loading..." && label->isVisible()) return true;
    return false;
  }
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == QEvent::Show)
      if (const auto* label = qobject_cast<QLabel*>(Watched);
          label && label->text() == "Loading..." && FView->isAncestorOf(label))
        FShown = true;
    return false;
  }

private:
  QWidget* FView;
  bool FShown = false;
};

class FailedLoadTest : public ShellTest {
protected:
  // The tests damage and rename the game's archives.
  FailedLoadTest() { copySampleGame = true; }
  fs::path MapFile() const { return game.Path() / "Map.xq"; }
  // Runs one frame's worth of scene: a step and a draw.
  void RunStepAndDraw() {
    main->FrameLoop().Step();
    main->SceneHooks().Present([this] { main->FrameLoop().RenderScene(); });
  }
  // The render window shows a scene: not one colour all over.
  void ExpectADrawnFrame() {
    const QImage frame = main->GrabRenderFrame();
    ASSERT_FALSE(frame.isNull());
    const QRgb corner = frame.pixel(5, 5);
    bool varied = false;
    for (int y = 0; y < frame.height() && !varied; y += 16)
      for (int x = 0; x < frame.width() && !varied; x += 16) varied = frame.pixel(x, y) != corner;
    EXPECT_TRUE(varied);
  }
};

// Every canvas of the loaded map's caches has its picture, linked ones included.
void ExpectEveryMapPicture(const std::string& Map) {
  int canvases = 0;
  for (const auto& [path, node] : MapImageEntries) {
    if (node->DataType() != tdtCanvas) continue;
    ++canvases;
    const auto texture = MapTextures.find(node);
    EXPECT_TRUE(texture != MapTextures.end() && texture->second) << Map << ": " << path;
  }
  EXPECT_GT(canvases, 10) << Map;
}

TEST_F(FailedLoadTest, ArchivesSpeltInLowerCaseAreKnownByTheirOwnNames) {
  CopySampleGame(game.Path());
  for (const std::string& name : sample_game::ArchiveNames()) {
    fs::rename(game.Path() / (name + ".xq"), game.Path() / Lower(name + ".xq"));
  }
  ASSERT_NO_FATAL_FAILURE(ShowMainForm());
  ASSERT_TRUE(main->SelectFolderForm()->OpenFolder(game.Path().string()));
  EXPECT_EQ(MapArchive->Name(), "Map.xq");
  EXPECT_EQ(SoundArchive->Root().Name(), "Sound.xq");
  EXPECT_EQ(GetArchiveByPath("Sound.xq/Bgm00.img"), SoundArchive.get());

  // The hollow draws a tree through an _outlink, the field one through an _inlink.
  for (const char* map : {sample_game::FieldMapId, sample_game::HollowMapId}) {
    main->ChooseMap(map);
    main->LoadCurrentMap();
    ASSERT_TRUE(messages.errors.empty()) << messages.errors.front();
    ExpectEveryMapPicture(map);
  }
  EXPECT_TRUE(MapImageEntries.contains("Map.xq/Obj/hollow.img/deco/tree/0/0"));
  EXPECT_NE(BgmPlayer, nullptr);
}

TEST_F(FailedLoadTest, FormsFindTheirOwnArchiveCopiesInAnyLetterCase) {
  CopySampleGame(game.Path());
  for (const std::string& name : sample_game::ArchiveNames())
    fs::rename(game.Path() / (name + ".xq"), game.Path() / Lower(name + ".xq"));
  ASSERT_NO_FATAL_FAILURE(ShowMainForm());
  ASSERT_TRUE(main->SelectFolderForm()->OpenFolder(game.Path().string()));
  main->ChooseMap(sample_game::FieldMapId);
  main->LoadMapButton()->click();
  ASSERT_TRUE(messages.errors.empty()) << messages.errors.front();

  // The builder's Coat category.
  main->ToolButton(QStringLiteral("Avatar"))->click();
  TAvatarForm* avatar = main->AvatarBuilder();
  ASSERT_NE(avatar, nullptr);
  avatar->CategoryButton(6)->click();
  ASSERT_NE(avatar->CategoryArchive(), nullptr);
  EXPECT_EQ(avatar->CategoryArchive()->Name(), "Character.xq");
  QListWidget* coats = avatar->ImageGrid(6);
  ASSERT_GT(coats->count(), 0);
  EXPECT_EQ(coats->item(0)->data(Qt::UserRole).toString(), "01040005");

  // The item walls; a wall choice shows the item from the shared archive.
  main->ToolButton(QStringLiteral("Consume"))->click();
  auto* consume = main->findChild<TConsumeForm*>(QStringLiteral("ConsumeForm"));
  ASSERT_NE(consume, nullptr);
  consume->FormActivate();
  ASSERT_NE(consume->Archive(), nullptr);
  EXPECT_EQ(consume->Archive()->Name(), "Item.xq");
  ASSERT_GT(consume->ImageModel()->rowCount(), 0);
  EXPECT_TRUE(messages.errors.empty()) << messages.errors.front();
}

TEST_F(FailedLoadTest, LoadingGoesWhenAFormsFillFails) {
  ASSERT_NO_FATAL_FAILURE(LoadSampleMap(sample_game::FieldMapId));
  // Damaged in place: the forms' own archive copies read the damage, the shared ones have not
  // parsed these files.
  ASSERT_NO_FATAL_FAILURE(OverwriteImg(game.Path() / "Character.xq", "Coat/01040990.img", ImgWithUnknownTag(82)));
  ASSERT_NO_FATAL_FAILURE(OverwriteImg(game.Path() / "Item.xq", "Consume/0221.img", ImgWithUnknownTag(82)));

  main->ToolButton(QStringLiteral("Avatar"))->click();
  TAvatarForm* avatar = main->AvatarBuilder();
  ASSERT_NE(avatar, nullptr);
  struct Case {
    const char* Label;
    QWidget* View;
    std::function<void()> Fill;
  };
  auto* consume = main->findChild<TConsumeForm*>(QStringLiteral("ConsumeForm"));
  ASSERT_NE(consume, nullptr);
  const Case cases[] = {{"builder category", avatar->ImageGrid(6), [&] { avatar->CategoryButton(6)->click(); }},
                        {"consume wall", consume->ImageGrid(), [&] {
                           main->ToolButton(QStringLiteral("Consume"))->click();
                           consume->FormActivate();
                         }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    messages.errors.clear();
    LoadingWatch watch(c.View);
    c.Fill();
    ASSERT_EQ(messages.errors.size(), 1u);
    EXPECT_NE(messages.errors[0].find("Unknown VARENUM: 82"), std::string::npos) << messages.errors[0];
    EXPECT_TRUE(watch.Shown());
    EXPECT_FALSE(watch.StillShown());
  }
}

// A first load that fails, and where: before the avatar was made (the mobs' archive is cut to half)
// or after the map, the avatar and its music were made, while the in-game windows were being built.
struct TFailedFirstLoad {
  const char* Name;
  const char* Archive;  // the archive the error names
  void (*Damage)(const fs::path& Folder);
};

class FailedFirstLoadTest : public FailedLoadTest, public ::testing::WithParamInterface<TFailedFirstLoad> {};

TEST_P(FailedFirstLoadTest, LeavesNothingBehindAndTheFolderFree) {
  const TFailedFirstLoad& c = GetParam();
  CopySampleGame(game.Path());
  ASSERT_NO_FATAL_FAILURE(c.Damage(game.Path()));
  ASSERT_NO_FATAL_FAILURE(ShowMainForm());
  TSelectFolderForm* dialog = main->SelectFolderForm();
  ASSERT_TRUE(dialog->OpenFolder(game.Path().string()));
  main->ChooseMap(sample_game::FieldMapId);
  main->LoadMapButton()->click();
  ASSERT_EQ(messages.errors.size(), 1u);
  EXPECT_NE(messages.errors[0].find(std::string("(in ") + c.Archive), std::string::npos) << messages.errors[0];

  // The folder, the edition and the tool strip are as before the load.
  EXPECT_TRUE(main->OpenKZFolder()->isEnabled());
  EXPECT_TRUE(main->ComboKey()->isEnabled());
  EXPECT_FALSE(dialog->Locked());
  EXPECT_FALSE(main->ToolButton(QStringLiteral("Avatar"))->isEnabled());
  EXPECT_FALSE(main->FrameTimer().Enabled());
  EXPECT_EQ(main->LoadedMapID(), "");
  // Nothing the load made is left to point into the archives.
  EXPECT_EQ(SpriteEngine->Count(), 0);
  for (const auto& engine : LayerEngines) EXPECT_EQ(engine->Count(), 0);
  EXPECT_EQ(LocalPlayer, nullptr);
  EXPECT_EQ(MapRoot, nullptr);
  EXPECT_FALSE(MapLoaded);
  EXPECT_EQ(FootholdTree, nullptr);
  EXPECT_TRUE(PortalList.empty());
  EXPECT_TRUE(MapTextures.empty());
  EXPECT_TRUE(MapImageEntries.empty());
  EXPECT_TRUE(ImageTextures.empty());
  EXPECT_TRUE(ImageEntries.empty());
  EXPECT_EQ(BgmPlayer, nullptr);
  EXPECT_TRUE(UIFormDict.empty());
  EXPECT_TRUE(UITextureCache.empty());
  EXPECT_EQ(ChatInput, nullptr);

  // The good folder, chosen as a user does, loads and runs.
  main->OpenKZFolder()->click();
  EXPECT_TRUE(dialog->isVisible());
  browser.answer = SampleGameFolder().string();
  dialog->SelectWithBrowser();
  ASSERT_EQ(GameFolder, SampleGameFolder().string());
  messages.errors.clear();
  main->ChooseMap(sample_game::FieldMapId);
  main->LoadMapButton()->click();
  ASSERT_TRUE(messages.errors.empty()) << messages.errors.front();
  EXPECT_EQ(main->LoadedMapID(), sample_game::FieldMapId);
  EXPECT_FALSE(main->OpenKZFolder()->isEnabled());
  EXPECT_TRUE(dialog->Locked());
  EXPECT_TRUE(main->ToolButton(QStringLiteral("Avatar"))->isEnabled());
  EXPECT_NE(LocalPlayer, nullptr);
  EXPECT_NE(ChatInput, nullptr);
  main->FrameTimer().SetEnabled(false);
  for (int i = 0; i < 3; ++i) RunStepAndDraw();
  ExpectEveryMapPicture(sample_game::FieldMapId);
  ExpectADrawnFrame();
  EXPECT_TRUE(messages.errors.empty()) << messages.errors.front();
}

void CutMobArchiveToHalf(const fs::path& Folder) {
  const fs::path mob = Folder / "Mob.xq";
  fs::resize_file(mob, fs::file_size(mob) / 2);
}

void DamageStatusBar(const fs::path& Folder) {
  OverwriteImg(Folder / "UI.xq", "StatusBar3.img", ImgWithUnknownTag(82));
}

INSTANTIATE_TEST_SUITE_P(Damage, FailedFirstLoadTest,
                         ::testing::Values(TFailedFirstLoad{"MobArchiveCutToHalf", "Mob.xq", CutMobArchiveToHalf},
                                           TFailedFirstLoad{"StatusBarDamaged", "UI.xq", DamageStatusBar}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(FailedLoadTest, AMissingMapLeavesTheRunningSceneRunning) {
  ASSERT_NO_FATAL_FAILURE(LoadSampleMap(sample_game::FieldMapId));
  // A listed map whose info/link names a map that is not there.
  xqwrite::ImgNode linked;
  linked.Property("info").String("link", "100000009");
  ASSERT_NO_FATAL_FAILURE(OverwriteImg(MapFile(), "Map/Map1/100000001.img", xqwrite::BuildImg(linked)));

  struct Case {
    const char* Row;
    std::string Expected;
  };
  const Case cases[] = {
      {"123456789", "Map 123456789 could not be loaded:\nMap 123456789 not found\n(in Map.xq, Map/Map1/123456789.img)"},
      {"100000001",
       "Map 100000001 (its info/link names map 100000009) could not be loaded:\nMap 100000009 not "
       "found\n(in Map.xq, Map/Map1/100000009.img)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Row);
    messages.errors.clear();
    main->FrameTimer().SetEnabled(true);
    TXQIMGEntry* root = MapRoot;
    TPlayer* player = LocalPlayer;
    main->ChooseMap(c.Row);
    main->LoadCurrentMap();
    ASSERT_EQ(messages.errors.size(), 1u);
    EXPECT_EQ(messages.errors[0], c.Expected);
    // The field goes on: same map, same avatar, the frame timer on.
    EXPECT_TRUE(main->FrameTimer().Enabled());
    EXPECT_EQ(MapRoot, root);
    EXPECT_EQ(LocalPlayer, player);
    EXPECT_EQ(main->LoadedMapID(), sample_game::FieldMapId);
    RunStepAndDraw();
  }
}

TEST_F(FailedLoadTest, DamagedMapDataNamesItsPlaceAndTheNextLoadWorks) {
  ASSERT_NO_FATAL_FAILURE(LoadSampleMap(sample_game::FieldMapId));
  main->FrameTimer().SetEnabled(true);

  // The town's own .img is damaged: found before anything is cleared.
  const TImgSpan town = SpanOf(MapFile(), "Map/Map1/100000100.img");
  std::size_t tagAt = 0;
  ASSERT_NO_FATAL_FAILURE(OverwriteImg(MapFile(), "Map/Map1/100000100.img", ImgWithUnknownTag(82, &tagAt)));
  TXQIMGEntry* root = MapRoot;
  // Choosing the row already reads the .img (for its link and minimap): the grid reports that error.
  EXPECT_THROW(main->ChooseMap(sample_game::TownMapId), BrackenmoorError);
  EXPECT_EQ(main->CurrentMapID(), sample_game::TownMapId);
  messages.errors.clear();
  main->LoadCurrentMap();
  ASSERT_EQ(messages.errors.size(), 1u);
  const std::string& text = messages.errors[0];
  // The reason keeps its text (the offset is the archive's, just past the tag) and gains its place.
  EXPECT_EQ(text, "Map 100000100 could not be loaded:\nUnknown VARENUM: 82 at offset " +
                      std::to_string(town.Offset + tagAt + 1) + "\n(in Map.xq, Map/Map1/100000100.img, node x)");
  EXPECT_EQ(MapRoot, root);
  EXPECT_TRUE(main->FrameTimer().Enabled());

  // The hollow's object set is damaged: found only after the field was cleared. The program stays
  // usable and the next load works.
  ASSERT_NO_FATAL_FAILURE(OverwriteImg(MapFile(), "Obj/hollow.img", ImgWithUnknownTag(82)));
  main->ChooseMap(sample_game::HollowMapId);
  messages.errors.clear();
  main->LoadCurrentMap();
  ASSERT_EQ(messages.errors.size(), 1u);
  EXPECT_NE(messages.errors[0].find("(in Map.xq, Obj/hollow.img, node x)"), std::string::npos) << messages.errors[0];
  EXPECT_TRUE(main->FrameTimer().Enabled());
  // A failing load after a good one keeps the folder and the edition as they are.
  EXPECT_FALSE(main->OpenKZFolder()->isEnabled());
  EXPECT_FALSE(main->ComboKey()->isEnabled());
  EXPECT_TRUE(main->SelectFolderForm()->Locked());
  for (int i = 0; i < 3; ++i) RunStepAndDraw();

  messages.errors.clear();
  main->FrameTimer().SetEnabled(false);
  main->ChooseMap(sample_game::FieldMapId);
  main->LoadCurrentMap();
  EXPECT_TRUE(messages.errors.empty()) << messages.errors.front();
  EXPECT_TRUE(main->FrameTimer().Enabled());
  EXPECT_EQ(main->LoadedMapID(), sample_game::FieldMapId);
  RunStepAndDraw();
  ExpectEveryMapPicture(sample_game::FieldMapId);
}

// A sprite whose every step fails with Fault, while Fault is not empty.
class TFaultySprite : public TSprite {
public:
  using TSprite::TSprite;
  std::string Fault;

protected:
  void DoMove(float MoveCount) override {
    TSprite::DoMove(MoveCount);
    if (!Fault.empty()) throw BrackenmoorError(Fault);
  }
};

TEST_F(FailedLoadTest, EachDifferentFrameErrorIsShownOnceAndTheSameOneAtEveryFrameOnlyOnce) {
  timing::ManualClock clock;
  services.Clock = &clock;
  ASSERT_NO_FATAL_FAILURE(LoadSampleMap(sample_game::FieldMapId));
  // Frames as the frame timer runs them, each a step after the first two.
  const auto runFrames = [&](int Count) {
    for (int i = 0; i < Count; ++i) {
      clock.Advance(0.02);
      main->RunFrame();
    }
  };
  runFrames(3);
  ASSERT_TRUE(messages.errors.empty()) << messages.errors.front();

  auto* faulty = NewSprite<TFaultySprite>(SpriteEngine.get());
  faulty->Fault = "The first fault";
  runFrames(10);
  EXPECT_EQ(messages.errors, (std::vector<std::string>{"The first fault"}));
  faulty->Fault = "The second fault";
  runFrames(10);
  EXPECT_EQ(messages.errors, (std::vector<std::string>{"The first fault", "The second fault"}));

  // A portal into a damaged map fails at the start of the next step; the sprite goes on failing
  // after it.
  ASSERT_NO_FATAL_FAILURE(OverwriteImg(MapFile(), "Map/Map1/100000100.img", ImgWithUnknownTag(82)));
  CurrentMapID = sample_game::TownMapId;
  ReloadMap = true;
  runFrames(10);
  EXPECT_FALSE(ReloadMap);
  ASSERT_EQ(messages.errors.size(), 3u);
  EXPECT_NE(messages.errors[2].find("Unknown VARENUM: 82"), std::string::npos) << messages.errors[2];

  // Errors shown before open no box again: the same portal, the first fault again.
  ReloadMap = true;
  runFrames(5);
  faulty->Fault = "The first fault";
  runFrames(5);
  EXPECT_EQ(messages.errors.size(), 3u);

  // Once the fault is gone the scene runs and draws again.
  faulty->Fault.clear();
  runFrames(3);
  EXPECT_EQ(messages.errors.size(), 3u);
  ExpectADrawnFrame();
}

TEST_F(FailedLoadTest, NoFolderOpensUnderARunningMap) {
  // The dialog is modeless: it can still be open when the first map loads.
  CopySampleGame(game.Path());
  ASSERT_NO_FATAL_FAILURE(ShowMainForm());
  TSelectFolderForm* dialog = main->SelectFolderForm();
  dialog->show();
  ASSERT_TRUE(dialog->OpenFolder(game.Path().string()));
  dialog->show();
  main->ChooseMap(sample_game::FieldMapId);
  main->LoadCurrentMap();
  ASSERT_TRUE(messages.errors.empty()) << messages.errors.front();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_TRUE(dialog->Locked());

  TXQArchive* map = MapArchive.get();
  TXQIMGEntry* root = MapRoot;
  const std::size_t rows = main->MapRows().size();
  EXPECT_FALSE(dialog->OpenFolder(game.Path().string()));
  browser.answer = game.Path().string();
  dialog->SelectWithBrowser();
  EXPECT_EQ(browser.calls, 0);
  EXPECT_FALSE(main->OpenGameFolder(game.Path().string()));
  EXPECT_EQ(MapArchive.get(), map);
  EXPECT_EQ(MapRoot, root);
  EXPECT_EQ(main->MapRows().size(), rows);

  // The scene still draws the field.
  RunStepAndDraw();
  ExpectADrawnFrame();
  EXPECT_TRUE(messages.errors.empty()) << messages.errors.front();
}

TEST_F(FailedLoadTest, MutePausesAllSoundWithOrWithoutMusic) {
  ASSERT_NO_FATAL_FAILURE(ShowMainForm());
  if (!SoundOutputOpen()) GTEST_SKIP() << "no sound output";
  // No map yet: no music stream, and no music played before (an earlier test's loads left their
  // names in the history, which would hold back the same music at the next load).
  BgmPlayer.reset();
  BgmHistory.clear();
  QCheckBox* mute = main->OptionsForm()->MuteCheckBox();
  mute->setChecked(true);
  EXPECT_TRUE(SoundOutputPaused());
  mute->setChecked(false);
  EXPECT_FALSE(SoundOutputPaused());

  ASSERT_NO_FATAL_FAILURE(LoadSampleMap(sample_game::FieldMapId));
  ASSERT_NE(BgmPlayer, nullptr);
  mute->setChecked(true);
  EXPECT_TRUE(SoundOutputPaused());
  mute->setChecked(false);
  EXPECT_FALSE(SoundOutputPaused());
  EXPECT_TRUE(messages.errors.empty()) << messages.errors.front();
}

}  // namespace

// The "Save Map" dialog: the saved file's name, the whole-map picture of the sample game's field,
// and the refusals and failures that leave nothing behind.
#include <gtest/gtest.h>

#include <filesystem>

#include <QComboBox>
#include <QImage>
#include <QPushButton>

#include "app/MainForm.h"
#include "app/SaveMapFormUnit.h"
#include "app/SelectFolderForm.h"
#include "core/Global.h"
#include "platform/timing/FrameTimer.h"
#include "platform/gfx/Texture.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/ArchiveKeyScope.h"
#include "tests/support/TempDir.h"
#include "tools/sample-game/SampleGame.h"
#include "world/MapBack.h"
#include "world/TolloMap.h"

namespace {

namespace fs = std::filesystem;

TEST(SaveMapNameTest, NamesFollowTheRulesAndStayOneFileName) {
  struct Case {
    const char* Name;
    const char* Expected;
  };
  const Case cases[] = {
      {"Meadow Field", "Meadow Field"},
      {"", ""},
      // "<" and ">" become brackets, and a bracket cuts the name to 9 characters.
      {"<Hidden> Street", "(Hidden) "},
      {"<x>", "(x)"},
      {"Town (East Gate)", "Town (Eas"},
      {"Town) East Gate", "Town) East Gate"},
      // Path separators, ".." and control characters never reach the file system.
      {"../../etc/passwd", "______etc_passwd"},
      {"a\\b", "a_b"},
      {"Line\nBreak\tTab\x7f", "Line_Break_Tab_"},
      {"<../x>", "(___x)"},
      {"Wait... what", "Wait__. what"},
      // The cut counts characters, not bytes.
      {"\xC3\x9C"
       "ber (Nord) Weg",
       "\xC3\x9C"
       "ber (Nor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(SavedMapName(c.Name), c.Expected);
  }
  EXPECT_EQ(SavedMapFileName("100000000", "Meadow Field"), "100000000-Meadow Field.png");
  EXPECT_EQ(SavedMapFileName("100000000", ""), "100000000-.png");
  // The id can come from a map's info/link text: it is cleaned as the name is.
  EXPECT_EQ(SavedMapFileName("../../tmp/x", "Field"), "______tmp_x-Field.png");
  EXPECT_EQ(SavedMapFileName("/abs\\..\nid", ""), "_abs____id-.png");

  EXPECT_EQ(ReplaceChars("<>", "()", "<a><b>"), QStringLiteral("(a)(b)"));
  EXPECT_THROW(ReplaceChars("<>", "(", "x"), std::exception);
}

// A main window on the sample game with its field map loaded, and the Save Map dialog writing into
// a folder of the test.
class SaveMapTest : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadSampleMap(sample_game::FieldMapId));
    main->FrameLoop().Step();
    dialog = dynamic_cast<TSaveMapForm*>(main->findChild<QDialog*>(QStringLiteral("SaveMapForm")));
    ASSERT_NE(dialog, nullptr);
    dialog->SetOutputFolder(output.Path().string());
  }

  // The engines' visible size and the camera, to see that a refusal changes nothing.
  struct View {
    int Width[3];
    int Height[3];
    float WorldX, WorldY;
    bool operator==(const View&) const = default;
  };
  static View CurrentView() {
    View v{};
    const TSpriteEngine* engines[3] = {SpriteEngine.get(), LayerEngines[0].get(), LayerEngines[1].get()};
    for (int i = 0; i < 3; ++i) {
      v.Width[i] = engines[i]->VisibleWidth;
      v.Height[i] = engines[i]->VisibleHeight;
    }
    v.WorldX = SpriteEngine->WorldX;
    v.WorldY = SpriteEngine->WorldY;
    return v;
  }
  static bool FolderEmpty(const fs::path& Folder) { return fs::is_empty(Folder); }

  TempDir output;
  TSaveMapForm* dialog = nullptr;
};

// The share of opaque pixels of a picture.
double OpaqueShare(const QImage& Image) {
  const QImage image = Image.convertToFormat(QImage::Format_ARGB32);
  std::int64_t opaque = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) opaque += qAlpha(image.pixel(x, y)) == 255;
  }
  return static_cast<double>(opaque) / (static_cast<double>(image.width()) * image.height());
}

TEST_F(SaveMapTest, SavesTheWholeFieldMapBesideTheProgramAndRestoresTheDisplay) {
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Save Map"));
  ASSERT_EQ(dialog->ComboBox1()->count(), 37);
  EXPECT_EQ(dialog->ComboBox1()->itemText(32), QStringLiteral("-1600"));
  EXPECT_EQ(dialog->ComboBox1()->itemText(36), QStringLiteral("200"));
  EXPECT_EQ(dialog->ComboBox2()->itemText(2), QStringLiteral("-1.5"));
  // The tool-strip button opens the dialog.
  QPushButton* button = main->ToolButton(QStringLiteral("Save Map"));
  ASSERT_TRUE(button->isEnabled());
  button->click();
  EXPECT_TRUE(dialog->isVisible());
  // The choices reach the backgrounds.
  dialog->ComboBox1()->setCurrentIndex(2);
  dialog->ComboBox2()->setCurrentIndex(1);
  EXPECT_EQ(SaveMapReturnY, -100);
  EXPECT_EQ(SaveMapRatio, -1.0);
  dialog->ComboBox1()->setCurrentIndex(0);
  dialog->ComboBox2()->setCurrentIndex(0);

  ASSERT_TRUE(MapInfo.contains("VRLeft"));
  const int width = BoundRight - BoundLeft;
  const int height = BoundBottom - BoundTop;
  const std::string name = MapNames.at(sample_game::FieldMapId).MapName;
  const fs::path expected = output.Path() / (std::string(sample_game::FieldMapId) + "-" + name + ".png");

  dialog->Button1()->click();
  ASSERT_TRUE(messages.errors.empty()) << messages.errors.front();
  ASSERT_TRUE(fs::exists(expected));
  EXPECT_EQ(messages.infos,
            (std::vector<std::string>{"Save  " + std::string(sample_game::FieldMapId) + "-" + name + ".PNGCompleted"}));
  EXPECT_FALSE(dialog->isVisible());

  const QImage picture(QString::fromStdString(expected.string()));
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.size(), QSize(width, height));
  // The map covers the picture: backgrounds, tiles and objects, not the empty texture.
  const double withBack = OpaqueShare(picture);
  EXPECT_GT(withBack, 0.9);

  // The display comes back; the camera stays at the map's top-left corner.
  const View view = CurrentView();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(view.Width[i], 800);
    EXPECT_EQ(view.Height[i], 600);
  }
  EXPECT_EQ(view.WorldX, static_cast<float>(BoundLeft));
  EXPECT_EQ(view.WorldY, static_cast<float>(BoundTop));
  EXPECT_FALSE(SaveMapMode);
  EXPECT_TRUE(RepositionBacks);
  EXPECT_EQ(dialog->ComboBox1()->currentIndex(), 0);

  // Without the back and front layers, less of the picture is covered.
  ShowBack = false;
  ShowFront = false;
  const std::string again = dialog->Button1Click();
  ShowBack = true;
  ShowFront = true;
  ASSERT_EQ(again, expected.string());
  EXPECT_LT(OpaqueShare(QImage(QString::fromStdString(again))), withBack);
}

TEST_F(SaveMapTest, AnIdFromGameDataWritesOnlyIntoTheOutputFolder) {
  // A map entered from the list whose info/link text tried to leave the folder.
  const std::string savedId = LoadedMapID;
  LoadedMapID = "../../x";
  const std::string written = dialog->Button1Click();
  LoadedMapID = savedId;
  ASSERT_FALSE(written.empty()) << (messages.errors.empty() ? "" : messages.errors.front());
  EXPECT_EQ(fs::path(written).parent_path(), output.Path());
  EXPECT_EQ(fs::path(written).filename().string().rfind("______x-", 0), 0u) << written;
  EXPECT_TRUE(fs::exists(written));
}

TEST_F(SaveMapTest, ThroughThePortalTheHollowIsSavedWithItsSkyAtTheTop) {
  // The field's west portal leads to the hollow: a portal load, as the frame step serves it.
  CurrentMapID = sample_game::HollowMapId;
  ReloadMap = true;
  main->FrameLoop().Step();
  ASSERT_FALSE(ReloadMap);
  ASSERT_EQ(MapInfoText("bgm"), "Bgm01/Hollow");
  for (int i = 0; i < 5; ++i) main->FrameLoop().Step();
  const std::string written = dialog->Button1Click();
  ASSERT_FALSE(written.empty()) << (messages.errors.empty() ? "" : messages.errors.front());
  const QImage picture = QImage(QString::fromStdString(written)).convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(picture.height(), BoundBottom - BoundTop);
  // The top rows show the sky (blue at least as strong as red: sky and clouds), as the live view
  // at the top of the map does, not the hollow's earth backdrop (brown) that lies behind it.
  for (int y : {0, 1, 8, 40, 79, 100}) {
    int sky = 0;
    for (int x = 0; x < picture.width(); ++x) sky += qBlue(picture.pixel(x, y)) >= qRed(picture.pixel(x, y));
    EXPECT_EQ(sky, picture.width()) << "row " << y;
  }
  // Further down the earth is there, below the ground.
  const QRgb earth = picture.pixel(picture.width() / 2, picture.height() - 10);
  EXPECT_GT(qRed(earth), qBlue(earth));
}

TEST_F(SaveMapTest, AMapLargerThanTheDeviceCanHoldIsRefused) {
  const int savedRight = BoundRight;
  BoundRight = BoundLeft + gfx::MaxTextureSize() + 1;
  const View before = CurrentView();
  const std::string written = dialog->Button1Click();
  const View after = CurrentView();
  BoundRight = savedRight;
  EXPECT_TRUE(written.empty());
  ASSERT_EQ(messages.errors.size(), 1u);
  EXPECT_NE(messages.errors[0].find("Nothing was saved"), std::string::npos) << messages.errors[0];
  EXPECT_TRUE(messages.infos.empty());
  EXPECT_TRUE(FolderEmpty(output.Path()));
  EXPECT_TRUE(before == after);
  EXPECT_FALSE(SaveMapMode);
}

TEST_F(SaveMapTest, AFailedWriteIsReportedAndTheDisplayComesBack) {
  // A folder that is not there cannot take the file.
  dialog->SetOutputFolder((output.Path() / "missing" / "deeper").string());
  dialog->ComboBox1()->setCurrentIndex(3);
  const std::string written = dialog->Button1Click();
  EXPECT_TRUE(written.empty());
  ASSERT_EQ(messages.errors.size(), 1u);
  EXPECT_NE(messages.errors[0].find("Could not write"), std::string::npos) << messages.errors[0];
  EXPECT_TRUE(messages.infos.empty());
  EXPECT_TRUE(FolderEmpty(output.Path()));
  const View view = CurrentView();
  EXPECT_EQ(view.Width[0], 800);
  EXPECT_EQ(view.Height[2], 600);
  EXPECT_FALSE(SaveMapMode);
  EXPECT_EQ(dialog->ComboBox1()->currentIndex(), 0);
  EXPECT_EQ(SaveMapReturnY, 0);
}

}  // namespace

// The "Npc" picker and the "Obj Info" dialog in the sample game's town, through the main window.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/ImageInfoUnit.h"
#include "app/MainForm.h"
#include "app/RenderWindow.h"
#include "app/NpcFormUnit.h"
#include "app/SelectFolderForm.h"
#include "core/Global.h"
#include "core/XQIMGFile.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Texture.h"
#include "platform/input/Keyboard.h"
#include "platform/timing/FrameTimer.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/ArchiveKeyScope.h"
#include "tests/support/TempDir.h"
#include "tools/sample-game/SampleGame.h"
#include "world/Npc.h"
#include "world/TolloCharacter.h"
#include "world/TolloMap.h"

namespace {

class NpcFormTest : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadSampleMap(sample_game::TownMapId));
    ASSERT_NE(LocalPlayer, nullptr);
    form = dynamic_cast<TAddNpcForm*>(main->findChild<QWidget*>("AddNpcForm"));
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(main->ToolButton("Npc")->isEnabled());
    main->ToolButton("Npc")->click();
    form->FormActivate();
  }

  void Choose(const char* ID) {
    const TPickerGridModel& model = form->NpcGrid()->Model();
    for (int row = 0; row < model.AllRowCount(); ++row) {
      if (model.Text(row, 1) == ID) return form->NpcGridClickCell(row);
    }
    FAIL() << ID;
  }

  static int Npcs(const std::string& ID) {
    int count = 0;
    for (std::int32_t i = 0; i < SpriteEngine->Count(); ++i) {
      auto* npc = dynamic_cast<TNpc*>(SpriteEngine->Items(i));
      count += npc && npc->LocalID == ID && !npc->IsDead();
    }
    return count;
  }

  TAddNpcForm* form = nullptr;
};

QStringList ShownRows(const TPickerGrid& Grid) {
  QStringList rows;
  const TPickerGridModel& model = Grid.Model();
  for (int shown = 0; shown < model.ShownRowCount(); ++shown) {
    const int row = model.RowOfShown(shown);
    rows << model.Text(row, 1) + " " + model.Text(row, 2);
  }
  return rows;
}

TEST_F(NpcFormTest, ListsSearchesPreviewsAndDyesTheNpcs) {
  EXPECT_EQ(ShownRows(*form->NpcGrid()), (QStringList{"9900101 Tamsin", "9900102 Orrin"}));
  form->Edit2()->setText(" Orr");
  EXPECT_EQ(ShownRows(*form->NpcGrid()), QStringList{"9900102 Orrin"});
  form->Edit2()->setText("");
  EXPECT_EQ(form->NpcGrid()->Model().ShownRowCount(), 2);

  gfx::Device& device = main->RenderForm()->Device();
  ASSERT_TRUE(device.MakeCurrent());
  Choose("9900101");
  EXPECT_EQ(form->NpcID(), "9900101");
  const TXQIMGEntry* frame = GetImgEntry("Npc/9900101.img/stand/0", true);
  ASSERT_NE(frame, nullptr);
  ASSERT_FALSE(form->Image1()->pixmap().isNull());
  EXPECT_EQ(form->Image1()->pixmap().size(), QSize(frame->Canvas()->Width(), frame->Canvas()->Height()));
  EXPECT_EQ(form->DyeGrid()->rowHeight(0), 0);
  EXPECT_GT(form->DyeGrid()->rowHeight(1), 5);

  // Dye row 3 recolours the map's own NPC of that id at once.
  ASSERT_TRUE(MapTextures.contains(frame));
  const QImage plain = gfx::ReadTexture(MapTextures[frame]);
  form->DyeGridClickCell(3);
  const QImage dyed = gfx::ReadTexture(MapTextures[frame]);
  EXPECT_EQ(dyed.size(), plain.size());
  EXPECT_NE(dyed, plain);
  // Another NPC's choice starts from row 0 again.
  Choose("9900102");
  EXPECT_EQ(form->SelectRow(), 0);

  // The form previews its controls' keys: Alt goes no further, yet the game keyboard saw it.
  QWidget probe(form->NpcGrid());
  QKeyEvent alt(QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier, 64, 0, 0);
  QApplication::sendEvent(&probe, &alt);
  main->Keyboard().Update();
  EXPECT_TRUE(main->Keyboard().GetKey(56));
  EXPECT_TRUE(messages.errors.empty()) << messages.errors.front();
}

TEST_F(NpcFormTest, DropsBesideTheAvatarAndRemovesEveryNpcOfTheDroppedIds) {
  ASSERT_EQ(Npcs("9900101"), 1);
  ASSERT_EQ(Npcs("9900102"), 1);
  Choose("9900101");
  form->Button1()->click();
  form->Button1()->click();
  EXPECT_EQ(DroppedNpcIDs, (std::vector<std::string>{"9900101", "9900101"}));
  EXPECT_EQ(Npcs("9900101"), 3);
  EXPECT_TRUE(NpcLabelsDirty);

  NpcLabelsDirty = false;
  form->Button2()->click();
  EXPECT_EQ(Npcs("9900101"), 0);  // the map's own Tamsin went with the dropped ones
  EXPECT_EQ(Npcs("9900102"), 1);
  EXPECT_TRUE(NpcLabelsDirty);
  EXPECT_EQ(DroppedNpcIDs.size(), 2u);

  // A new load empties the list: "Remove" then leaves the map's NPCs alone.
  main->LoadCurrentMap();
  main->FrameTimer().SetEnabled(false);
  EXPECT_TRUE(DroppedNpcIDs.empty());
  form->Button2()->click();
  EXPECT_EQ(Npcs("9900101"), 1);

  // Far outside the map the drop places nothing, but the labels are still refreshed.
  LocalPlayer->SetX(static_cast<float>(BoundLeft - 500));
  NpcLabelsDirty = false;
  form->Button1()->click();
  EXPECT_TRUE(DroppedNpcIDs.empty());
  EXPECT_EQ(Npcs("9900101"), 1);
  EXPECT_TRUE(NpcLabelsDirty);
  EXPECT_TRUE(messages.errors.empty()) << messages.errors.front();
}

TEST_F(NpcFormTest, ObjInfoListsTheMapsCachedPicturesButNoHelperOrLifePictures) {
  int helpers = 0;
  for (const auto& [node, texture] : MapTextures) helpers += GetEntryFullPath(node).rfind("Map.xq/MapHelper", 0) == 0;
  ASSERT_GT(helpers, 0);  // the town's portals are cached

  auto* info = dynamic_cast<TImageInfoForm*>(main->findChild<QWidget*>("ImageInfoForm"));
  ASSERT_NE(info, nullptr);
  main->ToolButton("Obj Info")->click();
  const TPickerGridModel& model = info->ImageInfoGrid()->Model();
  ASSERT_GT(model.AllRowCount(), 0);
  QStringList paths;
  int pictures = 0;
  int oddRows = 0;
  for (int shown = 0; shown < model.ShownRowCount(); ++shown) {
    const int row = model.RowOfShown(shown);
    const QString path = model.Text(row, 1);
    paths << path;
    EXPECT_TRUE(path.startsWith("Map.xq/")) << path.toStdString();
    EXPECT_FALSE(path.startsWith("Map.xq/MapHelper")) << path.toStdString();
    // Row heights by the picture: taller than 200 -> 200 (scaled), 5 to 200 -> its own height,
    // smaller or none (a pixel format that gives no bitmap) -> 120. The first row added is 53 high.
    const QImage picture = model.Picture(row, 2);
    pictures += !picture.isNull();
    const int h = picture.isNull() ? 0 : picture.height();
    const int expected = h > 200 ? 200 : h >= 5 ? h : 120;
    if (info->ImageInfoGrid()->rowHeight(shown) != expected) {
      EXPECT_EQ(info->ImageInfoGrid()->rowHeight(shown), 53) << path.toStdString();
      ++oddRows;
    }
  }
  EXPECT_LE(oddRows, 1);
  EXPECT_GT(pictures, 0);
  QStringList sorted = paths;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(paths, sorted);

  // Shown again, it follows the caches as they are then.
  Choose("9900101");
  info->close();
  main->ToolButton("Obj Info")->click();
  EXPECT_EQ(model.AllRowCount(), paths.size());
  EXPECT_TRUE(messages.errors.empty()) << messages.errors.front();
}

}  // namespace

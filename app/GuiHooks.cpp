#include "app/GuiHooks.h"

#include <QCursor>
#include <QWidget>

#include "app/MainForm.h"
#include "app/RenderWindow.h"
#include "core/Global.h"
#include "gui/UI_Utils.h"
#include "world/TolloMap.h"

void ConnectGui(TShellHooks& Shell, TSceneHooks& Scene, QWidget* MainWindow) {
  // The first load in the newer UI style caches the cursor pictures.
  Shell.LoadMap = [load = Shell.LoadMap](const std::string& ID) {
    const bool first = !MapLoaded;
    if (load) load(ID);
    if (first && UIStyle == 3) CacheCursorSkins();
  };
  Shell.RenderMouseDown = RenderFormMouseDown;
  Shell.RenderMouseUp = RenderFormMouseUp;
  Scene.DrawGui = [MainWindow] {
    if (UIEngine) UIEngine->Render();
    if (DraggedItemEntry && UIEngine && UIEngine->Canvas()) {
      const auto texture = UITextureCache.find(DraggedItemEntry);
      if (texture != UITextureCache.end() && MainWindow) {
        const QPoint at = QCursor::pos() - MainWindow->pos() - QPoint(230, 120);
        UIEngine->Canvas()->Draw(texture->second, static_cast<float>(at.x()), static_cast<float>(at.y()),
                                 gfx::kBlendNormal);
      }
    }
    if (GameCursor) GameCursor->Draw();
  };
}

void CreateGuiEngine(TRenderForm& RenderForm) {
  InitializeUIUtils();
  UIEngine = std::make_unique<TControlEngine>(nullptr, GameDevice, &GameGuiCanvas());
  UIEngine->SetImageLib(&UITextureCache);
  UIEngine->SetParent(&RenderForm);
}

void RenderFormMouseDown() {
  if (UIEntryDict.empty()) return;
  if (const auto chat = UIFormDict.find("StatusBar3Chat"); chat != UIFormDict.end()) chat->second->SendToBack();
  if (GameCursor) GameCursor->Change("12");
}

void RenderFormMouseUp() {
  if (UIEntryDict.empty()) return;
  if (GameCursor) GameCursor->Change("0");
}

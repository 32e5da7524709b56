#pragma once
// A world fixture with the in-game control engine on the test device: a fake host for input, a
// recording canvas, a 1024 x 768 display and the UI dictionaries, all taken down again afterwards.
#include <memory>

#include "core/Global.h"
#include "gui/ControlEngine.h"
#include "gui/StatusBar3Chat.h"
#include "gui/UI_Utils.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/WorldFixture.h"

namespace guitest {

class ScreenFixture : public worldtest::WorldFixture {
protected:
  void SetUp() override {
    WorldFixture::SetUp();
    if (IsSkipped()) return;
    KoreanData = false;
    InitializeUIUtils();
    UIEngine = std::make_unique<TControlEngine>(&Host, Device.get(), &Recorder);
    UIEngine->SetImageLib(&UITextureCache);
    DisplaySize = {1024, 768};
  }
  void TearDown() override {
    if (!IsSkipped()) {
      Device->MakeCurrent();
      FinalizeUIUtils();
      ResetStatusBar3Chat();
    }
    WorldFixture::TearDown();
  }

  TFakeHost Host;
  TRecordingCanvas Recorder;
};

}  // namespace guitest

#pragma once
// What the benches that run the real main window share: message boxes printed instead of shown, no
// folder browser, and the main window shown on the sample game's field map.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "app/MainForm.h"
#include "app/SelectFolderForm.h"
#include "app/ShellServices.h"
#include "tests/support/WaitExposed.h"
#include "tools/sample-game/SampleGame.h"

namespace bench {

struct PrintedMessages : IMessageBoxes {
  int errors = 0;
  void Error(QWidget*, const std::string& text) override {
    ++errors;
    std::fprintf(stderr, "error: %s\n", text.c_str());
  }
  void Information(QWidget*, const std::string&) override {}
};

struct NoBrowser : IFolderBrowser {
  std::optional<std::string> Browse(QWidget*, const std::string&) override { return std::nullopt; }
};

// The main window's services: messages printed, no folder browser, the folder list kept in Folder.
struct MainServices {
  PrintedMessages messages;
  NoBrowser browser;
  TMainFormServices services;
  explicit MainServices(const std::filesystem::path& Folder) {
    services.Messages = &messages;
    services.FolderBrowser = &browser;
    services.FolderListPath = (Folder / "FolderList.dat").string();
  }
};

// Shows Main, waits for it on screen and loads the sample game's field map from Folder at the
// 800x600 display size. False when the window is not shown (said on stderr), the folder does not
// open or an error box was raised.
inline bool ShowOnFieldMap(TMainForm& Main, const std::filesystem::path& Folder, const PrintedMessages& Messages) {
  Main.show();
  if (!WaitExposed(Main)) {
    std::fprintf(stderr, "the main window was not shown\n");
    return false;
  }
  Main.ApplyDisplaySize("800X600");
  const bool opened = Main.SelectFolderForm()->OpenFolder(Folder.string());
  Main.ChooseMap(sample_game::FieldMapId);
  Main.LoadCurrentMap();
  return opened && Messages.errors == 0;
}

}  // namespace bench

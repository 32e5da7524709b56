// The UI archive's window chrome: Basic.img (cursors, the close button, scroll-bar parts) and the
// character windows of UIWindow4.img, whose presence marks the newer in-game UI style.
#include "Builders.h"
#include "CharacterWindows.h"
#include "Inventory.h"

namespace sample_game::detail {

using xqwrite::ImgNode;

void AddUISkins(const Edition& e, xqwrite::WriterDir& root) {
  ImgNode basic;
  PictureWriter w(e);
  const Storage plain{kArgb8888, xqwrite::BlockForm::Zlib};
  ImgNode& cursors = basic.Property("Cursor");
  for (int kind : {0, 2, 12, 67}) {
    const std::string name = std::to_string(kind);
    ImgNode& animation = cursors.Property(name);
    sample_art::Frames frames = sample_art::CursorFrames(kind);
    // The normal cursor's last frame has no delay of its own (the default applies).
    if (kind == 0) frames.back().delay = 0;
    for (std::size_t f = 0; f < frames.size(); ++f)
      w.Add(animation, "Cursor/" + name, std::to_string(f), frames[f], plain);
  }
  ImgNode& close = basic.Property("BtClose3");
  const char* states[] = {"normal", "mouseOver", "pressed", "disabled"};
  for (int s = 0; s < 4; ++s)
    w.Add(close.Property(states[s]), std::string("BtClose3/") + states[s], "0", sample_art::CloseButton(s), plain);
  // A second close button without a disabled state.
  ImgNode& closeSmall = basic.Property("BtClose");
  for (int s = 0; s < 3; ++s)
    w.Add(closeSmall.Property(states[s]), std::string("BtClose/") + states[s], "0", sample_art::CloseButton(s), plain);
  ImgNode& scroll = basic.Property("VScr9").Property("enabled");
  for (const char* part : {"base", "prev0", "next0", "thumb0"})
    w.Add(scroll, "VScr9/enabled", part, sample_art::ScrollPart(part), plain);
  root.AddFile("Basic.img", e.Img(basic));

  if (e.olderUI) return;
  ImgNode window4;
  PictureWriter w4(e);
  AddStatSkins(w4, window4);
  AddEquipWindowSkins(w4, window4);
  root.AddFile("UIWindow4.img", e.Img(window4));
}

}  // namespace sample_game::detail

/*
 * Builds the event list window from skin pictures: a background, a close button that only hides
 * it, three event entries 125 pixels apart and a scroll bar. A later call finds the window and
 * stops after CreateUIForm, so nothing is made twice.
 */
#include "gui/UIWindow2EventList.h"

#include <string>

#include "gui/UIWindowParts.h"

using namespace uiparts;

void CreateEventListForm() {
  if (!UIEngine) return;
  const std::string E = kEventListPath;
  // Read before CreateUIForm registers the window, or every call would look like a re-open.
  const bool reopen = Window(E + "backgrnd") != nullptr;
  CreateUIForm(E + "backgrnd", 417, 200);
  if (reopen) return;
  CreateUIButtonAs("EventListFormClose", "UI.xq/Basic.img/BtClose3", 394, 5);
  OnMouseDown(Button("EventListFormClose"), [E] { SetVisible(E + "backgrnd", false); });
  CreateUIImage(E + "backgrnd2", 0, 0);
  CreateUIImageAs("EventNormal1", E + "event/normal", 11, 87);
  CreateUIImageAs("EventNormal2", E + "event/normal", 11, 212);
  CreateUIImageAs("EventNormal3", E + "event/normal", 11, 337);
  // The scroll bar is only drawn: none of its parts answers the mouse.
  const std::string scroll = "UI.xq/Basic.img/VScr9/enabled/";
  CreateUIImageAs("EventListVScr", scroll + "base", 395, 90, 1.0f, 30.5f);
  CreateUIImageAs("EventListVScr/prev0", scroll + "prev0", 395, 87);
  CreateUIImageAs("EventListVScr/next0", scroll + "next0", 395, 448);
  CreateUIImageAs("EventListVScr/thumb0", scroll + "thumb0", 395, 98);
}

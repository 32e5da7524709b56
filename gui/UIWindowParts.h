#pragma once
// Small look-ups and wiring shared by the character windows: registered windows and controls by key
// (none when the key is unknown) and mouse-down handlers on registered controls.
#include <functional>
#include <string>
#include <utility>

#include "gui/UI_Utils.h"

namespace uiparts {

template <class T>
T* Find(const std::unordered_map<std::string, T*>& Dict, const std::string& Key) {
  const auto it = Dict.find(Key);
  return it == Dict.end() ? nullptr : it->second;
}

inline TAForm* Window(const std::string& Key) { return Find(UIFormDict, Key); }
inline TAButton* Button(const std::string& Key) { return Find(UIButtonDict, Key); }
inline TAImage* Image(const std::string& Key) { return Find(UIImageDict, Key); }
inline TALabel* Label(const std::string& Key) { return Find(UILabelDict, Key); }

inline void SetVisible(const std::string& WindowKey, bool Value) {
  if (TAForm* form = Window(WindowKey)) form->SetVisible(Value);
}

inline void ToggleVisible(const std::string& WindowKey) {
  if (TAForm* form = Window(WindowKey)) form->SetVisible(!form->Visible());
}

// Runs Action on a mouse-down of Control (nothing when there is no control).
inline void OnMouseDown(TAControl* Control, std::function<void()> Action) {
  if (!Control) return;
  Control->OnMouseDown = [Action = std::move(Action)](TAControl*, TMouseButton, TShiftState, int, int) { Action(); };
}

}  // namespace uiparts

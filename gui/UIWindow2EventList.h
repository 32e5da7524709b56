#pragma once
// The event list: three event entries beside a scroll bar that is only drawn.

inline constexpr const char* kEventListPath = "UI.xq/UIWindow2.img/EventList/main/";

// Builds the window the first time and shows it again later.
void CreateEventListForm();

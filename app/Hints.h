#pragma once
// How long hints (tool tips) wait and stay, for every window of the program.

// Milliseconds from resting the mouse on a control to its hint: at once.
inline constexpr int HintPause = 0;
// Milliseconds a hint stays on the screen.
inline constexpr int HintHidePause = 5010;

// Makes hints of every widget of the application appear after HintPause and stay HintHidePause
// (a widget with a duration of its own keeps it). Calling it again changes nothing.
void ApplyHintTiming();

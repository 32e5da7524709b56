#pragma once
// The in-game GUI behind the shell's hooks: the engine made at the first show and hooked to the
// render window, the cursor skins cached by the first map load in the newer UI style, the GUI, the
// dragged item and the game cursor drawn by the scene draw, and the render window's own mouse
// handling (the cursor held while a button is down, the chat window sent back).
#include <functional>

struct TSceneHooks;
struct TShellHooks;
class TRenderForm;

// Fills the GUI's hooks.
void ConnectGui(TShellHooks& Shell, TSceneHooks& Scene);
// Makes the engine on the render window (the main window's set-up).
void CreateGuiEngine(TRenderForm& RenderForm);
// The render window's own mouse-down and mouse-up handling; Returning: the press brings the main
// window back from another window.
void RenderFormMouseDown(int X, int Y, bool Returning);
void RenderFormMouseUp();

#pragma once
// The map module and the scene's sprite engines behind the shell's hooks: LOAD MAP calls the map
// loader, the main engine's camera is the camera, the frame loop moves and draws the three engines
// and reads the map module's display state.
struct TSceneHooks;
struct TShellHooks;

// Fills the hooks that the map module, the sprite engines and the canvas decoding serve. Hooks of
// parts that are not there (avatar, in-game GUI, mobs, effect lists) stay as they are. A pending
// load of the frame step runs through Shell.LoadMap at the time it is served, so Shell outlives Scene.
void ConnectWorld(TShellHooks& Shell, TSceneHooks& Scene);

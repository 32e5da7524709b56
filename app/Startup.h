#pragma once
// Before the application object exists: contexts that share textures, OpenGL 3.3 core by default.
void ConfigureGraphics();
// The software rasteriser's worker threads on a machine of `Cores` cores: at most two, none on one
// core (it then draws on the calling thread), unless LP_NUM_THREADS is set already. It reads the
// count when the first context is made.
void ChooseSoftwareRasterizerThreads(unsigned Cores);
// The modules' start-up, before any form exists, and their shut-down, after the last form is gone:
// the sprite math tables, the shared objects and timers, the path-lookup work lists, and the map
// module (which starts and stops the sound output).
void InitializeModules();
// In reverse order. The sound effects in flight must be freed before (the main window does).
void FinalizeModules();

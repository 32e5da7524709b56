#pragma once

// Every module of core and world back to its declared defaults, through each module's Reset (or its
// Finalize where that is its reset): the engines and their sprites, the texture caches with their
// textures, the archives, the map, the avatar and the life modules' lists. Textures go, so a device
// should still exist.
void ResetWorldModules();

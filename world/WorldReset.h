#pragma once

// Every module of core and world back to its declared defaults, through each module's Reset (or its
// Finalize where that is its reset): the engines and their sprites, the texture caches with their
// textures, the archives, the map, the avatar and the life modules' lists. Textures go, so a device
// should still exist.
void ResetWorldModules();
// Everything map loads made goes, as before the first load: the engines' sprites (the avatar, its
// companions and effects among them), the map, the footholds, ropes and portals, the caches with
// their textures, the mob, skill, mount and name-tag state, the music and the sounds. The engines,
// the devices, the archives and what opening the folder read (layout, UI style, language, map names,
// effect and saddle lists) stay, and so do the edition, the display and the map chosen. Textures go,
// so the device should be current.
void ReleaseLoadedWorld();

#pragma once
// Extra avatars: further avatars dressed from a saved character that wander over the footholds.
#include <string>

// Adds one extra avatar dressed from IdList, a saved character's item ids each followed by "-"
// (the file name of a saved character picture, as "00002000-00012000-...-.png").
void SpawnExtraAvatar(const std::string& IdList);

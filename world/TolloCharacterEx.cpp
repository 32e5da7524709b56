#include "world/TolloCharacterEx.h"

// Extra avatars are not part of the scene yet: the request is accepted and nothing is added.
void SpawnExtraAvatar(const std::string&) {}

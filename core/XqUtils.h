#pragma once
// Full archive paths to nodes, and the caches through which sprites find their pictures.
#include <string>
#include <unordered_map>

#include "core/GameCanvas.h"

class TXQIMGEntry;

// Path caches: full archive path to node; they own nothing.
using TEntryDict = std::unordered_map<std::string, TXQIMGEntry*>;
// Texture caches: canvas node to its texture.
using TTextureDict = std::unordered_map<const TXQIMGEntry*, TTexture>;

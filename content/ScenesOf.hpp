#pragma once

#include <unordered_map>

#include "content/AssetWalk.hpp"
#include "scenes/Scene.hpp"

// The scenes of a loaded tree as a Session asks for them: an id that names no scene finds nothing
// (and adds nothing). The map must outlive the lookup.
SceneLookup ScenesOf(const std::unordered_map<AssetId, Scene>& scenes);

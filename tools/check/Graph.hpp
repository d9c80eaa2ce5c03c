#pragma once

#include <map>
#include <string>

#include "assets/AssetWalk.hpp"
#include "scenes/Scene.hpp"

// The file name vaelmoor-shot --all gives a scene's picture: its id with "/" made "_", ".png".
std::string SceneImageName(const AssetId& id);

// The scenes and their buttons as a Graphviz digraph: one node per scene, one edge per button,
// labelled with the text of the text box on the button's sprite, else the sprite id. A target
// without a scene file is drawn dashed in red; "RESUME" buttons lead to one shared dashed node.
// With imageDir, a scene whose picture (SceneImageName) is there shows it above its id.
std::string SceneGraphDot(const std::map<AssetId, Scene>& scenes, const std::string& imageDir = "");

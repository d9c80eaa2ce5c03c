#pragma once

#include <map>
#include <string>
#include <vector>

#include "content/AssetWalk.hpp"
#include "scenes/Scene.hpp"

// The file names vaelmoor-shot --all gives the scenes' pictures, by id: the id with "/" made
// "_", ".png". Where two ids would make one name ("Scenes/a/b" and "Scenes/a_b"), or names that
// differ only in case (which some file systems take for one), the first id in sorted order keeps
// it and the others get "-2", "-3", ... before ".png": a number no other name takes. The same ids
// give the same names.
std::map<AssetId, std::string> SceneImageNames(std::vector<AssetId> ids);

// The scenes and their buttons as a Graphviz digraph: one node per scene, one edge per button,
// labelled with the text of the text box on the button's sprite, else the sprite id. A target
// without a scene file is drawn dashed in red; "RESUME" buttons lead to one shared dashed node.
// With imageDir, a scene whose picture (SceneImageNames) is there shows it above its id.
std::string SceneGraphDot(const std::map<AssetId, Scene>& scenes, const std::string& imageDir = "");

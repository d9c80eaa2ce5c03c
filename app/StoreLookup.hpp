#pragma once

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <string>

#include "assets/AssetStore.hpp"
#include "content/ScenesOf.hpp"
#include "play/Navigation.hpp"
#include "play/Session.hpp"

// What the session and the renderer look up in a store, one rule each: an id that names no asset
// finds nothing (and adds nothing); the session then shows the empty scene, measures the image
// as 0 x 0, and the renderer draws with an empty texture or font: content missing shows as
// nothing there, and play goes on.

const sf::Texture* FindTexture(const AssetStore& store, const std::string& id);
const sf::Font* FindFont(const AssetStore& store, const std::string& id);

// The store's scenes (ScenesOf over its scene map) and image sizes, as a Session asks for them.
// The store must outlive them.
SceneLookup ScenesOf(const AssetStore& store);
TextureSizeLookup TextureSizesOf(const AssetStore& store);

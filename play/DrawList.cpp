/*
 * Flattens a scene into plain data for drawing: the background, the visible sprites with their
 * texture rectangles, and the texts with their anchors. ComposeDrawList relies on the index being
 * built from the same scene, and the comparisons let two lists be checked for equality, floats
 * exactly.
 */
#include "play/DrawList.hpp"

#include "play/Frame.hpp"

bool DrawSprite::operator==(const DrawSprite& other) const {
    return texture == other.texture && rect == other.rect && position == other.position &&
           scale == other.scale && sprite == other.sprite;
}

bool DrawText::operator==(const DrawText& other) const {
    return text == other.text && fontId == other.fontId && size == other.size &&
           anchor == other.anchor;
}

Vec2f TextAnchor(const SceneSprite& sprite, const FloatRect& bounds) {
    // Centre of the bounds, raised by 5: a sprite at (100, 50) with bounds of 40 by 20 gives (120,
    // 55).
    return {sprite.position.x + bounds.width * 0.5f,
            sprite.position.y + bounds.height * 0.5f - 5.f};
}

void ComposeDrawList(const Scene& scene, const SceneIndex& index, const std::vector<bool>& hover,
                     const std::vector<Vec2u>& textureSizes, DrawList& out) {
    out.background = scene.backgroundId;
    out.textures = index.textureIds;

    std::vector<std::size_t> visible;
    VisibleSpriteIndices(scene, index, hover, visible);
    // Resizing and then overwriting each entry lets the caller reuse one list between frames.
    out.sprites.resize(visible.size());
    for (std::size_t k = 0; k < visible.size(); ++k) {
        const std::size_t i = visible[k];
        const SceneSprite& sprite = scene.sprites[i];
        const std::size_t texture = index.spriteTexture[i];
        // Keeps i, the place in scene.sprites, since k counts visible sprites only.
        out.sprites[k] = {texture, ShownRect(sprite, textureSizes[texture]), sprite.position,
                          sprite.scale, i};
    }

    out.texts.resize(scene.textboxes.size());
    for (std::size_t t = 0; t < scene.textboxes.size(); ++t) {
        const SceneTextBox& box = scene.textboxes[t];
        const std::size_t anchor = index.textAnchor[t];
        // Checked before the anchor is used as an index.
        if (anchor == SceneIndex::npos) {
            ThrowSpriteNotFound(box.spriteId);
        }
        const SceneSprite& sprite = scene.sprites[anchor];
        const FloatRect bounds =
            SpriteBounds(sprite, ShownRect(sprite, textureSizes[index.spriteTexture[anchor]]));
        DrawText& text = out.texts[t];
        text.text = box.text;
        text.fontId = box.fontId;
        text.size = box.size;
        text.anchor = TextAnchor(sprite, bounds);
    }
}

// Every error that ends the game must lead the reader to the file at fault.
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/StoreLookup.hpp"
#include "assets/AssetStore.hpp"
#include "play/Session.hpp"
#include "scenes/FixedNames.hpp"
#include "tests/support/Fixtures.hpp"

namespace fs = std::filesystem;
using namespace testing_support;

// The frame's own message names only the sprite; a frame of the running game adds the scene id,
// which is the scene file's path under Assets without its extension.
TEST(ErrorMessages, AMissingTextSpriteNamesTheSceneOnTheFrame) {
    const struct {
        const char* scene;
        const char* sprite;
    } cases[] = {
        {"main_menu", "nowhere"},
        {"chapters/one/broken", "title"},  // shown on purpose: the id carries its sub-folders
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        TempDir dir;
        const fs::path root = dir / "game/Assets";
        MakeKindFolders(root);
        WriteFile(root / "Scenes" / (std::string(c.scene) + ".json"),
                  std::string(R"({"background": "", "music": "", "textboxes": [{"spriteId": ")") +
                      c.sprite + R"(", "text": "lost"}]})");
        AssetStore store;
        store.LoadAll(SettingsFor(dir / "game/vaelmoor"));
        Session session(ScenesOf(store), TextureSizesOf(store));
        session.Start();
        DrawList frame;
        const std::string sceneId = std::string("Scenes/") + c.scene;
        if (sceneId != kStartScene) {
            EXPECT_NO_THROW(session.Compose(frame)) << "the start scene is empty and draws";
            session.StartAt(sceneId);
        }
        try {
            session.Compose(frame);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()),
                      sceneId + ": Sprite with id " + c.sprite + " not found");
            // The original error stays reachable.
            try {
                std::rethrow_if_nested(error);
                ADD_FAILURE() << "nothing nested";
            } catch (const std::runtime_error& inner) {
                EXPECT_EQ(std::string(inner.what()),
                          std::string("Sprite with id ") + c.sprite + " not found");
            }
        }
    }
}

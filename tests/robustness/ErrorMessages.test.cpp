// Every error that ends the game must lead the reader to the file at fault.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "app/Application.hpp"
#include "scenes/FixedNames.hpp"
#include "tests/support/Fixtures.hpp"

namespace fs = std::filesystem;
using namespace testing_support;

namespace {

std::unique_ptr<Application> StartOn(const fs::path& game) {
    auto application = std::make_unique<Application>(
        SettingsFor(game / "vaelmoor"), AppEnvironment{game / "Assets", nullptr, true});
    application->Initialize();
    return application;
}

}  // namespace

// DrawScene's own message names only the sprite; a frame of the running game adds the scene id,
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
        std::unique_ptr<Application> app = StartOn(dir / "game");
        const std::string sceneId = std::string("Scenes/") + c.scene;
        if (sceneId != kStartScene) {
            EXPECT_NO_THROW(app->Render()) << "the start scene is empty and draws";
            app->ShowScene(sceneId);
        }
        try {
            app->Render();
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

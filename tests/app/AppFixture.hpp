#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <sstream>
#include <string>

#include "app/Application.hpp"
#include "tests/support/Fixtures.hpp"

// A real Application on an asset tree of the test's own, driven through its seams.
class AppTest : public ::testing::Test {
protected:
    // Writes Assets/Scenes/<name>.json.
    void WriteScene(const std::string& name, const std::string& json);

    // A sprite object for a scene file: id, texture, top-left corner, scale.
    static std::string Sprite(const std::string& id, const std::string& texture, int x, int y,
                              float scale = 1.f, const std::string& extra = "");
    static std::string Button(const std::string& spriteId, const std::string& target,
                              const std::string& hover = "");

    // Starts the game on the tree; its trace lines go to trace.
    void Start();
    std::string TakeTrace();

    // Events as the window delivers them, whatever the order of SFML's fields.
    static sf::Event KeyPress(sf::Keyboard::Key key);
    static sf::Event MouseButton(sf::Event::EventType type, sf::Mouse::Button button, int x, int y);

    // One pass worth of input: hover from a mouse position, then a left-button release.
    void ClickAt(int x, int y);
    void PressEscape();
    std::size_t CountInitialize() const;

    const std::string& CurrentId() const { return app->currentScene().id; }
    const sf::Music& Track(const std::string& id) const { return app->assets().audio.music.at(id); }

    std::atomic<bool> stop{false};  // the game's stop request (AppEnvironment::stop)
    testing_support::TempDir dir;
    std::filesystem::path root = dir / "game/Assets";
    std::unique_ptr<Application> app;
    std::ostringstream trace;

    void SetUp() override;
    void TearDown() override;
};

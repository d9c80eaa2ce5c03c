#pragma once

#include <gtest/gtest.h>

#include <SFML/Audio/Music.hpp>
#include <atomic>
#include <cstddef>
#include <memory>
#include <sstream>
#include <string>

#include "app/Application.hpp"
#include "app/MusicPlayer.hpp"
#include "assets/AssetStore.hpp"
#include "play/Session.hpp"
#include "tests/support/Fixtures.hpp"

// The game's parts on an asset tree of the test's own: the store, a session on it and the music
// player carrying out what the session decides, as the game's loop does; or the whole game.
class AppTest : public ::testing::Test {
protected:
    // Writes Assets/Scenes/<name>.json.
    void WriteScene(const std::string& name, const std::string& json);

    // A sprite object for a scene file: id, texture, top-left corner, scale.
    static std::string Sprite(const std::string& id, const std::string& texture, int x, int y,
                              float scale = 1.f, const std::string& extra = "");
    static std::string Button(const std::string& spriteId, const std::string& target,
                              const std::string& hover = "");

    // Loads the tree as the game does and starts play on the main menu, its music playing.
    void Load();
    // Input to the session, its music carried out; counts the scenes prepared.
    PlayStep Feed(const Input& input);
    // A step carried out as the game carries it, without its window.
    void Carry(const PlayStep& step);
    // One pass worth of input: the pointer at (x, y), then the left button released there.
    void ClickAt(int x, int y);
    void PressEscape();
    void PointAt(int x, int y);

    // The whole game on the tree; its trace lines go to trace.
    void StartGame();
    std::string TakeTrace();

    const std::string& CurrentId() const { return session->scene().id; }
    const sf::Music& Track(const std::string& id) const { return store->audio.music.at(id); }

    std::atomic<bool> stop{false};  // the game's stop request (AppOptions::stop)
    testing_support::TempDir dir;
    std::filesystem::path root = dir / "game/Assets";
    std::unique_ptr<AssetStore> store;
    std::unique_ptr<Session> session;
    std::unique_ptr<MusicPlayer> music;
    std::size_t prepared = 0;  // steps that prepared a scene
    std::unique_ptr<Application> app;
    std::ostringstream trace;

    void SetUp() override;
    void TearDown() override;
};

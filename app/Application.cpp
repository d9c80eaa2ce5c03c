#include "app/Application.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <filesystem>
#include <iostream>

#include "assets/Files.hpp"

Application::Application(Settings settings)
    : window(sf::VideoMode(1280, 720, 32), "Vaelmoor", sf::Style::Close, sf::ContextSettings()) {
    std::cout << "Application::Application()\n";
    window.setFramerateLimit(60);

    {
        const std::filesystem::path loadingPath =
            std::filesystem::path(settings["ExecLocation"]).remove_filename() / "Assets" /
            "Backgrounds" / "loading.png";
        sf::Texture loadingTexture;
        if (!IsFolderOrSpecial(loadingPath.string())) {  // a FIFO there would block the start
            loadingTexture.loadFromFile(loadingPath.string());
        }
        sf::RectangleShape loadingScreen;
        loadingScreen.setSize({1280.f, 720.f});
        loadingScreen.setTexture(&loadingTexture, false);
        window.draw(loadingScreen, sf::RenderStates::Default);
        window.display();
    }

    assets.LoadAll(settings);  // which hands back what its decoding threads freed
    keepFreedMemory_.emplace();
    SetCurrentScene(kStartScene);
    if (!currentScene->musicId.empty()) {
        assets.audio.GetMusic(currentScene->musicId).play();
    }
}

Application::~Application() {
    std::cout << "Application::~Application()\n";
}

void Application::Initialize() {
    std::cout << "Application::Initialize()\n";
    for (SceneSprite& sprite : currentScene->sprites) {
        sprite.sprite.setTexture(assets.textures[sprite.textureId], false);
    }
    for (SceneTextBox& box : currentScene->textboxes) {
        box.text.setFont(assets.fonts[box.fontId]);
    }
}

void Application::ShowScene(const std::string& id) {
    SetCurrentScene(id);
    Initialize();
}

void Application::SetCurrentScene(const std::string& id) {
    currentScene = &assets.scenes[id];
    currentIndex_ = BuildSceneIndex(*currentScene);
    backgroundTexture_ = &assets.textures[currentScene->backgroundId];
    spriteTextures_.clear();
    for (const SceneSprite& sprite : currentScene->sprites) {
        spriteTextures_.push_back(&assets.textures[sprite.textureId]);
    }
    textFonts_.clear();
    for (const SceneTextBox& box : currentScene->textboxes) {
        textFonts_.push_back(&assets.fonts[box.fontId]);
    }
}

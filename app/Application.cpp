#include "app/Application.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Window/Mouse.hpp>
#include <SFML/Window/VideoMode.hpp>

#include "assets/Files.hpp"
#include "assets/MediaFiles.hpp"
#include "scenes/FixedNames.hpp"

namespace {

// Where a window of size `window` starts for its middle to be the screen's; at the screen's
// edge when it does not fit, so that its title and top-left stay in reach.
int Centred(unsigned screen, unsigned window) {
    return screen > window ? static_cast<int>((screen - window) / 2) : 0;
}

}  // namespace

Application::Application(Settings settings, AppEnvironment environment)
    : window_(sf::VideoMode(kWindowWidth, kWindowHeight, 32), kWindowTitle, sf::Style::Close,
              sf::ContextSettings()),
      inputWait_(window_.getSystemHandle()),
      trace_(environment.trace),
      audio_(environment.audio),
      stop_(environment.stop) {
    Trace("Application::Application()\n");
    // SFML 2.5 works out a new window's top from the screen's width, which puts the bottom of the
    // game, "Quit" with it, off a 16:9 screen unless a window manager moves it. Centred, as
    // SFML 2.6 places it.
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    window_.setPosition(
        {Centred(desktop.width, kWindowWidth), Centred(desktop.height, kWindowHeight)});
    window_.setFramerateLimit(60);
    if (!environment.load) {
        return;
    }

    {
        const std::filesystem::path loadingPath =
            environment.assetRoot / "Backgrounds" / "loading.png";
        sf::Texture loadingTexture;
        if (!IsFolderOrSpecial(loadingPath.string())) {  // a FIFO there would block the start
            LoadTextureFile(loadingTexture, loadingPath.string());
        }
        sf::RectangleShape loadingScreen;
        loadingScreen.setSize(
            {static_cast<float>(kWindowWidth), static_cast<float>(kWindowHeight)});
        loadingScreen.setTexture(&loadingTexture, false);
        window_.draw(loadingScreen, sf::RenderStates::Default);
        window_.display();
    }
    // The GL driver holds on to the last texture drawn with until the next draw, whatever
    // happens to the texture: drawing nothing without one lets the loading image's memory go
    // before the assets need it. A triangle of no area covers no pixel, and the back buffer it
    // goes to is cleared by the first frame anyway.
    const sf::Vertex nothing[3];
    window_.draw(nothing, 3, sf::Triangles, sf::RenderStates::Default);

    assets_.LoadAll(environment.assetRoot, settings,
                    audio_ ? AssetStore::Audio::kLoad : AssetStore::Audio::kWalkOnly);
    Carry(StartStep([this](const std::string& id) { return FindScene(id); }));
}

Application::~Application() {
    Trace("Application::~Application()\n");
}

void Application::Trace(const char* line) {
    if (trace_ != nullptr) {
        *trace_ << line;
    }
}

void Application::Initialize() {
    Trace("Application::Initialize()\n");
    ++sceneVersion_;
    for (SceneSprite& sprite : currentScene_->sprites) {
        sprite.sprite.setTexture(assets_.textures[sprite.textureId], false);
    }
    for (SceneTextBox& box : currentScene_->textboxes) {
        box.text.setFont(assets_.fonts[box.fontId]);
    }
}

void Application::ShowScene(const std::string& id) {
    SetCurrentScene(id);
    Initialize();
}

void Application::StartAt(const std::string& id) {
    Carry(StartStepAt(id, [this](const std::string& name) { return FindScene(name); }));
}

void Application::Refresh(bool restartTrack) {
    Carry(RefreshStep(
        play_, [this](const std::string& id) { return FindScene(id); }, restartTrack));
    UpdateHover(sf::Mouse::getPosition(window_));
}

const Scene* Application::FindScene(const std::string& id) const {
    const auto scene = assets_.scenes.find(id);
    return scene == assets_.scenes.end() ? nullptr : &scene->second;
}

void Application::SetCurrentScene(const std::string& id) {
    ++sceneVersion_;
    currentScene_ = &assets_.scenes[id];
    currentIndex_ = BuildSceneIndex(*currentScene_);
    backgroundTexture_ = &assets_.textures[currentScene_->backgroundId];
    spriteTextures_.clear();
    textureSizes_.clear();
    for (const SceneSprite& sprite : currentScene_->sprites) {
        sf::Texture& texture = assets_.textures[sprite.textureId];
        spriteTextures_.push_back(&texture);
        textureSizes_.push_back(texture.getSize());
    }
    textFonts_.clear();
    for (const SceneTextBox& box : currentScene_->textboxes) {
        textFonts_.push_back(&assets_.fonts[box.fontId]);
    }
}

void Application::Carry(const PlayStep& step) {
    if (step.moved) {
        SetCurrentScene(step.scene);
    }
    Apply(step, play_);
    if (audio_ && !step.stop.empty()) {
        assets_.audio.GetMusic(step.stop).stop();
    }
    if (step.close) {
        window_.close();
    }
    if (step.initialize) {
        Initialize();
    }
    if (audio_ && !step.start.empty()) {
        assets_.audio.GetMusic(step.start).play();
    }
}

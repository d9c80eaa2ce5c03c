#include "app/GameWindow.hpp"

#include <cstring>

#include <SFML/System/String.hpp>
#include <SFML/Window/Mouse.hpp>
#include <SFML/Window/VideoMode.hpp>

#include "app/WindowName.hpp"
#include "app/internal/InputWait.hpp"
#include "play/Redraw.hpp"
#include "scenes/FixedNames.hpp"

namespace {

// The pace of the loop, drawn frames or not: the window's frame-rate limit.
constexpr unsigned kFrameRate = 60;
const sf::Time kFrameTime = sf::seconds(1.f / kFrameRate);

// Where a window of size `window` starts for its middle to be the screen's; at the screen's
// edge when it does not fit, so that its title and top-left stay in reach.
int Centred(unsigned screen, unsigned window) {
    return screen > window ? static_cast<int>((screen - window) / 2) : 0;
}

// The title is UTF-8, which SFML would otherwise read in the locale's encoding.
sf::String Title() {
    return sf::String::fromUtf8(kWindowTitle, kWindowTitle + std::strlen(kWindowTitle));
}

}  // namespace

EventMeaning MeaningOf(const sf::Event& event) {
    EventMeaning meaning;
    switch (event.type) {
        case sf::Event::Closed:
            meaning.input = Input::Close();
            break;
        case sf::Event::KeyPressed:
            if (event.key.code == sf::Keyboard::Escape) {
                meaning.input = Input::Escape();
            }
            break;
        case sf::Event::MouseButtonReleased:
            // Judged where it happens: the pointer may have moved onto another button since the
            // last look at it, in the same motion as the click.
            if (event.mouseButton.button == sf::Mouse::Left) {
                meaning.input = Input::PointerReleased({static_cast<float>(event.mouseButton.x),
                                                        static_cast<float>(event.mouseButton.y)});
            }
            break;
        case sf::Event::GainedFocus:
        case sf::Event::LostFocus:
        case sf::Event::MouseEntered:
        case sf::Event::MouseLeft:
        case sf::Event::Resized:
            meaning.damages = true;
            break;
        default:
            break;
    }
    return meaning;
}

GameWindow::GameWindow(const std::atomic<bool>* stop)
    : window_(sf::VideoMode(kWindowWidth, kWindowHeight, 32), Title(), sf::Style::Close,
              sf::ContextSettings()),
      inputWait_(std::make_unique<InputWait>(window_.getSystemHandle())),
      stop_(stop) {
    // SFML 2.5 works out a new window's top from the screen's width, which puts the bottom of the
    // game, "Quit" with it, off a 16:9 screen unless a window manager moves it. Centred, as
    // SFML 2.6 places it.
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    window_.setPosition(
        {Centred(desktop.width, kWindowWidth), Centred(desktop.height, kWindowHeight)});
    window_.setFramerateLimit(kFrameRate);
    NameWindow(window_.getSystemHandle(), kWindowTitle);
}

GameWindow::~GameWindow() = default;

std::optional<Input> GameWindow::NextInput(const std::function<void(const sf::Event&)>& observe) {
    if (phase_ == Phase::kBetweenPasses) {
        phase_ = Phase::kEvents;
        passClock_.restart();
    }
    if (phase_ == Phase::kEvents) {
        sf::Event event;
        while (window_.pollEvent(event)) {
            if (observe) {
                observe(event);
            }
            const EventMeaning meaning = MeaningOf(event);
            if (meaning.damages) {
                damaged_ = true;
                ++damagingEvents_;
            }
            if (meaning.input) {
                return meaning.input;
            }
        }
        if (inputWait_->TakeExposure()) {
            damaged_ = true;
            ++damagingEvents_;
        }
        phase_ = Phase::kPointer;
        if (stop_ != nullptr && stop_->load() && window_.isOpen()) {
            return Input::Close();
        }
    }
    if (phase_ == Phase::kPointer) {
        phase_ = Phase::kEnd;
        const sf::Vector2i pointer = sf::Mouse::getPosition(window_);
        return Input::PointerMoved({static_cast<float>(pointer.x), static_cast<float>(pointer.y)});
    }
    phase_ = Phase::kBetweenPasses;
    return std::nullopt;
}

bool GameWindow::FrameDue(std::uint64_t version) const {
    return MustPresent(presented_, version, damaged_);
}

void GameWindow::Present(std::uint64_t version) {
    window_.display();  // waits for the frame-rate limit
    presented_ = version;
    damaged_ = false;
    ++framesPresented_;
}

void GameWindow::Rest() {
    // As long as a presented frame would take, so input is looked at at least as often as when
    // every pass presents.
    const sf::Time rest = kFrameTime - passClock_.getElapsedTime();
    if (wokenByInput_) {
        inputWait_->SleepThroughInput(rest);
        wokenByInput_ = false;
    } else {
        wokenByInput_ = inputWait_->SleepUntilInput(rest);
    }
}

#include "app/LoadingScreen.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include "assets/MediaFiles.hpp"
#include "content/Files.hpp"
#include "scenes/FixedNames.hpp"

void ShowLoadingScreen(sf::RenderWindow& window, const std::filesystem::path& assetRoot) {
    {
        const std::filesystem::path loadingPath = assetRoot / "Backgrounds" / "loading.png";
        sf::Texture loadingTexture;
        if (!IsFolderOrSpecial(PathString(loadingPath))) {  // a FIFO there would block the start
            LoadTextureFile(loadingTexture, PathString(loadingPath));
        }
        sf::RectangleShape loadingScreen;
        loadingScreen.setSize(
            {static_cast<float>(kWindowWidth), static_cast<float>(kWindowHeight)});
        loadingScreen.setTexture(&loadingTexture, false);
        window.draw(loadingScreen, sf::RenderStates::Default);
        window.display();
    }
    // The GL driver holds on to the last texture drawn with until the next draw, whatever
    // happens to the texture: drawing nothing without one lets the loading image's memory go
    // before the assets need it. A triangle of no area covers no pixel, and the back buffer it
    // goes to is cleared by the first frame anyway.
    const sf::Vertex nothing[3];
    window.draw(nothing, 3, sf::Triangles, sf::RenderStates::Default);
}

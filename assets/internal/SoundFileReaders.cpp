#include "assets/internal/SoundFileReaders.hpp"

#include <SFML/Audio/SoundFileFactory.hpp>
#include <SFML/Audio/SoundFileReader.hpp>
#include <string>

#include "assets/internal/ErrorCapture.hpp"
#include "assets/internal/HeldSamples.hpp"

void RegisterSoundFileReaders() {
    // Asking for a reader of no file registers them all; its complaint about the name is dropped.
    std::string dropped;
    ErrorCapture::CaptureInto(&dropped);
    delete sf::SoundFileFactory::createReaderFromFilename("");
    ErrorCapture::CaptureInto(nullptr);
    RegisterHeldSamplesReader();
}

#pragma once

// SFML registers its sound file readers on the first use, without a lock: two threads opening
// sound files at once for the first time can race there and crash. Call this on the loading
// thread, while an ErrorCapture is alive, before workers open sound files. Registers the reader
// of held samples (HeldSamples.hpp) too.
void RegisterSoundFileReaders();

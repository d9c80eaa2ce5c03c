#pragma once

#include <SFML/Graphics/Color.hpp>
#include <filesystem>
#include <functional>
#include <string>

#include "content/Settings.hpp"
#include "tests/support/TempFiles.hpp"

namespace testing_support {

// A PNG of width x height pixels, all of one colour.
void WritePng(const std::filesystem::path& path, unsigned width, unsigned height, sf::Color color);

// A short mono 16-bit sound of `samples` samples; the format follows the extension (.wav, .ogg).
void WriteSound(const std::filesystem::path& path, unsigned samples, unsigned sampleRate = 44100);

// The bundled font, for tests that need a real one.
std::filesystem::path BundledFont();

// An asset tree with every kind folder present and empty.
void MakeKindFolders(const std::filesystem::path& assetRoot);

// Runs work in a child process (forked: the test's state comes along) and returns what it
// returned, or a line starting "child:" when the child failed. For what the test process itself
// must not do: give up root, enter a namespace of its own. Exceptions work throws end up in that
// line.
std::string InChildProcess(const std::function<std::string()>& work);

// InChildProcess as the user "nobody" when the test runs as root, who reads every file whatever
// its mode.
std::string AsNobody(const std::function<std::string()>& work);

// The default settings, with ExecLocation the program path exe: its Assets folder is beside it.
Settings SettingsFor(const std::filesystem::path& exe);

// The process's peak resident memory since the last ResetPeakMemory, in KiB (Linux).
long PeakMemoryKiB();
void ResetPeakMemory();

}  // namespace testing_support

#pragma once

#include <filesystem>

// The application icon, 256 x 256 PNG with transparent rounded corners, written to out.
// MakeIcon draws Vaelmoor's own: the moon over a standing stone in the mist, the game's night.
// MakeIconFrom makes one from a picture of another game: its centre square, scaled to fit.
// Both throw std::runtime_error when the picture cannot be read or the icon written.
void MakeIcon(const std::filesystem::path& out);
void MakeIconFrom(const std::filesystem::path& picture, const std::filesystem::path& out);

#pragma once

// Why a media file did not load, and the line the game prints for it: one wording for the game's
// loaders, its tools and the browser shell, which judges the same bytes before the browser
// decodes them.

#include <string>

#include "content/AssetKinds.hpp"

struct LoadFailure {
    enum class Kind {
        kRefused,     // its header (or a PNG's data) shows it cannot work: detail says why
        kNoMemory,    // loading it ran out of memory
        kUnreadable,  // the media library cannot read it: detail is the reason it gave
    };
    Kind kind = Kind::kUnreadable;
    std::string detail;
    // What SFML printed, when the failure is SFML's own: printed again as it is.
    std::string said;
};

// The text of a failure to load for lack of memory.
inline constexpr char kNoMemoryDetail[] = "not enough memory";

// A failure of that kind, for that reason.
LoadFailure FailureOf(LoadFailure::Kind kind, std::string detail);

// The line SFML's loader of kind prints for a failure (with its line feed):
// `Failed to load image "path". Reason: detail`, `Failed to open sound file "path" (detail)`,
// `Failed to load font "path" (detail)`, `Failed to read text file "path" (detail)`; SFML's own
// words when it said them.
std::string FailureLine(AssetKind kind, const std::string& path, const LoadFailure& failure);

/*
 * Builds load failures and words them as a printable line, the asset kind choosing the wording
 * unless ready-made text was kept.
 */
#include "media/MediaFailure.hpp"

#include <utility>

LoadFailure FailureOf(LoadFailure::Kind kind, std::string detail) {
    LoadFailure failure;
    failure.kind = kind;
    // With said left empty, FailureLine composes its line from detail.
    failure.detail = std::move(detail);
    return failure;
}

std::string FailureLine(AssetKind kind, const std::string& path, const LoadFailure& failure) {
    // Returned untouched: path and detail are ignored and no line feed is added.
    if (!failure.said.empty()) {
        return failure.said;
    }
    const std::string quoted = "\"" + path + "\"";
    switch (kind) {
        case AssetKind::kImage:
            return "Failed to load image " + quoted + ". Reason: " + failure.detail + "\n";
        case AssetKind::kSound:
        case AssetKind::kMusic:
            return "Failed to open sound file " + quoted + " (" + failure.detail + ")\n";
        case AssetKind::kFont:
            return "Failed to load font " + quoted + " (" + failure.detail + ")\n";
        // Text and scene files share the wording after the switch.
        case AssetKind::kText:
        case AssetKind::kScene:
            break;
    }
    return "Failed to read text file " + quoted + " (" + failure.detail + ")\n";
}

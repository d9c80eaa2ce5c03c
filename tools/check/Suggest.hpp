#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

// The edit distance of two ids (insertions, deletions, substitutions).
std::size_t EditDistance(const std::string& a, const std::string& b);

// "; did you mean "X"?" for the key of candidates (a map) closest to wrong within a few edits,
// the smallest such key on a tie; or nothing.
template <typename Map>
std::string Suggest(const std::string& wrong, const Map& candidates) {
    std::string best;
    std::size_t bestDistance = std::min<std::size_t>(3, wrong.size() / 2 + 1);
    for (const auto& candidate : candidates) {
        const std::string& id = candidate.first;
        const std::size_t d = EditDistance(wrong, id);
        if (d < bestDistance || (d == bestDistance && !best.empty() && id < best)) {
            best = id;
            bestDistance = d;
        }
    }
    return best.empty() ? "" : "; did you mean \"" + best + "\"?";
}

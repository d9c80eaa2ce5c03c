#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

// The edit distance of two ids (insertions, deletions, substitutions).
std::size_t EditDistance(const std::string& a, const std::string& b);

// The closest of a set of ids to an id that names nothing, for "did you mean". Asking costs the
// ids that share a close enough beginning with the wrong one, not every id of the set: the ids are
// kept sorted, and the edit distance is worked out along their common prefixes, leaving every
// prefix already too far. Answers are kept, so a name mistyped many times costs once.
class Suggestions {
public:
    Suggestions() = default;
    template <typename Map>
    explicit Suggestions(const Map& candidates) {
        ids_.reserve(candidates.size());
        for (const auto& candidate : candidates) {
            ids_.push_back(candidate.first);
        }
        std::sort(ids_.begin(), ids_.end());
    }

    // "; did you mean "X"?" for the id closest to wrong within a few edits (fewer than 3, and
    // fewer than half of wrong's length plus one), the smallest such id on a tie; or nothing.
    std::string For(const std::string& wrong) const;

private:
    std::vector<std::string> ids_;  // sorted
    mutable std::unordered_map<std::string, std::string> answers_;
};

// Suggestions(candidates).For(wrong), for a single question.
template <typename Map>
std::string Suggest(const std::string& wrong, const Map& candidates) {
    return Suggestions(candidates).For(wrong);
}

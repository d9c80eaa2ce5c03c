#include "tools/check/Suggest.hpp"

#include <array>

namespace {

// The search over the sorted ids as over a tree of their prefixes. Each step down takes one
// more character of every id in a range and works out the next row of the edit distance table
// of wrong against that prefix; a row whose least entry is no better than the best answer so far
// ends the way down, as every longer prefix can only be further. Ranges are visited in sorted
// order, so the first id at the best distance is the smallest.
//
// Only a band of each row is worked out: an entry k places off the diagonal is at least k, and an
// answer must be closer than the limit, so entries at the limit or beyond never matter. A step
// costs the band's width, not wrong's length, and no step recurses: a wrong id or an id of
// 100 KB costs what its characters do.
class Search {
public:
    // Wide enough for any limit Suggestions::For sets (fewer than 3 edits).
    static constexpr std::size_t kMaxReach = 2;
    static constexpr std::size_t kWidth = 2 * kMaxReach + 1;
    static constexpr std::size_t kFar = static_cast<std::size_t>(-1) / 2;
    // Row d holds the distances of a prefix of length d to wrong's prefixes of length
    // d - kMaxReach .. d + kMaxReach; those that do not exist are kFar.
    using Band = std::array<std::size_t, kWidth>;

    Search(const std::vector<std::string>& ids, const std::string& wrong, std::size_t limit)
        : ids_(ids), wrong_(wrong), best_(limit) {}

    std::string Run() {
        Band row;
        for (std::size_t k = 0; k < kWidth; ++k) {
            row[k] = k >= kMaxReach && k - kMaxReach <= wrong_.size() ? k - kMaxReach : kFar;
        }
        // Depth first without recursion: an id may be as long as a scene file lets it be.
        std::vector<Step> steps{{0, ids_.size(), 0, row, false}};
        while (!steps.empty()) {
            Step& step = steps.back();
            if (!step.entered) {
                step.entered = true;
                // Sorted: the id that is the prefix itself, if any, comes first.
                if (step.begin < step.end && ids_[step.begin].size() == step.depth) {
                    const std::size_t distance = At(step.row, step.depth, wrong_.size());
                    if (distance < best_) {
                        best_ = distance;
                        answer_ = ids_[step.begin];
                    }
                    ++step.begin;
                }
            }
            if (step.begin == step.end) {
                steps.pop_back();
                continue;
            }
            // The next range of ids that share one more character, and their row.
            const std::size_t depth = step.depth;
            const char ch = ids_[step.begin][depth];
            const std::size_t begin = step.begin;
            std::size_t stop = begin + 1;
            while (stop < step.end && ids_[stop][depth] == ch) {
                ++stop;
            }
            step.begin = stop;
            Band next;
            if (NextRow(step.row, depth, ch, next) < best_) {
                steps.push_back({begin, stop, depth + 1, next, false});
            }
        }
        return answer_;
    }

private:
    // ids_[begin, end) share their first `depth` characters; row is the table's row for them.
    struct Step {
        std::size_t begin, end, depth;
        Band row;
        bool entered;  // the id that is the prefix itself looked at
    };

    // The entry of row (of prefix length depth) for wrong's prefix of length j: kFar off the band.
    std::size_t At(const Band& row, std::size_t depth, std::size_t j) const {
        return j + kMaxReach < depth || j > depth + kMaxReach ? kFar : row[j + kMaxReach - depth];
    }

    // The row of a prefix one character ch longer than that of row; returns its least entry.
    std::size_t NextRow(const Band& row, std::size_t depth, char ch, Band& next) const {
        std::size_t least = kFar;
        for (std::size_t k = 0; k < kWidth; ++k) {
            next[k] = kFar;
            if (depth + 1 + k < kMaxReach) {
                continue;  // before wrong's start
            }
            const std::size_t j = depth + 1 + k - kMaxReach;
            if (j > wrong_.size()) {
                continue;
            }
            if (j == 0) {
                next[k] = depth + 1;
            } else {
                const std::size_t change = wrong_[j - 1] != ch ? 1 : 0;
                const std::size_t left = k > 0 ? next[k - 1] : kFar;
                next[k] =
                    std::min({At(row, depth, j) + 1, left + 1, At(row, depth, j - 1) + change});
            }
            least = std::min(least, next[k]);
        }
        return least;
    }

    const std::vector<std::string>& ids_;
    const std::string& wrong_;
    std::size_t best_;  // an answer must be closer than this
    std::string answer_;
};

}  // namespace

std::size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            const std::size_t change = a[i - 1] != b[j - 1] ? 1 : 0;
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + change});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::string Suggestions::For(const std::string& wrong) const {
    const auto known = answers_.find(wrong);
    if (known != answers_.end()) {
        return known->second;
    }
    const std::size_t limit = std::min<std::size_t>(Search::kMaxReach + 1, wrong.size() / 2 + 1);
    const std::string best = Search(ids_, wrong, limit).Run();
    return answers_[wrong] = best.empty() ? "" : "; did you mean \"" + best + "\"?";
}

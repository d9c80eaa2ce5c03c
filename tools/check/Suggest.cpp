#include "tools/check/Suggest.hpp"

namespace {

// The search over the sorted ids as over a tree of their prefixes. Each step down takes one
// more character of every id in a range and works out the next row of the edit distance table
// of wrong against that prefix; a row whose least entry is no better than the best answer so far
// ends the way down, as every longer prefix can only be further. Ranges are visited in sorted
// order, so the first id at the best distance is the smallest.
class Search {
public:
    Search(const std::vector<std::string>& ids, const std::string& wrong, std::size_t limit)
        : ids_(ids), wrong_(wrong), best_(limit) {}

    std::string Run() {
        std::vector<std::size_t> row(wrong_.size() + 1);
        for (std::size_t j = 0; j < row.size(); ++j) {
            row[j] = j;
        }
        Visit(0, ids_.size(), 0, row);
        return answer_;
    }

private:
    // ids_[begin, end) share their first `depth` characters; row is the table's row for them.
    void Visit(std::size_t begin, std::size_t end, std::size_t depth,
               const std::vector<std::size_t>& row) {
        // Sorted: the id that is the prefix itself, if any, comes first.
        if (begin < end && ids_[begin].size() == depth) {
            if (row.back() < best_) {
                best_ = row.back();
                answer_ = ids_[begin];
            }
            ++begin;
        }
        std::vector<std::size_t> next(row.size());
        while (begin < end) {
            const char ch = ids_[begin][depth];
            std::size_t stop = begin + 1;
            while (stop < end && ids_[stop][depth] == ch) {
                ++stop;
            }
            next[0] = depth + 1;
            std::size_t least = next[0];
            for (std::size_t j = 1; j < row.size(); ++j) {
                const std::size_t change = wrong_[j - 1] != ch ? 1 : 0;
                next[j] = std::min({row[j] + 1, next[j - 1] + 1, row[j - 1] + change});
                least = std::min(least, next[j]);
            }
            if (least < best_) {
                Visit(begin, stop, depth + 1, next);
            }
            begin = stop;
        }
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
    const std::size_t limit = std::min<std::size_t>(3, wrong.size() / 2 + 1);
    const std::string best = Search(ids_, wrong, limit).Run();
    return answers_[wrong] = best.empty() ? "" : "; did you mean \"" + best + "\"?";
}

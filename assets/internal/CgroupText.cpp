/*
 * Turns the text of the kernel's control group files into processor counts, cgroup paths and
 * folders, without opening a file itself. A path from ProcessCgroupsOf and the mount of the same
 * hierarchy from CgroupMountsOf go together into CgroupFolders, which names the folders where a
 * quota may sit. The text of a quota goes to CpuMaxProcessors or CfsQuotaProcessors, which share
 * one parser and one rounding. Nothing is kept between calls.
 */
#include "assets/internal/CgroupText.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

namespace {

// Two separators in a row, or one at the end, give an empty part, and empty text gives a single
// empty one. The parts point into text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find_first_of(separators, start), text.size());
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// The words of text between blanks and line ends.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    for (std::string_view part : Split(text, " \t\n")) {
        if (!part.empty()) {
            words.push_back(part);
        }
    }
    return words;
}

// A whole word of decimal digits, above zero.
std::optional<std::uint64_t> Positive(std::string_view word) {
    if (word.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    const char* end = word.data() + word.size();
    // An unsigned from_chars takes no minus sign, so "-1" fails here just as "max" does. Comparing
    // stop with end rejects trailing characters, as in "100k", and a number past 64 bits sets
    // error.
    const auto [stop, error] = std::from_chars(word.data(), end, value);
    if (error != std::errc() || stop != end || value == 0) {
        return std::nullopt;
    }
    return value;
}

std::optional<unsigned> Processors(std::string_view quotaWord, std::string_view periodWord) {
    const std::optional<std::uint64_t> quota = Positive(quotaWord);
    const std::optional<std::uint64_t> period = Positive(periodWord);
    if (!quota || !period) {
        return std::nullopt;
    }
    // Adding 1 for a remainder avoids the overflow that adding to the quota first could cause:
    // 150000 per 100000 gives 1 + 1 = 2, and 50000 gives 0 + 1 = 1.
    const std::uint64_t whole = *quota / *period + (*quota % *period != 0 ? 1 : 0);
    constexpr std::uint64_t kMost = std::numeric_limits<unsigned>::max();
    // Clamped before the cast, which would wrap a huge quotient to a small count.
    return static_cast<unsigned>(std::min(whole, kMost));
}

// mountinfo writes a blank, a tab, a line end and a backslash in a path as \040, \011, \012, \134.
std::string Unescaped(std::string_view field) {
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        const auto octal = [&](std::size_t at) { return field[at] >= '0' && field[at] <= '7'; };
        // A backslash without three octal digits after it is copied as it stands. For \040 the sum
        // is 0 * 64 + 4 * 8 + 0 = 32, a blank.
        if (field[i] == '\\' && i + 3 < field.size() && octal(i + 1) && octal(i + 2) &&
            octal(i + 3)) {
            text += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                      (field[i + 3] - '0'));
            i += 3;
        } else {
            text += field[i];
        }
    }
    return text;
}

// The names of an absolute path; none for a relative one or one that climbs ("." or "..").
std::optional<std::vector<std::string_view>> Names(std::string_view path) {
    if (path.empty() || path.front() != '/') {
        return std::nullopt;
    }
    std::vector<std::string_view> names;
    for (std::string_view name : Split(path, "/")) {
        if (name == "." || name == "..") {
            return std::nullopt;
        }
        // The part before the leading slash is empty, so "/" gives an empty list, which is a valid
        // path and not nullopt.
        if (!name.empty()) {
            names.push_back(name);
        }
    }
    return names;
}

// Compares whole items, so "cpu" is not found in "cpuset,cpuacct".
bool Lists(std::string_view commaList, std::string_view name) {
    for (std::string_view item : Split(commaList, ",")) {
        if (item == name) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<unsigned> CpuMaxProcessors(std::string_view cpuMax) {
    const std::vector<std::string_view> words = Words(cpuMax);
    if (words.size() != 2) {
        return std::nullopt;
    }
    return Processors(words[0], words[1]);
}

std::optional<unsigned> CfsQuotaProcessors(std::string_view quotaUs, std::string_view periodUs) {
    const std::vector<std::string_view> quota = Words(quotaUs);
    const std::vector<std::string_view> period = Words(periodUs);
    if (quota.size() != 1 || period.size() != 1) {
        return std::nullopt;
    }
    return Processors(quota[0], period[0]);
}

ProcessCgroups ProcessCgroupsOf(std::string_view procSelfCgroup) {
    ProcessCgroups cgroups;
    for (std::string_view line : Split(procSelfCgroup, "\n")) {
        const std::size_t first = line.find(':');
        // With no first colon the search starts at npos and finds nothing, so testing second
        // covers both. Later colons stay in the path.
        const std::size_t second = line.find(':', first == line.npos ? first : first + 1);
        if (second == line.npos || second + 1 >= line.size() || line[second + 1] != '/') {
            continue;
        }
        const std::string_view hierarchy = line.substr(0, first);
        const std::string_view controllers = line.substr(first + 1, second - first - 1);
        const std::string path(line.substr(second + 1));
        if (hierarchy == "0" && controllers.empty()) {
            // value_or keeps a path already found, so the first matching line wins.
            cgroups.unified = cgroups.unified.value_or(path);
        } else if (Lists(controllers, "cpu")) {
            cgroups.cpu = cgroups.cpu.value_or(path);
        }
    }
    return cgroups;
}

CgroupMounts CgroupMountsOf(std::string_view mountInfo) {
    CgroupMounts mounts;
    for (std::string_view line : Split(mountInfo, "\n")) {
        // id parent major:minor root folder options [optional fields...] - type source options
        const std::vector<std::string_view> fields = Split(line, " ");
        // The optional fields start at index 6 and vary in number, so the type, source and options
        // can only be found by counting from the lone dash.
        std::size_t dash = 6;
        while (dash < fields.size() && fields[dash] != "-") {
            ++dash;
        }
        if (dash + 3 >= fields.size()) {
            continue;
        }
        const std::string_view type = fields[dash + 1];
        const CgroupMount mount{Unescaped(fields[3]), Unescaped(fields[4])};
        if (type == "cgroup2" && !mounts.unified) {
            mounts.unified = mount;
        } else if (type == "cgroup" && Lists(fields[dash + 3], "cpu") && !mounts.cpu) {
            mounts.cpu = mount;
        }
    }
    return mounts;
}

std::vector<std::string> CgroupFolders(const CgroupMount& mount, std::string_view path) {
    const std::optional<std::vector<std::string_view>> names = Names(path);
    const std::optional<std::vector<std::string_view>> root = Names(mount.root);
    // A path outside the mount's root (a cgroup namespace writes those with "..") is a cgroup
    // the mount does not show.
    if (!names || !root || names->size() < root->size() ||
        !std::equal(root->begin(), root->end(), names->begin())) {
        return {};
    }
    std::vector<std::string> folders;
    // Runs from the full path down to the mount's root. With root "/a", folder "/m" and path
    // "/a/b/c" it gives "/m/b/c", "/m/b", "/m". The test comes before the decrement, so a root of
    // no names ends the loop too.
    for (std::size_t depth = names->size() + 1; depth-- > root->size();) {
        std::string folder = mount.folder;
        for (std::size_t i = root->size(); i < depth; ++i) {
            // A mount folder that already ends in a slash, such as "/", gets no second one.
            if (folder.empty() || folder.back() != '/') {
                folder += '/';
            }
            folder += (*names)[i];
        }
        folders.push_back(folder);
    }
    return folders;
}

/*
 * Judges a bare file name by its text alone, without looking at the disk; letter case counts.
 */
#include "tools/preview/EditorFiles.hpp"

namespace {

bool StartsWith(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

bool EndsWith(const std::string& text, const std::string& end) {
    // The size test comes first: on a shorter text the unsigned subtraction would wrap round and
    // compare would throw std::out_of_range.
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// vim's swap files: ".name.swp", and ".swo" down to ".swa" when those are taken.
bool IsSwapFile(const std::string& name) {
    const std::size_t n = name.size();
    return n >= 4 && name[0] == '.' && EndsWith(name.substr(0, n - 1), ".sw") &&
           name[n - 1] >= 'a' && name[n - 1] <= 'p';
}

}  // namespace

bool IsEditorFile(const std::string& name) {
    // The length test keeps a lone "#" from matching as both its own start and end.
    return name == "4913" || EndsWith(name, "~") || StartsWith(name, ".#") ||
           (name.size() >= 2 && name.front() == '#' && name.back() == '#') ||
           StartsWith(name, ".goutputstream-") || EndsWith(name, "___jb_tmp___") ||
           EndsWith(name, "___jb_old___") || EndsWith(name, ".tmp") || IsSwapFile(name);
}

/*
 * Gives the passes of a check their common way to record findings and word them. A pass that holds
 * a JSON pointer calls AddAt, which has the SceneFile turn it into a line and column and hands the
 * rest to Add. Add appends to result.findings in call order, without sorting or merging.
 */
#include "tools/check/Tree.hpp"

#include <system_error>

#include "content/Files.hpp"
#include "scenes/Utf8.hpp"

namespace fs = std::filesystem;

std::string Quote(const std::string& text) {
    return "\"" + text + "\"";
}

std::string FolderPath(const fs::path& root, const std::string& folder) {
    std::string path = PathString(root / folder);
    // Joining an empty folder to "Assets" gives "Assets/", cut back here to "Assets"; the size
    // test leaves a bare "/" whole.
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

std::string LinkNote(const fs::path& root, const std::vector<std::string>& paths) {
    std::string note;
    for (const std::string& path : paths) {
        std::error_code error;
        const fs::path target = fs::read_symlink(PathOf(path), error);
        // read_symlink fails for anything but a link, so ordinary files add nothing.
        if (!error) {
            // lexically_relative works on the spelling alone; resolving the path would name the
            // target instead of the link.
            note += "; " + PathString(PathOf(path).lexically_relative(root)) + " is a link to " +
                    PathString(target);
        }
    }
    return note;
}

void CheckedTree::Add(const std::string& file, TextPosition at, Severity severity, std::string rule,
                      std::string message) {
    result.findings.push_back(
        {file, at.line, at.column, severity, std::move(message), std::move(rule)});
}

void CheckedTree::AddAt(const SceneFile& file, const std::string& pointer, Severity severity,
                        std::string rule, std::string message) {
    Add(file.path, file.PositionOf(pointer), severity, std::move(rule), std::move(message));
}

TextPosition SceneFile::PositionOf(const std::string& pointer) const {
    return (positions ? positions->Locate(pointer) : LocateJsonPointer(text, pointer)).position;
}

void CheckByteOrderMark(CheckedTree& tree, const std::string& path, const std::string& text) {
    if (HasByteOrderMark(text)) {
        tree.Add(path, {}, Severity::kWarning, "byte-order-mark",
                 "starts with a UTF-8 byte-order mark (bytes EF BB BF), which some editors write: "
                 "the game drops it, but other programs may show it as a character; save the "
                 "file as UTF-8 without a byte-order mark");
    }
}

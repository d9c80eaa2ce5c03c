/*
 * Walks an asset folder and plans which of its folders and files a package carries, then can copy
 * that plan to a new place. One planner object makes a single recursive walk in which names,
 * links, folders and files all add to the same shipment, as entries to carry or as findings. A
 * folder is listed before anything within it, and the copy relies on that order. The copy does not
 * ask whether the plan is fit to ship; that is a separate question for the caller.
 */
#include "tools/check/Shipment.hpp"

#include <map>
#include <set>
#include <system_error>

#include "content/Files.hpp"
#include "content/Settings.hpp"
#include "tools/check/Names.hpp"
#include "tools/check/Tree.hpp"

namespace fs = std::filesystem;

namespace {

// The kind folders, relative to the tree, from the settings' folder values ("Sprites/").
std::set<std::string> KindFolders() {
    std::set<std::string> kinds;
    for (const auto& [key, value] : DefaultSettings()) {
        const std::string suffix = "Dir";
        // The size test comes first so that the subtraction cannot wrap; a key that is just "Dir"
        // is not taken.
        if (key.size() > suffix.size() &&
            key.compare(key.size() - suffix.size(), suffix.size(), suffix) == 0) {
            // Normalising keeps a trailing slash, so it is stripped below: "Sprites/" becomes
            // "Sprites", the form in which Visit builds its paths and looks them up.
            std::string folder = PathString(PathOf(value).lexically_normal());
            while (!folder.empty() && folder.back() == '/') {
                folder.pop_back();
            }
            kinds.insert(folder);
        }
    }
    return kinds;
}

// Whether path lies in folder (both canonical).
bool IsUnder(const fs::path& path, const fs::path& folder) {
    // Compares whole path components, not characters: from /a/tree, /a/tree/x gives "x", but
    // /a/treehouse/x gives "../treehouse/x" and is outside. The result is empty when no relative
    // path exists.
    const fs::path relative = path.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

// Gives the target as the link spells it, unresolved, so that a link leading nowhere can still be
// described.
std::string LinkText(const fs::path& link) {
    std::error_code error;
    const fs::path target = fs::read_symlink(link, error);
    return error ? "?" : PathString(target);
}

// Good for one walk, since Run moves the shipment out. The severity passed in applies to the
// findings of CheckName; the others set their own.
class Planner {
public:
    Planner(const fs::path& root, Severity names)
        : root_(root), kinds_(KindFolders()), names_(names) {
        std::error_code error;
        // Link compares resolved targets with this path, so the root must be resolved too. If that
        // fails, the absolute path stands in.
        canonicalRoot_ = fs::canonical(root, error);
        if (error) {
            canonicalRoot_ = fs::absolute(root).lexically_normal();
        }
    }

    Shipment Run() {
        Visit(root_, "", false, false);
        return std::move(shipment_);
    }

private:
    void Add(const std::string& relative, Severity severity, const char* rule,
             std::string message) {
        shipment_.findings.push_back(
            {PathString(root_ / relative), 1, 1, severity, std::move(message), rule});
    }

    // The faults of one name in a folder, against the names seen there before it (by case
    // folded). longAbove: a folder above is too long already, and named so.
    bool CheckName(const std::string& name, const std::string& path, bool longAbove,
                   std::map<std::u32string, std::string>& seen) {
        const std::string shown = ShownName(name);
        if (const std::string fault = PackageNameFault(name); !fault.empty()) {
            Add(path, names_, "package-name", Quote(shown) + " " + fault + "; rename it");
        } else if (const std::string windows = WindowsNameFault(name); !windows.empty()) {
            Add(path, names_, "windows-name",
                Quote(shown) + " " + windows + "; the Windows zip cannot carry it: rename it");
        }
        // The first spelling stays in the map, so a third colliding name is also reported against
        // the first one.
        const auto [first, fresh] = seen.emplace(CaseFolded(name), name);
        if (!fresh) {
            Add(path, names_, "case-collision",
                Quote(shown) + " and " + Quote(ShownName(first->second)) +
                    " differ only in case: on Windows they are one name, and one of them is lost; "
                    "rename one");
        }
        const std::size_t length = WindowsLength(path);
        // A path of exactly the budget passes. The result is handed down to the entries below, so
        // one overlong folder gives one finding instead of one for everything in it.
        if (!longAbove && length > kWindowsPathBudget) {
            Add(path, names_, "long-path",
                "a path of " + std::to_string(length) + " characters under the asset folder, " +
                    "more than the " + std::to_string(kWindowsPathBudget) +
                    " the Windows game opens wherever its zip is unpacked (its path there is "
                    "limited to 260): shorten it");
            return true;
        }
        return longAbove;
    }

    void Visit(const fs::path& folder, const std::string& relative, bool inKind, bool longAbove) {
        std::error_code error;
        fs::directory_iterator it(folder, error);
        std::map<std::u32string, std::string> seen;
        // Failing to open the folder skips the loop and failing to advance ends it; both reach the
        // test after it, and entries already seen stay in the plan.
        for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
            const std::string name = PathString(it->path().filename());
            const std::string path = relative.empty() ? name : relative + "/" + name;
            // Kind folders are not looked for inside one another: once within one, the flag stays
            // false.
            const bool kindFolder = !inKind && kinds_.count(path) > 0;
            const bool tooLong = CheckName(name, path, longAbove, seen);
            if (NamesADevice(PathString(it->path()))) {
                continue;  // here, asking about it would open the device
            }
            std::error_code ignored;
            // Does not follow links, so that a link to a folder goes to Link and is not entered
            // here as a plain folder.
            const fs::file_status own = it->symlink_status(ignored);
            if (fs::is_symlink(own)) {
                Link(it->path(), path, inKind, kindFolder, tooLong);
            } else if (fs::is_directory(own)) {
                // Must precede the recursion: CopyShipment makes one level at a time and needs the
                // parent first.
                shipment_.folders.push_back(path);
                Visit(it->path(), path, inKind || kindFolder, tooLong);
            } else if (fs::is_regular_file(own)) {
                shipment_.files.push_back({path, it->path()});
            } else if (!inKind) {
                Add(path, Severity::kWarning, "special-file",
                    "not a file or a folder (a FIFO, a device or a socket): the packages leave "
                    "it out");
            }
        }
        if (error) {
            // Recorded inside kind folders too, where no finding is added, which is why Shippable
            // tests this list as well as the findings.
            shipment_.unread.push_back(relative.empty() ? "." : relative);
            if (!inKind) {
                Add(relative, Severity::kError, "unreadable-folder",
                    "cannot be read (" + error.message() + "): the packages cannot carry it");
            }
        }
    }

    void Link(const fs::path& link, const std::string& path, bool inKind, bool kindFolder,
              bool longAbove) {
        std::error_code error;
        // Follows the link, unlike the query in Visit, so this is the type and the permissions of
        // the final target.
        const fs::file_status target = fs::status(link, error);
        if (fs::is_directory(target)) {
            if (kindFolder) {
                // The game walks a kind folder through a link as it walks it in place.
                shipment_.folders.push_back(path);
                // Passing true for inKind means no further folder link is entered below, so links
                // that form a cycle cannot make the walk endless.
                Visit(link, path, true, longAbove);
            } else {
                Add(path, Severity::kWarning, "folder-link",
                    "a link to a folder (" + LinkText(link) +
                        "): the game does not enter it, and the packages leave it out");
            }
            return;
        }
        if (!fs::is_regular_file(target)) {
            if (!inKind) {
                Add(path, Severity::kWarning, "broken-link",
                    "a link that leads nowhere or to no file (" + LinkText(link) +
                        "): the packages leave it out");
            }
            return;
        }
        // Resolves the whole chain of links; a target that cannot be resolved counts as outside.
        const fs::path real = fs::canonical(link, error);
        const bool inside = !error && IsUnder(real, canonicalRoot_);
        if (inside) {
            shipment_.files.push_back({path, link});
        } else if (!inKind) {
            Add(path, Severity::kError, "link-outside",
                "a link out of the tree (to " + LinkText(link) +
                    ") outside the kind folders: the game never reads it, and the packages "
                    "carry nothing from outside the tree but what links in kind folders lead "
                    "to; copy the file in");
        } else if ((target.permissions() & fs::perms::others_read) == fs::perms::none) {
            Add(path, Severity::kError, "link-unreadable",
                "a link to " + PathString(real) +
                    ", outside the tree, which not everyone may read: the packages would give "
                    "it to every player, readable by all; copy in what you mean to ship");
        } else {
            // A link in a kind folder to a file outside the tree that others may read is carried,
            // as the file's content.
            shipment_.files.push_back({path, link});
        }
    }

    // The root as given, used for walking and for the paths in findings; the resolved one serves
    // just to place link targets.
    const fs::path root_;
    const std::set<std::string> kinds_;
    const Severity names_;
    fs::path canonicalRoot_;
    Shipment shipment_;
};

}  // namespace

// With names at kError, a single name fault makes Shippable refuse the plan; at a lower severity
// it is reported without blocking.
Shipment PlanShipment(const fs::path& root, Severity names) {
    return Planner(root, names).Run();
}

bool Shippable(const Shipment& shipment) {
    return shipment.unread.empty() && CountSeverity(shipment.findings, Severity::kError) == 0;
}

// Returns an empty string on success, otherwise the first failure; what was copied before it stays
// in place.
std::string CopyShipment(const Shipment& shipment, const fs::path& to) {
    std::error_code error;
    // An existing folder yields false without an error, so it is refused too and nothing is mixed
    // into old content.
    if (!fs::create_directory(to, error) || error) {
        return "cannot make " + PathString(to) + (error ? ": " + error.message() : ": it exists");
    }
    for (const std::string& folder : shipment.folders) {
        if (fs::create_directory(to / folder, error); error) {
            return "cannot make " + PathString(to / folder) + ": " + error.message();
        }
    }
    // Without copy options an existing destination is an error, so two entries that land on one
    // name stop the copy instead of overwriting.
    for (const ShippedFile& file : shipment.files) {
        // Following a link: its content, under its own name.
        if (fs::copy_file(file.from, to / file.path, error); error) {
            return "cannot copy " + PathString(file.from) + ": " + error.message();
        }
    }
    return "";
}

#include "tools/metadata/GameMetadata.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "scenes/Utf8.hpp"
#include "tools/check/JsonLocate.hpp"
#include "tools/check/Suggest.hpp"

namespace fs = std::filesystem;

namespace {

// Why a value cannot be taken: the message that ends the reading.
struct Refusal {
    std::string message;
};

std::string Hex4(char32_t code) {
    char out[16];
    std::snprintf(out, sizeof out, "%04X", static_cast<unsigned>(code));
    return out;
}

// What text holds that no value may, or empty: the C0 and C1 controls and DEL, the line and
// paragraph separators (a line break to XML and desktop readers), and the bidirectional
// controls, which make a text read otherwise than it is (and which GCC refuses in the window
// title's source).
std::string FaultOf(const std::string& text) {
    for (const char32_t c : DecodeUtf8(text)) {
        if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029) {
            return "a line break or another control character (U+" + Hex4(c) + ")";
        }
        if (c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
            (c >= 0x2066 && c <= 0x2069)) {
            return "a bidirectional control character (U+" + Hex4(c) +
                   "), which makes the text read otherwise than it is";
        }
    }
    return "";
}

std::size_t Length(const std::string& text) {
    return DecodeUtf8(text).size();
}

// The patterns hold bytes: the same whatever the locale, as the characters they name are ASCII.
bool Matches(const std::string& text, const char* pattern) {
    return std::regex_match(text, std::regex(pattern, std::regex::extended));
}

std::string Join(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& word : words) {
        out += (out.empty() ? "" : " ") + word;
    }
    return out;
}

// The absolute path of the folder that holds file, without "." or ".." parts.
std::string Folder(const std::string& file) {
    const fs::path parent = fs::path(file).parent_path();
    std::string folder =
        fs::absolute(parent.empty() ? fs::path(".") : parent).lexically_normal().string();
    if (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder;
}

// The maintainer's name: what comes before the last " <".
std::string NameOf(const std::string& maintainer) {
    const std::size_t at = maintainer.rfind(" <");
    return at == std::string::npos ? maintainer : maintainer.substr(0, at);
}

class Reader {
public:
    explicit Reader(const MetadataSources& sources) : sources_(sources) {}

    GameMetadata Read() {
        std::error_code error;
        const bool fileExists = fs::exists(sources_.file, error);
        if (fileExists) {
            ReadFile();
        }
        for (const auto& [key, value] : sources_.options) {
            Take(key, value, "--" + key);
        }
        const auto maintainer = given_.find("maintainer");
        if ((maintainer == given_.end() || maintainer->second.value.empty()) &&
            !sources_.debFullName.empty() && !sources_.debEmail.empty()) {
            Take("maintainer", sources_.debFullName + " <" + sources_.debEmail + ">",
                 "DEBFULLNAME <DEBEMAIL>");
        }
        where_ =
            fileExists ? fs::path(sources_.file).filename().string() : std::string("the options");
        GameMetadata metadata{Value("title", sources_.name),
                              Value("version", sources_.defaultVersion),
                              Value("summary"),
                              Value("description"),
                              Value("icon"),
                              Value("id"),
                              Value("maintainer"),
                              Value("licence"),
                              Value("homepage"),
                              ""};
        Check(metadata);
        metadata.copyright = NameOf(metadata.maintainer);
        return metadata;
    }

private:
    struct Given {
        std::string value;
        std::string by;  // the option or variables it came from; empty: the file
        std::string fault;
    };

    [[noreturn]] static void Refuse(std::string message) { throw Refusal{std::move(message)}; }

    void ReadFile() {
        const std::string& file = sources_.file;
        std::error_code error;
        if (!fs::is_regular_file(file, error)) {
            Refuse(file + " is not a file");
        }
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        const std::string text = bytes.str();
        if (!in || !IsUtf8(text)) {
            Refuse(file + " is not UTF-8 text");
        }
        // Ordered: the keys are checked in the order the author wrote them.
        nlohmann::ordered_json document;
        try {
            document = nlohmann::ordered_json::parse(text);
        } catch (const nlohmann::json::exception& e) {
            std::string reason = e.what();
            const std::size_t prefix = reason.find("] ");
            if (reason.rfind("[json.exception.", 0) == 0 && prefix != std::string::npos) {
                reason.erase(0, prefix + 2);
            }
            // The library says where a syntax error is, but not where a number too large is.
            const JsonLocation number = LocateOverflowingNumber(text);
            if (number.found) {
                reason += " at line " + std::to_string(number.position.line) + ", column " +
                          std::to_string(number.position.column);
            }
            Refuse(file + ": " + reason);
        }
        if (!document.is_object()) {
            Refuse(file + ": the file must hold one JSON object");
        }
        const std::vector<std::string>& keys = GameMetadataKeys();
        for (const auto& [key, value] : document.items()) {
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
                Refuse(file + ": unknown key \"" + key + "\"" + Suggestion(key) +
                       "; the keys are: " + Join(keys));
            }
            if (!value.is_string()) {
                Refuse(file + ": \"" + key + "\" must be a string");
            }
            std::string taken = value.get<std::string>();
            if (key == "icon" && !taken.empty() && taken[0] != '/') {
                // From the file's folder, as the author wrote it.
                taken = Folder(file) + "/" + taken;
            }
            given_[key] = {taken, "", FaultOf(taken)};
        }
    }

    // "; did you mean "K"?" for the known key the wrong one is closest to, in any case.
    static std::string Suggestion(const std::string& key) {
        static const Suggestions kKeys = [] {
            std::map<std::string, bool> keys;
            for (const std::string& known : GameMetadataKeys()) {
                keys[known] = true;
            }
            return Suggestions(keys);
        }();
        std::string lower = key;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        });
        return kKeys.For(lower);
    }

    void Take(const std::string& key, const std::string& value, const std::string& by) {
        if (!IsUtf8(value)) {
            Refuse(by + " is not UTF-8 text");
        }
        given_[key] = {value, by, FaultOf(value)};
    }

    std::string Value(const std::string& key, const std::string& fallback = "") const {
        const auto found = given_.find(key);
        return found == given_.end() ? fallback : found->second.value;
    }

    // The value of key as a message names it: the option ("--version"), or the file's key
    // ('game.json: "version"').
    std::string What(const std::string& key) const {
        const auto found = given_.find(key);
        if (found != given_.end() && !found->second.by.empty()) {
            return found->second.by;
        }
        return where_ + ": \"" + key + "\"";
    }

    void Check(const GameMetadata& m) const {
        const std::array<const std::string*, 9> values{&m.title,       &m.version, &m.summary,
                                                       &m.description, &m.icon,    &m.id,
                                                       &m.maintainer,  &m.licence, &m.homepage};
        const std::vector<std::string>& keys = GameMetadataKeys();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const auto found = given_.find(keys[i]);
            if (found != given_.end() && !found->second.fault.empty()) {
                Refuse(What(keys[i]) + " holds " + found->second.fault);
            }
            // The characters CMake and the desktop entry take for their own; a contact's
            // brackets are its form.
            if (keys[i] != "maintainer" &&
                values[i]->find_first_of(";<>&\\") != std::string::npos) {
                Refuse(What(keys[i]) + " holds one of ; < > & \\, which the packages cannot carry");
            }
        }
        // The description is a line of the manual page, where a line beginning so is a request.
        if (!m.description.empty() && (m.description[0] == '.' || m.description[0] == '\'')) {
            Refuse(What("description") + " begins with \".\" or \"'\"");
        }
        if (m.title.empty()) {
            Refuse(What("title") + " is empty");
        }
        if (Length(m.title) > 60) {
            Refuse(What("title") + " is longer than 60 characters");
        }
        if (!Matches(m.version, "[0-9][A-Za-z0-9.+~]*")) {
            Refuse(What("version") + " \"" + m.version +
                   "\" must begin with a digit and hold only letters, digits, \".\", \"+\" and "
                   "\"~\" (1.0, 2.1.3, 1.0~beta1)");
        }
        const std::size_t summaryLength = Length(m.summary);
        if (summaryLength > 80) {
            Refuse(What("summary") + " is " + std::to_string(summaryLength) +
                   " characters long; keep it to one line of 80 at most");
        }
        // Debian's rules for a package's synopsis, which lintian holds packages to.
        if (Matches(m.summary, "([Aa]|[Aa][Nn]|[Tt][Hh][Ee]) .*")) {
            Refuse(What("summary") +
                   " begins with an article; begin with what the game is (\"Short story game of "
                   "a night on the moor\")");
        }
        if (!m.summary.empty() && m.summary.back() == '.') {
            Refuse(What("summary") + " ends with a full stop");
        }
        if (!m.icon.empty()) {
            CheckIcon(m.icon);
        }
        if (!m.id.empty() &&
            !Matches(m.id, "[A-Za-z][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*){2,}")) {
            Refuse(What("id") + " \"" + m.id +
                   "\" must be a reverse domain name of three parts or more, each a letter or "
                   "\"_\" first, then letters, digits or \"_\" (org.example.MoorLight)");
        }
        if (!m.maintainer.empty() &&
            !Matches(m.maintainer, "[^<>;@]+ <[^[:space:]<>;@]+@[^[:space:]<>;@]+>")) {
            Refuse(What("maintainer") +
                   " must be a name and a mail address: \"Ann Author <ann@example.org>\"");
        }
        // In a Debian contact (RFC 5322) these quote, escape, list, comment or group: the name
        // would read as another (lintian: malformed-contact).
        if (NameOf(m.maintainer).find_first_of("\"\\,()[]:") != std::string::npos) {
            Refuse(What("maintainer") +
                   " has a name holding one of \" \\ , ( ) [ ] :, which a Debian contact cannot "
                   "carry as it stands");
        }
        if (!m.licence.empty() &&
            !Matches(m.licence, "[A-Za-z0-9.+-]+( (AND|OR|WITH) [A-Za-z0-9.+-]+)*")) {
            Refuse(What("licence") + " \"" + m.licence +
                   "\" must be an SPDX licence name such as CC-BY-4.0 or CC-BY-SA-4.0 OR MIT");
        }
        if (!m.homepage.empty() && !Matches(m.homepage, "https?://[^[:space:]<>\";]+")) {
            Refuse(What("homepage") + " must be an http:// or https:// address");
        }
    }

    void CheckIcon(const std::string& icon) const {
        std::error_code error;
        if (!fs::is_regular_file(icon, error)) {
            Refuse(What("icon") + ": no file " + icon);
        }
        static const char kPng[] = "\x89PNG\r\n\x1a\n";
        char head[8] = {};
        std::ifstream in(icon, std::ios::binary);
        in.read(head, sizeof head);
        if (in.gcount() != 8 || !std::equal(head, head + 8, kPng)) {
            Refuse(What("icon") + ": " + icon + " is not a PNG picture");
        }
    }

    const MetadataSources& sources_;
    std::map<std::string, Given> given_;
    std::string where_;
};

}  // namespace

const std::vector<std::string>& GameMetadataKeys() {
    static const std::vector<std::string> kKeys{"title",       "version", "summary",
                                                "description", "icon",    "id",
                                                "maintainer",  "licence", "homepage"};
    return kKeys;
}

MetadataResult ReadGameMetadata(const MetadataSources& sources) {
    try {
        return {Reader(sources).Read(), ""};
    } catch (const Refusal& refusal) {
        return {{}, refusal.message};
    }
}

#include "tools/check/Finding.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <tuple>

#include "scenes/Utf8.hpp"

const char* SeverityName(Severity severity) {
    return severity == Severity::kError ? "error" : "warning";
}

std::size_t CountSeverity(const std::vector<Finding>& findings, Severity severity) {
    return static_cast<std::size_t>(
        std::count_if(findings.begin(), findings.end(),
                      [severity](const Finding& f) { return f.severity == severity; }));
}

void SortFindings(std::vector<Finding>& findings) {
    std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
        return std::tie(a.file, a.line, a.column) < std::tie(b.file, b.line, b.column);
    });
}

namespace {

// Characters that end or break a line, or change how the rest of it shows: the C0 and C1
// controls, DEL, the Unicode line and paragraph separators, the bidirectional controls.
bool Breaks(char32_t code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x2028 || code == 0x2029 ||
           code == 0x200E || code == 0x200F || (code >= 0x202A && code <= 0x202E) ||
           (code >= 0x2066 && code <= 0x2069);
}

std::string Hex(unsigned value, int digits) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
        out += kDigits[(value >> shift) & 0xF];
    }
    return out;
}

// text with every character that Breaks escaped as C writes it (\n, \t, \r, \x1b; \u2028 above
// U+007F); quoted also escapes backslashes and quotes. Bytes that are not UTF-8 stay: they break
// no line. Returns whether anything was escaped.
bool Escape(const std::string& text, bool quoted, std::string& out) {
    bool escaped = false;
    for (std::size_t at = 0; at < text.size();) {
        char32_t code = 0;
        const std::size_t length = Utf8SequenceAt(text, at, code);
        if (length == 0) {
            out += text[at++];  // shown as U+FFFD, by a terminal as by the preview's panel
            continue;
        }
        if (Breaks(code)) {
            escaped = true;
            out += code == '\n'   ? "\\n"
                   : code == '\t' ? "\\t"
                   : code == '\r' ? "\\r"
                   : code < 0x80  ? "\\x" + Hex(code, 2)
                                  : "\\u" + Hex(code, 4);
        } else if (quoted && (code == '\\' || code == '"')) {
            out += '\\';
            out += static_cast<char>(code);
        } else {
            out.append(text, at, length);
        }
        at += length;
    }
    return escaped;
}

// A path as it is, or, when it holds what Escape escapes or begins with a quote, between quotes
// with backslashes and quotes escaped too, as git prints such paths: a path that is not quoted is
// exactly its bytes (a Windows path keeps its backslashes), and one that is reads back
// unambiguously.
std::string PrintedPath(const std::string& path) {
    std::string plain;
    if (!Escape(path, false, plain) && (path.empty() || path[0] != '"')) {
        return path;
    }
    std::string quoted = "\"";
    Escape(path, true, quoted);
    return quoted + "\"";
}

}  // namespace

std::string FormatFinding(const Finding& f) {
    std::string message;
    Escape(f.message, false, message);
    return PrintedPath(f.file) + ":" + std::to_string(f.line) + ":" + std::to_string(f.column) +
           ": " + SeverityName(f.severity) + ": " + message + " [" + f.rule + "]";
}

namespace {

// Adds an "s" for any count but 1: "0 errors", "1 error", "2 errors".
std::string Counted(std::size_t count, const std::string& noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

}  // namespace

std::string FormatSummary(const std::vector<Finding>& findings, std::size_t fileCount) {
    return Counted(CountSeverity(findings, Severity::kError), "error") + ", " +
           Counted(CountSeverity(findings, Severity::kWarning), "warning") + " in " +
           Counted(fileCount, "file");
}

std::string FormatFindingsJson(const std::vector<Finding>& findings) {
    nlohmann::json array = nlohmann::json::array();
    for (const Finding& f : findings) {
        // Each inner pair starts with a string, so the library builds an object, not an array of
        // arrays. No findings at all give "[]".
        array.push_back({{"file", f.file},
                         {"line", f.line},
                         {"column", f.column},
                         {"severity", SeverityName(f.severity)},
                         {"message", f.message},
                         {"rule", f.rule}});
    }
    // Replace, not throw, should a message carry bytes that are not UTF-8.
    return array.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

/*
 * Counts, orders and prints findings, as lines for people and editors or as JSON for programs. The
 * functions keep no state and leave the order alone except for SortFindings, so a caller that
 * wants sorted output sorts first.
 */
#include "tools/check/Finding.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <tuple>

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

std::string FormatFinding(const Finding& f) {
    return f.file + ":" + std::to_string(f.line) + ":" + std::to_string(f.column) + ": " +
           SeverityName(f.severity) + ": " + f.message + " [" + f.rule + "]";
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

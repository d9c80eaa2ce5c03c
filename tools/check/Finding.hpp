#pragma once

#include <cstddef>
#include <string>
#include <vector>

// error: the game stops, crashes, or cannot start or end; warning: it shows or plays wrong.
enum class Severity { kError, kWarning };

// One problem of an asset tree, where an editor can jump to it.
struct Finding {
    std::string file;  // as the walk names it: the asset root joined with the entry's path
    int line = 1;
    int column = 1;
    Severity severity = Severity::kWarning;
    std::string message;
    std::string rule;  // a short fixed name, for filtering ("unknown-texture")
};

const char* SeverityName(Severity severity);
std::size_t CountSeverity(const std::vector<Finding>& findings, Severity severity);

// Orders findings by file, then line and column, so output is stable across file systems.
void SortFindings(std::vector<Finding>& findings);

// "path:line:column: error: message [rule]", the form compilers print and editors read.
std::string FormatFinding(const Finding& finding);

// "2 errors, 3 warnings in 14 files".
std::string FormatSummary(const std::vector<Finding>& findings, std::size_t fileCount);

// A JSON array of objects with file, line, column, severity, message and rule.
std::string FormatFindingsJson(const std::vector<Finding>& findings);

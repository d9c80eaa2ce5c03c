/*
 * Writes the line to std::cerr, which flushes by itself; title goes unused.
 */
#include "app/StopReport.hpp"

#include <iostream>

void ReportStop(const std::string& line, const char*) {
    std::cerr << line << '\n';
}

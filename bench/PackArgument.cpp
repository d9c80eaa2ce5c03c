/*
 * Scans argv once, giving up with an empty path at the first argument that does not start with
 * --pack=.
 */
#include "bench/PackArgument.hpp"

#include <iostream>

std::filesystem::path PackArgument(int argc, char** argv, const std::string& program) {
    std::filesystem::path pack;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--pack=", 0) != 0) {
            std::cerr << program << ": unknown argument " << arg << '\n';
            return {};
        }
        // A repeated --pack= replaces the earlier one.
        pack = arg.substr(7);
    }
    if (pack.empty()) {
        std::cerr << "usage: " << program << " --pack=DIR [benchmark flags]\n";
    }
    return pack;
}

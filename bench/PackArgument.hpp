#pragma once

#include <filesystem>
#include <string>

// The pack a benchmark of loading runs on, from its one argument of its own, --pack=DIR (DIR
// holds Assets/), once Google Benchmark has taken its flags out of argv. Empty, after saying why
// on standard error in program's name, when it is missing or another argument is there.
std::filesystem::path PackArgument(int argc, char** argv, const std::string& program);

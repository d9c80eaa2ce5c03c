#pragma once

#include <string>
#include <unordered_map>

// The game's configuration: the asset folder names, relative to the asset root and each ending
// in "/", plus "ExecLocation", the program's own path as the system passed it.
using Settings = std::unordered_map<std::string, std::string>;

// The built-in folder table. Touches no file; "ExecLocation" is added by the entry point.
Settings DefaultSettings();

#pragma once

#include <nlohmann/json.hpp>
#include <string>

// The text of value as dump() gives it (compact, members in key order), written without
// recursion. The game reads a scene file nested as deep as memory allows (the JSON library parses
// and frees a value without recursion), but dump() and the copy constructor recurse once a level:
// 58,000 levels end a program's 8 MB stack on Linux, 20,000 Windows' 1 MB one. Throws as dump()
// does for a string that is not UTF-8.
std::string JsonText(const nlohmann::json& value);

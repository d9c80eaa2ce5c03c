#pragma once

#include <filesystem>

// Asset trees for the authoring tools' tests, written into root (a folder named anything).

// A small game that checks clean: a main menu, a room, the pause scene and the exit, every
// button labelled by a text box, one with a hover sprite.
void WriteCleanTree(const std::filesystem::path& root);

// One of each problem vaelmoor-check reports inside a tree that has every kind folder and fixed
// scene; Check.test.cpp lists the exact findings.
void WriteBrokenTree(const std::filesystem::path& root);

#pragma once

#include <cstddef>
#include <filesystem>

// Asset trees for the authoring tools' tests, written into root (a folder named anything).

// A small game that checks clean: a main menu, a room, the pause scene and the exit, every
// button labelled by a text box, one with a hover sprite.
void WriteCleanTree(const std::filesystem::path& root);

// One of each problem vaelmoor-check reports inside a tree that has every kind folder and fixed
// scene; Check.test.cpp lists the exact findings.
void WriteBrokenTree(const std::filesystem::path& root);

// A tree of about n sprites, buttons and text boxes across n / 50 scenes, n / 50 images and a few
// hundred findings of every kind the scenes can hold, most of them in one scene of n sprites:
// duplicate sprite ids (every fifth sprite is "same"), names of images, sprites, scenes, sounds,
// fonts and texts that lead nowhere (each its own, so no answer is shared), crops outside their
// image, buttons off the window, type faults, unreachable scenes, scenes without a way out.
void WriteLargeTree(const std::filesystem::path& root, std::size_t n);

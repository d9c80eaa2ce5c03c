#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/check/Finding.hpp"

// What the packages carry of an asset tree: the tree the game reads and the checker checks, with
// no link left in it, and nothing from outside it but what the links of its kind folders lead to.
//  - Folders and files as they are, at any depth, in kind folders or not (licences ship too).
//  - A link to a file in a kind folder: the game loads what it leads to under the link's own name,
//    so the packages hold that content under that name, wherever it leads; but a file outside
//    the tree that not everyone may read (its mode gives others no read) is refused: the
//    packages would hand it to every player, readable by all.
//  - A link to a file anywhere else: its content when it leads inside the tree; refused when it
//    leads out (nothing reads it there, and it may be anything: /etc/shadow).
//  - A link to a folder: the game never enters one, so the packages leave it out, with a warning.
//    A kind folder that is itself a link is entered, as the game enters it.
//  - A link that leads nowhere, a FIFO, a device or a socket: nothing a game loads; left out
//    (with a warning outside the kind folders; inside them the checker's bad-file rules say so).
//  - Every name, of files, folders and links alike, one Windows can hold and the packages can
//    store (Names.hpp), none two in one folder where case does not count, and no path longer
//    than the Windows game can open: refused otherwise, naming each.

// One file of the packages: its path relative to the tree, and the file its content comes from.
struct ShippedFile {
    std::string path;
    std::filesystem::path from;
};

struct Shipment {
    std::vector<std::string> folders;  // relative to the tree, each after its parent
    std::vector<ShippedFile> files;
    // What is refused (errors) or left out (warnings), named as the checker names files: the
    // tree's path joined with the entry's.
    std::vector<Finding> findings;
    // Folders that could not be read: the packages cannot be made. Those in kind folders have
    // the checker's findings of their own; the others are among the findings too.
    std::vector<std::string> unread;
};

// Walks the tree at root, with the kind folders of the game's default settings, without
// following links to folders (but for kind folders). Never throws for the tree's content. Names
// the packages cannot carry are findings of severity names: errors when packaging, warnings
// where a tree is only checked, as the Linux game plays it all the same.
Shipment PlanShipment(const std::filesystem::path& root, Severity names = Severity::kError);

// Whether the packages can be made from the tree: no refusal and every folder read.
bool Shippable(const Shipment& shipment);

// Copies the planned tree into to, a folder made for it (it must not exist). Returns an empty
// string, or what failed, naming the file.
std::string CopyShipment(const Shipment& shipment, const std::filesystem::path& to);

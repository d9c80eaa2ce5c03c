#pragma once

#include <string>
#include <utility>
#include <vector>

// What a shipped game is called and by whom, as scripts/package takes it: from the file game.json
// (docs/authoring.md, "Shipping your game"), then from options that replace single values, and
// the maintainer from Debian's tools' variables when none is given. Every key is optional:
//   {
//     "title": "Moor Light",                 menu title (default: the package name)
//     "version": "1.2.0",                    a digit first, then letters, digits, ".", "+", "~"
//     "summary": "Game of a night out",      one line, at most 80 characters
//     "description": "Longer text ...",      a paragraph
//     "icon": "icon.png",                    a PNG, from this file's folder (default: the centre
//                                            of Assets/Backgrounds/loading.png)
//     "id": "org.example.MoorLight",         application id, reverse domain, 3 parts or more
//     "maintainer": "Ann Author <ann@example.org>",
//     "licence": "CC-BY-4.0",                of the game's own files (an SPDX name)
//     "homepage": "https://example.org/moor"
//   }
struct GameMetadata {
    std::string title;
    std::string version;
    std::string summary;
    std::string description;
    std::string icon;  // an absolute path, or empty: the game's loading picture
    std::string id;
    std::string maintainer;  // empty: the Vaelmoor developers'
    std::string licence;
    std::string homepage;
    std::string copyright;  // the maintainer's name, or empty
};

// The keys of game.json, in the order their values are checked.
const std::vector<std::string>& GameMetadataKeys();

struct MetadataSources {
    std::string file;  // game.json; when it does not exist, the values are the options' alone
    std::string name;  // the package name: the title when none is given
    std::string defaultVersion;
    std::vector<std::pair<std::string, std::string>> options;  // key, value, as given in turn
    // DEBFULLNAME and DEBEMAIL: both set and non-empty make the maintainer when none is given.
    std::string debFullName;
    std::string debEmail;
};

// The metadata, or why it cannot be shipped: error is the message the author reads (without the
// program's prefix), empty when the values are taken.
struct MetadataResult {
    GameMetadata metadata;
    std::string error;
};

// Reads sources.file (when it exists) and the options, and holds every value to what the
// packages can carry: a line of a Debian control file, XML text, a desktop entry, a line of roff,
// a Windows resource string and a CMake value each.
MetadataResult ReadGameMetadata(const MetadataSources& sources);

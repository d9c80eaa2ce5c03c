// vaelmoor-metadata: the game's metadata for scripts/package, read and checked once here.
//   vaelmoor-metadata --name NAME --default-version VERSION [--file GAME_JSON] [KEY=VALUE...]
//     reads GAME_JSON (when it exists), then each KEY=VALUE in turn, the maintainer from
//     DEBFULLNAME and DEBEMAIL when none is given, and prints one line game_KEY='value' for each
//     of title version summary description icon id maintainer licence homepage copyright,
//     single-quoted for bash to read back as it is.
//   vaelmoor-metadata --escape FORMAT VALUE
//     prints VALUE as FORMAT (xml, desktop, roff, rc, html, cpp, shell) writes it, for the
//     packages' files and the packaged game's own (its title, its Windows resource).
// Exit status: 0 done, 2 a value the packages cannot carry ("package: error: ..." says why, as
// scripts/package, the command the author ran) or bad usage.
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "tools/metadata/GameMetadata.hpp"
#include "tools/metadata/MetadataEscape.hpp"

namespace {

int Usage() {
    std::cerr << "usage: vaelmoor-metadata --name NAME --default-version VERSION [--file FILE] "
                 "[KEY=VALUE...]\n"
                 "       vaelmoor-metadata --escape FORMAT VALUE\n";
    return 2;
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--escape") {
        const auto format = MetadataFormatNamed(argv[2]);
        if (!format) {
            return Usage();
        }
        std::cout << EscapeMetadata(*format, argv[3]);
        return 0;
    }
    MetadataSources sources;
    bool named = false;
    bool versioned = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if ((argument == "--name" || argument == "--default-version" || argument == "--file") &&
            i + 1 < argc) {
            const std::string value = argv[++i];
            if (argument == "--name") {
                sources.name = value;
                named = true;
            } else if (argument == "--default-version") {
                sources.defaultVersion = value;
                versioned = true;
            } else {
                sources.file = value;
            }
            continue;
        }
        const std::size_t equals = argument.find('=');
        const std::vector<std::string>& keys = GameMetadataKeys();
        if (equals == std::string::npos ||
            std::find(keys.begin(), keys.end(), argument.substr(0, equals)) == keys.end()) {
            return Usage();
        }
        sources.options.emplace_back(argument.substr(0, equals), argument.substr(equals + 1));
    }
    if (!named || !versioned) {
        return Usage();
    }
    sources.debFullName = Environment("DEBFULLNAME");
    sources.debEmail = Environment("DEBEMAIL");

    const MetadataResult result = ReadGameMetadata(sources);
    if (!result.error.empty()) {
        std::cerr << "package: error: " << result.error << '\n';
        return 2;
    }
    const GameMetadata& m = result.metadata;
    const std::pair<const char*, const std::string*> lines[] = {{"title", &m.title},
                                                                {"version", &m.version},
                                                                {"summary", &m.summary},
                                                                {"description", &m.description},
                                                                {"icon", &m.icon},
                                                                {"id", &m.id},
                                                                {"maintainer", &m.maintainer},
                                                                {"licence", &m.licence},
                                                                {"homepage", &m.homepage},
                                                                {"copyright", &m.copyright}};
    for (const auto& [key, value] : lines) {
        std::cout << "game_" << key << '=' << EscapeMetadata(MetadataFormat::kShell, *value)
                  << '\n';
    }
    return 0;
}

/*
 * Builds the default settings from the key and folder of each kKindFolders row.
 */
#include "content/Settings.hpp"

#include "content/AssetKinds.hpp"

Settings DefaultSettings() {
    Settings settings;
    for (const KindFolder& folder : kKindFolders) {
        settings[folder.settingsKey] = folder.defaultFolder;
    }
    return settings;
}

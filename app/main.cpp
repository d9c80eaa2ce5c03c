/*
 * Prepares the process, then builds, initializes and runs the Application. A std::exception thrown
 * from the display check onwards ends in one handler, which reports it and makes the exit code 1;
 * a normal end returns 0.
 */
#include <exception>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>

#include "app/Application.hpp"
#include "app/Display.hpp"
#include "app/HugePageHeap.hpp"
#include "app/StopReport.hpp"
#include "app/StopSignals.hpp"
#include "assets/AssetStore.hpp"
#include "content/Settings.hpp"
#include "scenes/FixedNames.hpp"

int main(int argc, char** argv) {
    Settings settings = DefaultSettings();
    settings["ExecLocation"] = argc > 0 && argv[0] != nullptr ? argv[0] : "";
    CatchStopSignals();
    UseHugePagesForTextures();
    try {
        // Thrown rather than reported here, so it leaves by the same handler as a failed load.
        if (const std::string why = WhyNoDisplay(); !why.empty()) {
            throw std::runtime_error(why);
        }
        AppOptions options;
        options.trace = &std::cout;
        options.stop = &StopSignalFlag();
        Application application(settings, AssetRoot(settings["ExecLocation"]), options);
        application.Initialize();
        application.Run();
    } catch (const std::exception& error) {
        // The folder walk's own message names a sub-folder of a folder that is not there.
        const bool walk = dynamic_cast<const std::filesystem::filesystem_error*>(&error) != nullptr;
        const std::string noAssets = walk ? WhyNoAssetRoot(settings["ExecLocation"]) : "";
        // WhyNoAssetRoot is empty when the root is a folder, and the exception's own message is
        // then kept.
        ReportStop("vaelmoor: error: " + (noAssets.empty() ? std::string(error.what()) : noAssets),
                   kWindowTitle);
        return 1;
    }
    return 0;
}

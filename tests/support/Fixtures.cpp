/*
 * Makes the media, folders and settings that tests start from, handles the kernel's peak-memory
 * figure, and runs work in a forked child. The child's answer comes back as bytes over a pipe, and
 * its exit status tells whether all of them were written. AsNobody builds on this, so giving up
 * root there leaves the test process as it was.
 */
#include "tests/support/Fixtures.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <SFML/Audio/OutputSoundFile.hpp>
#include <SFML/Graphics/Image.hpp>
#include <atomic>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/AssetKinds.hpp"

namespace fs = std::filesystem;

namespace testing_support {

void WritePng(const fs::path& path, unsigned width, unsigned height, sf::Color color) {
    fs::create_directories(path.parent_path());
    sf::Image image;
    image.create(width, height, color);
    if (!image.saveToFile(path.string())) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

void WriteSound(const fs::path& path, unsigned samples, unsigned sampleRate) {
    fs::create_directories(path.parent_path());
    std::vector<sf::Int16> data(samples);
    for (unsigned i = 0; i < samples; ++i) {
        // A peak of 8000 stays inside the 16-bit range of 32767; at 0.05 radians a sample, one
        // wave takes about 126 samples.
        data[i] = static_cast<sf::Int16>(8000 * std::sin(i * 0.05));
    }
    // Written without a sound buffer, which would need an audio device.
    sf::OutputSoundFile file;
    if (!file.openFromFile(path.string(), sampleRate, 1)) {
        throw std::runtime_error("cannot write " + path.string());
    }
    file.write(data.data(), data.size());
}

fs::path BundledFont() {
    return fs::path(VAELMOOR_SOURCE_DIR) / "Assets" / "Fonts" / "Roboto-Regular.ttf";
}

void MakeKindFolders(const fs::path& assetRoot) {
    for (const KindFolder& folder : kKindFolders) {
        fs::create_directories(assetRoot / folder.defaultFolder);
    }
}

long PeakMemoryKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The label is six characters long; stol skips the blanks after it and stops before the
        // unit.
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

void ResetPeakMemory() {
    // Writing 5 lowers the peak to what is resident now, not to zero.
    std::ofstream("/proc/self/clear_refs") << "5";
}

Settings SettingsFor(const std::filesystem::path& exe) {
    Settings settings = DefaultSettings();
    settings["ExecLocation"] = exe.string();
    return settings;
}

std::string InChildProcess(const std::function<std::string()>& work) {
    int channel[2];
    if (pipe(channel) != 0) {
        return "child: no pipe";
    }
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        std::string said;
        try {
            said = work();
        } catch (const std::exception& error) {
            said = std::string("child: ") + error.what();
        }
        const ssize_t written = write(channel[1], said.data(), said.size());
        // _exit skips the exit handlers and stream buffers copied from the parent, which would
        // otherwise run or be flushed twice.
        _exit(written == static_cast<ssize_t>(said.size()) ? 0 : 1);
    }
    // While the parent holds a write end open, its read loop would never see the end.
    close(channel[1]);
    std::string heard;
    char buffer[512];
    // Drained before waitpid, since a child with more to say than the pipe holds blocks until
    // someone reads.
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) {
        heard.append(buffer, static_cast<std::size_t>(n));
    }
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? heard : "child: failed";
}

std::string AsNobody(const std::function<std::string()>& work) {
    return InChildProcess([&work] {
        // The group goes first: once the user is no longer root, it may not be changed.
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            return std::string("child: cannot become nobody");
        }
        return work();
    });
}

}  // namespace testing_support

// libFuzzer target: every input is a whole scene file. Built by scripts/fuzz (VAELMOOR_FUZZ).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz/SceneFileInput.hpp"

namespace {

// One file per process, in memory-backed /dev/shm when there is one: it is rewritten per input
// and removed at exit.
struct InputFile {
    InputFile() {
        std::error_code error;
        const std::filesystem::path shm = "/dev/shm";
        const std::filesystem::path folder = std::filesystem::is_directory(shm, error)
                                                 ? shm
                                                 : std::filesystem::temp_directory_path();
        path = (folder / ("vaelmoor-fuzz-" + std::to_string(getpid()) + ".json")).string();
    }
    ~InputFile() {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    std::string path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const InputFile input;
    LoadSceneBytes(input.path, data, size);
    return 0;
}

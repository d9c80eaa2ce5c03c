// libFuzzer target: every input is the whole text of a scene file, read from memory. Built by
// scripts/fuzz (VAELMOOR_FUZZ).
#include <cstddef>
#include <cstdint>

#include "fuzz/SceneFileInput.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReadSceneBytes(data, size);
    return 0;
}

// Must not compile: a target outside the asset layer includes a header of assets/internal/
// (tests/CMakeLists.txt builds it and expects the compiler to find no such header).
#include "assets/internal/PngDecoder.hpp"

int main() {
    return DecodePng("").width == 0 ? 0 : 1;
}

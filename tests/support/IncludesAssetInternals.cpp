// Must not compile: a target outside the asset layer includes a header of assets/internal/
// (tests/CMakeLists.txt builds it and expects the compiler to find no such header).
#include "assets/internal/OrderedPipeline.hpp"

int main() {
    return DecodeThreads() > 0 ? 0 : 1;
}

#include "app/HugePageHeap.hpp"

#include <memory>

#include "assets/Loaders.hpp"

namespace {
// The scope of the texture load under way; loads do not overlap.
std::unique_ptr<HugePageHeap> loading;
}  // namespace

void UseHugePagesForTextures() {
    HugePageHeap::ShareMainHeap();
    TextureLoadHooks hooks;
    hooks.begin = [] { loading = std::make_unique<HugePageHeap>(); };
    hooks.afterTexture = &HugePageHeap::Advise;
    hooks.end = [] { loading.reset(); };
    SetTextureLoadHooks(hooks);
}

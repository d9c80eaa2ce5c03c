/*
 * Prepares process-wide state for loading on several threads. Constructing an ErrorCapture swaps
 * the buffer behind SFML's error stream for one that looks up a per-thread string on each write,
 * so CaptureInto has an effect only while such an object lives. The memory settings work by the
 * same scoped pattern: they apply from the first live KeepFreedMemory to the last.
 */
#include "assets/Pipeline.hpp"

#include <SFML/Audio/SoundFileFactory.hpp>
#include <SFML/Audio/SoundFileReader.hpp>
#include <SFML/System/Err.hpp>
#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

thread_local std::string* capturedMessages = nullptr;

}  // namespace

ErrorCapture::ErrorCapture() : buffer_(sf::err().rdbuf()) {
    sf::err().rdbuf(&buffer_);
}

ErrorCapture::~ErrorCapture() {
    // Runs before buffer_ is destroyed, so the stream is never left pointing at a dead buffer.
    // Nested captures must end in reverse order.
    sf::err().rdbuf(buffer_.original());
}

void ErrorCapture::CaptureInto(std::string* messages) {
    capturedMessages = messages;
}

void ErrorCapture::Replay(const std::string& text) {
    if (!text.empty() && buffer_.original() != nullptr) {
        buffer_.original()->sputn(text.data(), static_cast<std::streamsize>(text.size()));
        buffer_.original()->pubsync();
    }
}

// Unbuffered: every write arrives here, so the buffer itself holds no shared state.
ErrorCapture::Buffer::int_type ErrorCapture::Buffer::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) {
        return traits_type::not_eof(c);
    }
    const char ch = traits_type::to_char_type(c);
    return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
}

std::streamsize ErrorCapture::Buffer::xsputn(const char* s, std::streamsize n) {
    if (capturedMessages != nullptr) {
        capturedMessages->append(s, static_cast<std::size_t>(n));
        return n;
    }
    // With no original buffer the text counts as written, as a short count would set the stream's
    // error state.
    return original_ != nullptr ? original_->sputn(s, n) : n;
}

int ErrorCapture::Buffer::sync() {
    return capturedMessages == nullptr && original_ != nullptr ? original_->pubsync() : 0;
}

void RegisterSoundFileReaders() {
    // Asking for a reader of no file registers them all; its complaint about the name is dropped.
    std::string dropped;
    ErrorCapture::CaptureInto(&dropped);
    // The caller owns the reader returned; deleting a null one does nothing.
    delete sf::SoundFileFactory::createReaderFromFilename("");
    ErrorCapture::CaptureInto(nullptr);
}

#if defined(__GLIBC__)
namespace {
// glibc's own defaults; setting any value turns its dynamic adjustment off for good.
constexpr int kDefaultThreshold = 128 * 1024;
constexpr int kLargestMmapThreshold = 32 * 1024 * 1024;
constexpr int kKeepEverything = 1024 * 1024 * 1024;

std::mutex keepMutex;
// Live KeepFreedMemory objects, guarded by keepMutex: only the changes 0 to 1 and 1 to 0 touch the
// allocator.
int keepDepth = 0;
}  // namespace

KeepFreedMemory::KeepFreedMemory() {
    const std::lock_guard<std::mutex> lock(keepMutex);
    if (keepDepth++ == 0) {
        // Blocks below this size come from the heap instead of their own mapping, which free would
        // unmap at once; 1920 x 1080 RGBA pixels take 8,294,400 bytes and so stay reusable.
        mallopt(M_MMAP_THRESHOLD, kLargestMmapThreshold);
        mallopt(M_TRIM_THRESHOLD, kKeepEverything);
    }
}

KeepFreedMemory::~KeepFreedMemory() {
    const std::lock_guard<std::mutex> lock(keepMutex);
    if (--keepDepth == 0) {
        mallopt(M_MMAP_THRESHOLD, kDefaultThreshold);
        mallopt(M_TRIM_THRESHOLD, kDefaultThreshold);
        // Hands back the free memory that the high trim threshold had kept.
        malloc_trim(0);
    }
}
#else
KeepFreedMemory::KeepFreedMemory() = default;
KeepFreedMemory::~KeepFreedMemory() = default;
#endif

unsigned DecodeThreads() {
    // hardware_concurrency may return 0 when the count is unknown, and RunOrdered with no workers
    // would wait forever for its first item.
    return std::max(1u, std::thread::hardware_concurrency());
}

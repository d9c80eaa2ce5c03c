/*
 * Sorts what is written to SFML's global error stream by the writing thread. The constructor
 * installs the buffer, and each write then goes to the string the current thread set with
 * CaptureInto, or to the original buffer if it set none. The string is borrowed: it must outlive
 * the capture, which a thread ends by passing nullptr.
 */
#include "assets/internal/ErrorCapture.hpp"

#include <SFML/System/Err.hpp>

namespace {

thread_local std::string* capturedMessages = nullptr;

}  // namespace

ErrorCapture::ErrorCapture() : buffer_(sf::err().rdbuf()) {
    sf::err().rdbuf(&buffer_);
}

ErrorCapture::~ErrorCapture() {
    sf::err().rdbuf(buffer_.original());
}

void ErrorCapture::CaptureInto(std::string* messages) {
    capturedMessages = messages;
}

void ErrorCapture::Replay(const std::string& text) {
    if (!text.empty() && buffer_.original() != nullptr) {
        // Goes straight to the original buffer, so replayed text is not captured again.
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
    return original_ != nullptr ? original_->sputn(s, n) : n;
}

int ErrorCapture::Buffer::sync() {
    // A flush while capturing has nothing to push out and reports success.
    return capturedMessages == nullptr && original_ != nullptr ? original_->pubsync() : 0;
}

#pragma once

#include <streambuf>
#include <string>

// While alive, whatever the calling thread's worker writes to SFML's error stream is appended to
// the string set with CaptureInto; writes from other threads pass through to the stream's
// original buffer. SFML reports through one global stream: workers thereby never touch the real
// output, and the calling thread can replay each item's messages in order.
// Workers do still write through that one std::ostream at once. SFML 2.5 has no stream per thread
// and its decoders report from inside the call that decodes, so only decoding one file at a time
// would prevent that. What the writers share is the stream's field width, which each insertion
// sets back to the 0 it already holds; while capturing, the buffer never fails, so no writer
// changes the stream's state flags.
class ErrorCapture {
public:
    ErrorCapture();
    ~ErrorCapture();
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;

    // Where this thread's messages go from now on; nullptr passes them through.
    static void CaptureInto(std::string* messages);
    // Writes text to the original error output.
    void Replay(const std::string& text);

private:
    class Buffer : public std::streambuf {
    public:
        explicit Buffer(std::streambuf* original) : original_(original) {}
        std::streambuf* original() const { return original_; }

    protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* s, std::streamsize n) override;
        int sync() override;

    private:
        std::streambuf* original_;
    };

    Buffer buffer_;
};

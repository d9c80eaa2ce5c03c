#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>

// Random access to the bytes of a stream for the header readers, with the integer forms headers
// use. Every read past the end gives zeros and makes Whole() false, so a reader can go through a
// header and ask once, at the end, whether all of it was there.
class HeaderBytes {
public:
    // Measures in and keeps its first bytes; in must be seekable.
    explicit HeaderBytes(std::istream& in);

    std::uint64_t size() const { return size_; }
    // Whether every read so far lay inside the stream.
    bool Whole() const { return whole_; }

    // count bytes at offset; fewer at the end of the stream.
    std::string At(std::uint64_t offset, std::size_t count);
    std::uint8_t U8(std::uint64_t offset);
    std::uint16_t Le16(std::uint64_t offset);
    std::uint16_t Be16(std::uint64_t offset);
    std::uint32_t Le32(std::uint64_t offset);
    std::uint32_t Be32(std::uint64_t offset);
    // Whether the bytes at offset are text.
    bool Is(std::uint64_t offset, const std::string& text);

private:
    std::istream& in_;
    std::uint64_t size_ = 0;
    std::string head_;  // the first bytes, which most reads fall in
    bool whole_ = true;
};

// a * b, or the largest value when that overflows: sizes computed from headers that lie.
std::uint64_t SaturatingMul(std::uint64_t a, std::uint64_t b);
std::uint64_t SaturatingAdd(std::uint64_t a, std::uint64_t b);
// a / b rounded up; b > 0.
std::uint64_t CeilDiv(std::uint64_t a, std::uint64_t b);

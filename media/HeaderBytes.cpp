/*
 * Serves reads at any offset of a stream, from a copy of its start when that holds them and by
 * seeking otherwise. The wider integer reads are built from U8, which goes through At, so bounds
 * and the whole_ flag are settled in one place. Is leaves that flag alone when the text can't fit,
 * and the arithmetic helpers at the end don't wrap.
 */
#include "media/HeaderBytes.hpp"

#include <algorithm>
#include <limits>

namespace {
// Enough for every header but a JPEG with large metadata segments, which it seeks past.
constexpr std::size_t kHeadSize = 4096;
}  // namespace

HeaderBytes::HeaderBytes(std::istream& in) : in_(in) {
    in_.clear();
    in_.seekg(0, std::ios::end);
    const std::streamoff end = in_.tellg();
    // tellg gives -1 on failure, which counts as an empty stream.
    size_ = end > 0 ? static_cast<std::uint64_t>(end) : 0;
    in_.clear();
    in_.seekg(0);
    head_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(size_, kHeadSize)));
    in_.read(head_.data(), static_cast<std::streamsize>(head_.size()));
    head_.resize(static_cast<std::size_t>(std::max<std::streamsize>(in_.gcount(), 0)));
    size_ = std::max<std::uint64_t>(size_, head_.size());
}

std::string HeaderBytes::At(std::uint64_t offset, std::size_t count) {
    std::string bytes;
    if (offset >= size_) {
        // Reading nothing past the end is no shortfall.
        whole_ = whole_ && count == 0;
        return bytes;
    }
    // No more than count, so a size_t on any machine.
    const auto available = static_cast<std::size_t>(std::min<std::uint64_t>(count, size_ - offset));
    if (offset + available <= head_.size()) {
        bytes = head_.substr(static_cast<std::size_t>(offset), available);
    } else {
        // An earlier short read leaves failbit set, and nothing more could be read.
        in_.clear();
        in_.seekg(static_cast<std::streamoff>(offset));
        bytes.resize(available);
        in_.read(bytes.data(), static_cast<std::streamsize>(available));
        bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in_.gcount(), 0)));
    }
    whole_ = whole_ && bytes.size() == count;
    return bytes;
}

std::uint8_t HeaderBytes::U8(std::uint64_t offset) {
    const std::string byte = At(offset, 1);
    return byte.empty() ? 0 : static_cast<std::uint8_t>(byte[0]);
}

std::uint16_t HeaderBytes::Le16(std::uint64_t offset) {
    // Bytes 0x34, 0x12 give 0x1234.
    return static_cast<std::uint16_t>(U8(offset) | U8(offset + 1) << 8);
}

std::uint16_t HeaderBytes::Be16(std::uint64_t offset) {
    return static_cast<std::uint16_t>(U8(offset) << 8 | U8(offset + 1));
}

std::uint32_t HeaderBytes::Le32(std::uint64_t offset) {
    return static_cast<std::uint32_t>(Le16(offset)) | static_cast<std::uint32_t>(Le16(offset + 2))
                                                          << 16;
}

std::uint32_t HeaderBytes::Be32(std::uint64_t offset) {
    return static_cast<std::uint32_t>(Be16(offset)) << 16 |
           static_cast<std::uint32_t>(Be16(offset + 2));
}

bool HeaderBytes::Is(std::uint64_t offset, const std::string& text) {
    // Compared by subtraction, since offset + text.size() could wrap.
    if (offset >= size_ || size_ - offset < text.size()) {
        return false;  // a test for a signature, not a read the header needs
    }
    return At(offset, text.size()) == text;
}

std::uint64_t SaturatingMul(std::uint64_t a, std::uint64_t b) {
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    // Tested by division before multiplying, since a wrapped product can look small; the check on
    // a keeps it from dividing by zero.
    return a != 0 && b > kMax / a ? kMax : a * b;
}

std::uint64_t SaturatingAdd(std::uint64_t a, std::uint64_t b) {
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    return b > kMax - a ? kMax : a + b;
}

std::uint64_t CeilDiv(std::uint64_t a, std::uint64_t b) {
    // 10 / 4 gives 2 + 1 = 3; adding b - 1 to a first could wrap for a large a.
    return a / b + (a % b != 0 ? 1 : 0);
}

/*
 * Turns a checked metadata value into the text one target format needs, so that the target's
 * reader gets the same characters back. A format's name on the command line first becomes an
 * enumerator through MetadataFormatNamed, and EscapeMetadata then switches on it. Neither keeps
 * state, and each call escapes its value once: feeding a result back in would escape the escapes.
 */
#include "tools/metadata/MetadataEscape.hpp"

#include <utility>

namespace {

// One pass over the input, never over the output, so a replacement may contain the character it
// replaces: a backslash becomes two without those two being doubled in turn.
std::string Replaced(const std::string& value, char from, const std::string& to) {
    std::string out;
    out.reserve(value.size());
    for (const char c : value) {
        if (c == from) {
            out += to;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::optional<MetadataFormat> MetadataFormatNamed(const std::string& name) {
    // A new format needs a row here as well as its case in EscapeMetadata; without the row the
    // command line cannot reach it.
    static const std::pair<const char*, MetadataFormat> kNames[] = {
        {"shell", MetadataFormat::kShell},     {"xml", MetadataFormat::kXml},
        {"desktop", MetadataFormat::kDesktop}, {"roff", MetadataFormat::kRoff},
        {"rc", MetadataFormat::kRc},           {"html", MetadataFormat::kHtml},
        {"cpp", MetadataFormat::kCpp},
    };
    for (const auto& [known, format] : kNames) {
        // The match is exact and case-sensitive: "XML" finds nothing, and the caller answers with
        // its usage text.
        if (name == known) {
            return format;
        }
    }
    return std::nullopt;
}

std::string EscapeMetadata(MetadataFormat format, const std::string& value) {
    switch (format) {
        case MetadataFormat::kShell:
            // Inside single quotes every byte is itself but the quote, which closes, is escaped
            // and reopens.
            return "'" + Replaced(value, '\'', "'\\''") + "'";
        // Character by character, so the "&" of an entity just written is not escaped again: A & B
        // becomes A &amp; B. In XML a single quote stays as it is, so attribute values belong in
        // double quotes.
        case MetadataFormat::kXml:
        case MetadataFormat::kHtml: {
            std::string out;
            out.reserve(value.size());
            for (const char c : value) {
                switch (c) {
                    case '&':
                        out += "&amp;";
                        break;
                    case '<':
                        out += "&lt;";
                        break;
                    case '>':
                        out += "&gt;";
                        break;
                    case '"':
                        out += "&quot;";
                        break;
                    case '\'':
                        // HTML has no &apos; before HTML 5; a number every version reads.
                        out += format == MetadataFormat::kHtml ? "&#39;" : "'";
                        break;
                    default:
                        out += c;
                }
            }
            return out;
        }
        case MetadataFormat::kDesktop:
            return Replaced(value, '\\', "\\\\");
        case MetadataFormat::kRoff: {
            std::string out = Replaced(value, '\\', "\\e");
            // The guard goes in after the backslashes are replaced, or its own backslash would be
            // turned into "\e". ".5 miles" becomes "\&.5 miles", which roff prints as text.
            if (!out.empty() && (out[0] == '.' || out[0] == '\'')) {
                out.insert(0, "\\&");
            }
            return out;
        }
        case MetadataFormat::kRc:
            return Replaced(Replaced(value, '\\', "\\\\"), '"', "\"\"");
        case MetadataFormat::kCpp: {
            // Octal escapes take three digits at most, so a digit after one stays itself; bytes
            // beyond ASCII escaped mean the same UTF-8 whatever character set the compiler reads
            // the file in; "?" escaped never forms a trigraph with its neighbours.
            std::string out;
            out.reserve(value.size());
            for (const char c : value) {
                // Unsigned, because plain char may be signed: a byte of 0x80 or more would then be
                // negative and the comparisons and shifts below would go wrong.
                const auto byte = static_cast<unsigned char>(c);
                if (c == '\\' || c == '"' || c == '?') {
                    out += '\\';
                    out += c;
                } else if (byte < 0x20 || byte >= 0x7f) {
                    // Three digits in any case, two bits and then three and three: 0xC3 gives 3,
                    // 0, 3, so \303, and a line feed gives \012. The array has no terminating
                    // null, hence the explicit length in the append.
                    const char octal[] = {'\\', static_cast<char>('0' + (byte >> 6)),
                                          static_cast<char>('0' + ((byte >> 3) & 7)),
                                          static_cast<char>('0' + (byte & 7))};
                    out.append(octal, sizeof octal);
                } else {
                    out += c;
                }
            }
            return out;
        }
    }
    // Every enumerator returns inside the switch; this only serves a value outside the
    // enumeration.
    return value;
}

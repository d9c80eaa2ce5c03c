#include "tools/check/JsonLocate.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

struct Cursor {
    std::size_t at = 0;
    TextPosition position;
};

// Reads the parts of JSON text the locator needs, keeping track of line and column. It trusts
// the text to be JSON (the library has parsed it already) and only fails safe where it is not.
class Scanner {
public:
    explicit Scanner(const std::string& text) : text_(text) {}

    bool AtEnd(const Cursor& c) const { return c.at >= text_.size(); }
    char Peek(const Cursor& c) const { return AtEnd(c) ? '\0' : text_[c.at]; }

    void Advance(Cursor& c) const {
        if (text_[c.at] == '\n') {
            ++c.position.line;
            c.position.column = 1;
        } else {
            ++c.position.column;
        }
        ++c.at;
    }

    void SkipSpace(Cursor& c) const {
        while (!AtEnd(c) &&
               (Peek(c) == ' ' || Peek(c) == '\t' || Peek(c) == '\n' || Peek(c) == '\r')) {
            Advance(c);
        }
    }

    // Reads the string at c (on its opening quote), decoded to UTF-8 into out when given.
    bool ReadString(Cursor& c, std::string* out) const {
        if (Peek(c) != '"') {
            return false;
        }
        Advance(c);
        while (!AtEnd(c)) {
            const char ch = Peek(c);
            Advance(c);
            if (ch == '"') {
                return true;
            }
            if (ch != '\\') {
                Append(out, ch);
                continue;
            }
            if (AtEnd(c)) {
                return false;
            }
            const char escape = Peek(c);
            Advance(c);
            switch (escape) {
                case 'b':
                    Append(out, '\b');
                    break;
                case 'f':
                    Append(out, '\f');
                    break;
                case 'n':
                    Append(out, '\n');
                    break;
                case 'r':
                    Append(out, '\r');
                    break;
                case 't':
                    Append(out, '\t');
                    break;
                case 'u': {
                    std::uint32_t code = 0;
                    if (!ReadHex4(c, code)) {
                        return false;
                    }
                    // A high surrogate followed by an escaped low one is one character.
                    if (code >= 0xD800 && code <= 0xDBFF && Peek(c) == '\\') {
                        Cursor next = c;
                        Advance(next);
                        std::uint32_t low = 0;
                        if (Peek(next) == 'u' && (Advance(next), ReadHex4(next, low)) &&
                            low >= 0xDC00 && low <= 0xDFFF) {
                            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                            c = next;
                        }
                    }
                    AppendUtf8(out, code);
                    break;
                }
                default:
                    Append(out, escape);
                    break;  // '"', '\\', '/'
            }
        }
        return false;
    }

    // Skips one whole value, nested ones included, without recursion: a deeply nested file
    // must not exhaust the stack.
    bool SkipValue(Cursor& c) const {
        int depth = 0;
        do {
            SkipSpace(c);
            const char ch = Peek(c);
            if (AtEnd(c)) {
                return false;
            } else if (ch == '"') {
                if (!ReadString(c, nullptr)) {
                    return false;
                }
            } else if (ch == '{' || ch == '[') {
                ++depth;
                Advance(c);
            } else if (ch == '}' || ch == ']' || ch == ',' || ch == ':') {
                if (depth == 0) {
                    return false;
                }
                depth -= (ch == '}' || ch == ']') ? 1 : 0;
                Advance(c);
            } else {
                while (!AtEnd(c) && !IsDelimiter(Peek(c))) {
                    Advance(c);
                }
            }
        } while (depth > 0);
        return true;
    }

    static bool IsDelimiter(char ch) {
        return ch == ',' || ch == ']' || ch == '}' || ch == ':' || ch == ' ' || ch == '\t' ||
               ch == '\n' || ch == '\r';
    }

private:
    static void Append(std::string* out, char ch) {
        if (out != nullptr) {
            out->push_back(ch);
        }
    }

    static void AppendUtf8(std::string* out, std::uint32_t code) {
        if (out == nullptr) {
            return;
        }
        if (code < 0x80) {
            out->push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out->push_back(static_cast<char>(0xC0 | (code >> 6)));
            out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out->push_back(static_cast<char>(0xE0 | (code >> 12)));
            out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            out->push_back(static_cast<char>(0xF0 | (code >> 18)));
            out->push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }

    bool ReadHex4(Cursor& c, std::uint32_t& code) const {
        for (int i = 0; i < 4; ++i) {
            const char ch = Peek(c);
            int digit = ch >= '0' && ch <= '9'   ? ch - '0'
                        : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                        : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                                 : -1;
            if (AtEnd(c) || digit < 0) {
                return false;
            }
            code = code * 16 + static_cast<std::uint32_t>(digit);
            Advance(c);
        }
        return true;
    }

    const std::string& text_;
};

// "/a~1b/0" gives "a/b" and "0".
std::vector<std::string> PointerTokens(const std::string& pointer) {
    std::vector<std::string> tokens;
    for (std::size_t at = 0; at < pointer.size() && pointer[at] == '/';) {
        std::string token;
        std::size_t end = pointer.find('/', at + 1);
        if (end == std::string::npos) {
            end = pointer.size();
        }
        for (std::size_t i = at + 1; i < end; ++i) {
            if (pointer[i] == '~' && i + 1 < end &&
                (pointer[i + 1] == '0' || pointer[i + 1] == '1')) {
                token += pointer[i + 1] == '0' ? '~' : '/';
                ++i;
            } else {
                token += pointer[i];
            }
        }
        tokens.push_back(std::move(token));
        at = end;
    }
    return tokens;
}

bool ParseIndex(const std::string& token, std::size_t& index) {
    if (token.empty() || token.size() > 9) {
        return false;
    }
    index = 0;
    for (char ch : token) {
        if (ch < '0' || ch > '9') {
            return false;
        }
        index = index * 10 + static_cast<std::size_t>(ch - '0');
    }
    return true;
}

// Moves c from an object or array onto its member named token, or returns false.
bool EnterChild(const Scanner& scan, Cursor& c, const std::string& token) {
    const char open = scan.Peek(c);
    if (open != '{' && open != '[') {
        return false;
    }
    const char close = open == '{' ? '}' : ']';
    std::size_t wanted = 0;
    if (open == '[' && !ParseIndex(token, wanted)) {
        return false;
    }
    scan.Advance(c);
    scan.SkipSpace(c);
    bool found = false;
    Cursor child;
    // Text that breaks off still gives the member found before the break.
    auto settle = [&] {
        if (found) {
            c = child;
        }
        return found;
    };
    for (std::size_t index = 0; scan.Peek(c) != close; ++index) {
        if (open == '{') {
            std::string key;
            if (!scan.ReadString(c, &key)) {
                return settle();
            }
            scan.SkipSpace(c);
            if (scan.Peek(c) != ':') {
                return settle();
            }
            scan.Advance(c);
            scan.SkipSpace(c);
            if (key == token) {
                found = true;  // and keep going: a later duplicate key wins
                child = c;
            }
        } else if (index == wanted) {
            child = c;
            found = true;
            break;
        }
        if (!scan.SkipValue(c)) {
            return settle();
        }
        scan.SkipSpace(c);
        if (scan.Peek(c) == ',') {
            scan.Advance(c);
            scan.SkipSpace(c);
        } else if (scan.Peek(c) != close) {
            return settle();
        }
    }
    return settle();
}

// Where the scan starts: after a byte-order mark and blanks.
Cursor Start(const Scanner& scan, const std::string& text) {
    Cursor c;
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        c.at = 3;
        c.position.column = 4;
    }
    scan.SkipSpace(c);
    return c;
}

// A key as a JSON pointer token: "~" as "~0", "/" as "~1".
std::string PointerToken(const std::string& key) {
    std::string token;
    for (char ch : key) {
        token += ch == '~' ? "~0" : ch == '/' ? "~1" : std::string(1, ch);
    }
    return token;
}

// Records the value at c under pointer and, down to depth, the values inside it. Each container's
// members are found as EnterChild goes through them: a later duplicate key replaces an earlier
// one, and text that breaks off keeps the members found before the break.
void Record(const Scanner& scan, Cursor c, const std::string& pointer, int depth,
            std::unordered_map<std::string, TextPosition>& positions) {
    if (scan.AtEnd(c)) {
        return;
    }
    positions[pointer] = c.position;
    const char open = scan.Peek(c);
    if (depth == 0 || (open != '{' && open != '[')) {
        return;
    }
    const char close = open == '{' ? '}' : ']';
    std::vector<std::pair<std::string, Cursor>> members;
    std::unordered_map<std::string, std::size_t> byToken;
    scan.Advance(c);
    scan.SkipSpace(c);
    for (std::size_t index = 0; scan.Peek(c) != close; ++index) {
        std::string token = std::to_string(index);
        if (open == '{') {
            std::string key;
            if (!scan.ReadString(c, &key)) {
                break;
            }
            scan.SkipSpace(c);
            if (scan.Peek(c) != ':') {
                break;
            }
            scan.Advance(c);
            scan.SkipSpace(c);
            token = PointerToken(key);
        }
        const auto [at, added] = byToken.emplace(token, members.size());
        if (added) {
            members.emplace_back(token, c);
        } else {
            members[at->second].second = c;
        }
        if (!scan.SkipValue(c)) {
            break;
        }
        scan.SkipSpace(c);
        if (scan.Peek(c) == ',') {
            scan.Advance(c);
            scan.SkipSpace(c);
        } else if (scan.Peek(c) != close) {
            break;
        }
    }
    for (const auto& [token, child] : members) {
        Record(scan, child, pointer + "/" + token, depth - 1, positions);
    }
}

// Whether a JSON number is beyond a double's range, as the library finds it when it reads one:
// read in the classic locale, whatever the program's, as the library reads numbers. Only a number
// whose exponent has three digits, or one of 200 digits or more (with an exponent below 100), can
// reach 1e309: the others are not read.
bool Overflows(const std::string& number) {
    const std::size_t exponent = number.find_first_of("eE");
    const std::size_t digits = exponent == std::string::npos ? 0 : number.size() - exponent - 1;
    if (digits < 3 && number.size() < 200) {
        return false;
    }
    std::istringstream in(number);
    in.imbue(std::locale::classic());
    double value = 0;
    in >> value;
    return in.fail() && std::fabs(value) == std::numeric_limits<double>::max();
}

}  // namespace

JsonPositions::JsonPositions(const std::string& text) : text_(&text) {
    const Scanner scan(text);
    const Cursor start = Start(scan, text);
    end_ = start.position;
    Record(scan, start, "", kDepth, positions_);
}

JsonLocation JsonPositions::Locate(const std::string& pointer) const {
    if (static_cast<int>(PointerTokens(pointer).size()) > kDepth) {
        return LocateJsonPointer(*text_, pointer);
    }
    // The deepest value on the way, as EnterChild stops at the first token that leads nowhere.
    for (std::string prefix = pointer;;) {
        const auto found = positions_.find(prefix);
        if (found != positions_.end()) {
            return {found->second, prefix.size() == pointer.size()};
        }
        if (prefix.empty()) {
            return {end_, false};
        }
        prefix.erase(prefix.rfind('/'));
    }
}

JsonLocation LocateJsonPointer(const std::string& text, const std::string& pointer) {
    const Scanner scan(text);
    Cursor c = Start(scan, text);
    for (const std::string& token : PointerTokens(pointer)) {
        Cursor child = c;
        if (!EnterChild(scan, child, token)) {
            return {c.position, false};
        }
        c = child;
    }
    return {c.position, !scan.AtEnd(c)};
}

JsonLocation LocateOverflowingNumber(const std::string& text) {
    const Scanner scan(text);
    Cursor c = Start(scan, text);
    while (!scan.AtEnd(c)) {
        const char ch = scan.Peek(c);
        if (ch == '"') {
            if (!scan.ReadString(c, nullptr)) {
                break;
            }
        } else if (ch == '-' || (ch >= '0' && ch <= '9')) {
            const Cursor start = c;
            std::string number;
            while (!scan.AtEnd(c) && !Scanner::IsDelimiter(scan.Peek(c))) {
                number += scan.Peek(c);
                scan.Advance(c);
            }
            if (Overflows(number)) {
                return {start.position, true};
            }
        } else {
            scan.Advance(c);
        }
    }
    return {c.position, false};
}

std::vector<std::string> StringsOfKey(const std::string& text, const std::string& key) {
    std::vector<std::string> values;
    const Scanner scan(text);
    Cursor c = Start(scan, text);
    while (!scan.AtEnd(c)) {
        if (scan.Peek(c) != '"') {
            scan.Advance(c);
            continue;
        }
        std::string name;
        if (!scan.ReadString(c, &name)) {
            break;  // a string that never ends: nothing after it reads
        }
        scan.SkipSpace(c);
        if (name != key || scan.Peek(c) != ':') {
            continue;
        }
        scan.Advance(c);
        scan.SkipSpace(c);
        std::string value;
        if (scan.Peek(c) == '"') {
            if (!scan.ReadString(c, &value)) {
                break;
            }
            values.push_back(std::move(value));
        }
    }
    return values;
}

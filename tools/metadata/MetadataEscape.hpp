#pragma once

#include <optional>
#include <string>

// The forms a metadata value is written in, each with the escapes its readers want.
enum class MetadataFormat {
    kShell,    // a word bash reads back as it is: single-quoted
    kXml,      // element text and attribute values
    kDesktop,  // a desktop entry's string, where a backslash escapes
    kRoff,     // a text line of a manual page: "\" escapes, a line opening with "." or "'" is a
               // request
    kRc,       // a string literal of a Windows resource file: "\" escapes, a quote is doubled
    kHtml,     // a web page's text and attribute values, in double or single quotes
    kCpp,      // the inside of a C++ string literal: "\" escapes, every byte outside printable
               // ASCII as an octal escape
};

// The format of that name ("shell", "xml", "desktop", "roff", "rc", "html", "cpp"), or none.
std::optional<MetadataFormat> MetadataFormatNamed(const std::string& name);

std::string EscapeMetadata(MetadataFormat format, const std::string& value);

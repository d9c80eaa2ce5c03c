#include "tools/metadata/MetadataEscape.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

struct EscapeCase {
    std::string value;
    std::string shell, xml, desktop, roff, rc, html, cpp;
};

TEST(MetadataEscape, EachFormatEscapesWhatItsReadersTakeForTheirOwn) {
    const EscapeCase cases[] = {
        {"Moor Light", "'Moor Light'", "Moor Light", "Moor Light", "Moor Light", "Moor Light",
         "Moor Light", "Moor Light"},
        {"", "''", "", "", "", "", "", ""},
        {"Ann's \"game\"", "'Ann'\\''s \"game\"'", "Ann's &quot;game&quot;", "Ann's \"game\"",
         "Ann's \"game\"", "Ann's \"\"game\"\"", "Ann&#39;s &quot;game&quot;",
         "Ann's \\\"game\\\""},
        {"Bea & Ben <b@x.org>", "'Bea & Ben <b@x.org>'", "Bea &amp; Ben &lt;b@x.org&gt;",
         "Bea & Ben <b@x.org>", "Bea & Ben <b@x.org>", "Bea & Ben <b@x.org>",
         "Bea &amp; Ben &lt;b@x.org&gt;", "Bea & Ben <b@x.org>"},
        {"a\\b", "'a\\b'", "a\\b", "a\\\\b", "a\\eb", "a\\\\b", "a\\b", "a\\\\b"},
        {"a\\\"", "'a\\\"'", "a\\&quot;", "a\\\\\"", "a\\e\"", "a\\\\\"\"", "a\\&quot;",
         "a\\\\\\\""},
        {".TH x", "'.TH x'", ".TH x", ".TH x", "\\&.TH x", ".TH x", ".TH x", ".TH x"},
        {"'x", "''\\''x'", "'x", "'x", "\\&'x", "'x", "&#39;x", "'x"},
        {"a.b 'c'", "'a.b '\\''c'\\'''", "a.b 'c'", "a.b 'c'", "a.b 'c'", "a.b 'c'",
         "a.b &#39;c&#39;", "a.b 'c'"},
        // "??!" and "??=" are trigraphs to a compiler that reads them, and warned of by the
        // others (written "?\?" here for that reason).
        {"Why?\?! ?\?=", "'Why?\?! ?\?='", "Why?\?! ?\?=", "Why?\?! ?\?=", "Why?\?! ?\?=",
         "Why?\?! ?\?=", "Why?\?! ?\?=", "Why\\?\\?! \\?\\?="},
        {"Ωμέγα $(id) `id`", "'Ωμέγα $(id) `id`'", "Ωμέγα $(id) `id`", "Ωμέγα $(id) `id`",
         "Ωμέγα $(id) `id`", "Ωμέγα $(id) `id`", "Ωμέγα $(id) `id`",
         "\\316\\251\\316\\274\\316\\255\\316\\263\\316\\261 $(id) `id`"},
        // Text that looks like an entity is text: its ampersand is escaped again.
        {"&amp; &#39;", "'&amp; &#39;'", "&amp;amp; &amp;#39;", "&amp; &#39;", "&amp; &#39;",
         "&amp; &#39;", "&amp;amp; &amp;#39;", "&amp; &#39;"},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(EscapeMetadata(MetadataFormat::kShell, c.value), c.shell);
        EXPECT_EQ(EscapeMetadata(MetadataFormat::kXml, c.value), c.xml);
        EXPECT_EQ(EscapeMetadata(MetadataFormat::kDesktop, c.value), c.desktop);
        EXPECT_EQ(EscapeMetadata(MetadataFormat::kRoff, c.value), c.roff);
        EXPECT_EQ(EscapeMetadata(MetadataFormat::kRc, c.value), c.rc);
        EXPECT_EQ(EscapeMetadata(MetadataFormat::kHtml, c.value), c.html);
        EXPECT_EQ(EscapeMetadata(MetadataFormat::kCpp, c.value), c.cpp);
    }
}

// The metadata refuses control characters before any file is written (GameMetadata.test.cpp);
// the C++ literal would still carry each byte as itself, in three octal digits that a digit
// after them cannot lengthen.
TEST(MetadataEscape, CppLiteralWritesOtherBytesAsThreeOctalDigits) {
    const std::pair<std::string, std::string> cases[] = {
        {"a\n1", "a\\0121"},
        {std::string("a\0"
                     "7",
                     3),
         "a\\0007"},
        {"\x7f\xff", "\\177\\377"},
    };
    for (const auto& [value, cpp] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(EscapeMetadata(MetadataFormat::kCpp, value), cpp);
    }
}

TEST(MetadataEscape, FormatsAreKnownByName) {
    EXPECT_EQ(MetadataFormatNamed("xml"), MetadataFormat::kXml);
    EXPECT_EQ(MetadataFormatNamed("desktop"), MetadataFormat::kDesktop);
    EXPECT_EQ(MetadataFormatNamed("roff"), MetadataFormat::kRoff);
    EXPECT_EQ(MetadataFormatNamed("rc"), MetadataFormat::kRc);
    EXPECT_EQ(MetadataFormatNamed("cpp"), MetadataFormat::kCpp);
    EXPECT_EQ(MetadataFormatNamed("shell"), MetadataFormat::kShell);
    EXPECT_EQ(MetadataFormatNamed("html"), MetadataFormat::kHtml);
    EXPECT_FALSE(MetadataFormatNamed("XML"));
    EXPECT_FALSE(MetadataFormatNamed("plain"));
}

}  // namespace

#include "tools/metadata/MetadataEscape.hpp"

#include <gtest/gtest.h>

namespace {

struct EscapeCase {
    std::string value;
    std::string shell, xml, desktop, roff, rc, html;
};

TEST(MetadataEscape, EachFormatEscapesWhatItsReadersTakeForTheirOwn) {
    const EscapeCase cases[] = {
        {"Moor Light", "'Moor Light'", "Moor Light", "Moor Light", "Moor Light", "Moor Light",
         "Moor Light"},
        {"", "''", "", "", "", "", ""},
        {"Ann's \"game\"", "'Ann'\\''s \"game\"'", "Ann's &quot;game&quot;", "Ann's \"game\"",
         "Ann's \"game\"", "Ann's \"\"game\"\"", "Ann&#39;s &quot;game&quot;"},
        {"Bea & Ben <b@x.org>", "'Bea & Ben <b@x.org>'", "Bea &amp; Ben &lt;b@x.org&gt;",
         "Bea & Ben <b@x.org>", "Bea & Ben <b@x.org>", "Bea & Ben <b@x.org>",
         "Bea &amp; Ben &lt;b@x.org&gt;"},
        {"a\\b", "'a\\b'", "a\\b", "a\\\\b", "a\\eb", "a\\\\b", "a\\b"},
        {".TH x", "'.TH x'", ".TH x", ".TH x", "\\&.TH x", ".TH x", ".TH x"},
        {"'x", "''\\''x'", "'x", "'x", "\\&'x", "'x", "&#39;x"},
        {"a.b 'c'", "'a.b '\\''c'\\'''", "a.b 'c'", "a.b 'c'", "a.b 'c'", "a.b 'c'",
         "a.b &#39;c&#39;"},
        {"Ωμέγα $(id) `id`", "'Ωμέγα $(id) `id`'", "Ωμέγα $(id) `id`", "Ωμέγα $(id) `id`",
         "Ωμέγα $(id) `id`", "Ωμέγα $(id) `id`", "Ωμέγα $(id) `id`"},
        // Text that looks like an entity is text: its ampersand is escaped again.
        {"&amp; &#39;", "'&amp; &#39;'", "&amp;amp; &amp;#39;", "&amp; &#39;", "&amp; &#39;",
         "&amp; &#39;", "&amp;amp; &amp;#39;"},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(EscapeMetadata(MetadataFormat::kShell, c.value), c.shell);
        EXPECT_EQ(EscapeMetadata(MetadataFormat::kXml, c.value), c.xml);
        EXPECT_EQ(EscapeMetadata(MetadataFormat::kDesktop, c.value), c.desktop);
        EXPECT_EQ(EscapeMetadata(MetadataFormat::kRoff, c.value), c.roff);
        EXPECT_EQ(EscapeMetadata(MetadataFormat::kRc, c.value), c.rc);
        EXPECT_EQ(EscapeMetadata(MetadataFormat::kHtml, c.value), c.html);
    }
}

TEST(MetadataEscape, FormatsAreKnownByName) {
    EXPECT_EQ(MetadataFormatNamed("xml"), MetadataFormat::kXml);
    EXPECT_EQ(MetadataFormatNamed("desktop"), MetadataFormat::kDesktop);
    EXPECT_EQ(MetadataFormatNamed("roff"), MetadataFormat::kRoff);
    EXPECT_EQ(MetadataFormatNamed("rc"), MetadataFormat::kRc);
    EXPECT_EQ(MetadataFormatNamed("shell"), MetadataFormat::kShell);
    EXPECT_EQ(MetadataFormatNamed("html"), MetadataFormat::kHtml);
    EXPECT_FALSE(MetadataFormatNamed("XML"));
    EXPECT_FALSE(MetadataFormatNamed("plain"));
}

}  // namespace

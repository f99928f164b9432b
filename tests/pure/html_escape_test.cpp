// The one escaper behind every page the program makes (error pages, the
// favourites folder page).
#include "platform/core/html_escape.h"

#include <gtest/gtest.h>

namespace tallpine {
namespace {

TEST(HtmlEscape, CoversEveryMarkupCharacterAndNul) {
    EXPECT_EQ(escapeHtml(std::string("a<b>c&d\"e'f\0g", 13)), "a&lt;b&gt;c&amp;d&quot;e&#39;f&#xFFFD;g");
}

TEST(HtmlEscape, KeepsOtherTextAsItIs) {
    EXPECT_EQ(escapeHtml("Caveliers \xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d"), "Caveliers \xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d");
    EXPECT_EQ(escapeHtml(""), "");
    // An entity already in the text is escaped again: the text is shown as written.
    EXPECT_EQ(escapeHtml("&amp;"), "&amp;amp;");
}

}  // namespace
}  // namespace tallpine

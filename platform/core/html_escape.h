// Text made safe to put into the HTML pages the program makes itself.
#pragma once

#include <string>
#include <string_view>

namespace tallpine {

// Text made safe to put into HTML, in element content and in quoted
// attributes: the markup characters become references, a NUL becomes the
// replacement character; everything else (UTF-8 included) is kept.
std::string escapeHtml(std::string_view text);

}  // namespace tallpine

/*
 * Builds the escaped copy one character at a time. The five markup characters become references
 * and a NUL becomes U+FFFD; every other byte passes through unchanged.
 */
#include "platform/core/html_escape.h"

namespace tallpine {

std::string escapeHtml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            case '\0': out += "&#xFFFD;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace tallpine

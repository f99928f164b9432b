/*
 * Turns design captions into GTK's mnemonic form and into plain text with one left-to-right scan
 * each; "&&" gives a literal ampersand in both.
 */
#include "browser/shell/captions.h"

namespace tallpine {

std::string mnemonicCaption(std::string_view caption) {
    std::string out;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        const char c = caption[i];
        if (c == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&') {
                out += '&';
                ++i;
            } else {
                out += '_';
            }
        } else if (c == '_') {
            // GTK reads a lone underscore as a mnemonic marker, so a literal one is doubled: "a_b"
            // becomes "a__b".
            out += "__";
        } else {
            out += c;
        }
    }
    return out;
}

std::string plainCaption(std::string_view caption) {
    std::string out;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&') {
                out += '&';
                ++i;
            }
        } else {
            out += caption[i];
        }
    }
    return out;
}

}  // namespace tallpine

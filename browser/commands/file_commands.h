// Fixed texts of the File menu's page commands.
#pragma once

#include <string_view>

namespace tallpine {

// The open dialog's whole filter: one entry. Its description says "*.hmt"
// where its patterns say "*.htm"; users have always seen it that way, and
// the patterns are what count.
inline constexpr std::string_view kOpenFilter =
    "All Internet Files (*.hmt,*.html,*.asp,*.shtml,*.js,*.dhtml) | *.htm;*.html;*.asp;*.shtml;*.js;*.dhtml";

}  // namespace tallpine

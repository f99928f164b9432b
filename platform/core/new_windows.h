// What a page may open in a window of its own (window.open, a link with
// target="_blank", "Open Link in New Window", a middle click). The window a
// page opens is the engine's own related view, which keeps the engine's
// rules for what the page may load; but the engine asks the program for that
// window before it loads anything, and an address it would then refuse
// leaves an empty window behind. So what no page may open is refused here,
// before a window is made: local files, data: addresses and the program's
// own pages. What is left is what a link on the page could reach anyway.
#pragma once

#include <string_view>

namespace tallpine {

// Whether a page at `openerAddress` may open `target` in a new window:
//   the empty address and about:blank  yes (the page writes into it)
//   http: and https:                   yes
//   javascript:                        yes (it runs in the new, blank window
//                                      with the opener's origin)
//   blob:                              only one the opener's own origin made
//   anything else                      no: file:, data:, the favourites
//                                      scheme, other about: pages, ...
// Schemes are compared ignoring case, as the engine does.
bool pageMayOpenWindow(std::string_view target, std::string_view openerAddress);

// How long the origin at the front of an address is: "https://host:8080/a"
// starts with the 17 characters "https://host:8080". 0 when the address has
// no scheme and host (about:blank, data:, a bare path).
std::string_view::size_type originLength(std::string_view address);

}  // namespace tallpine

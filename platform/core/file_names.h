// File names made from text the program does not choose: the name a site
// suggests for a download, a page's title proposed when the page is saved or
// filed as a favourite. One rule serves all of them, so that whatever a page
// says, the file lands in the folder it is written to, is neither hidden nor
// a special entry, and keeps a name other file systems accept.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace tallpine {

// The longest name safeFileName gives, in bytes: well under the 255 bytes
// most file systems allow, which leaves room for an extension or a " (2)"
// that callers add behind it.
inline constexpr std::size_t kMaxFileNameBytes = 200;

// `name` made safe as the name of one file inside a folder:
//  - bytes that are not UTF-8 become U+FFFD, the replacement character;
//  - path separators ('/' and '\'), control characters (below 0x20, and
//    0x7f) and the characters other systems refuse in a name
//    (: * ? " < > |) become a blank, one blank for a run of them and the
//    blanks beside it, so a name never reaches into another folder ("../x"
//    gives "x", "a/b" gives "a b") and "Q&A: News" gives "Q&A News";
//  - leading dots and blanks go (no hidden file, never "." or ".."), and
//    trailing blanks and dots, which some file systems drop or refuse;
//  - at most kMaxFileNameBytes bytes, cut between whole characters; a
//    longer name keeps its extension (".bin" of "stats.bin", when short and
//    without a blank) and loses bytes before it;
//  - never empty: `fallback`, which must itself be a safe name, when
//    nothing is left.
// A safe name comes back unchanged, so applying the rule twice changes
// nothing.
std::string safeFileName(std::string_view name, std::string_view fallback);

// `name` with `extension` (".mht", say) at its end: in place of the
// extension it already ends with when that is one of `swapped` (compared
// without regard to case), behind the whole name otherwise. A page's title
// keeps every word: its dots are no extension ("ESPN.com - NBA" gives
// "ESPN.com - NBA.mht", never "ESPN.mht"), while a name already ending in
// one of the kinds offered ("Box score.html") changes kind.
std::string withExtension(std::string_view name, std::string_view extension,
                          std::span<const std::string_view> swapped);

}  // namespace tallpine

// Which languages the engine checks spelling in: the user's, as the locale
// names it. The engine checks nothing until it is given languages, and it
// drops, without a word, a language it has no dictionary for; so the
// program names the locale's language and falls back to American English
// when the engine keeps none of them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tallpine {

// The language checked when the locale names none, or names one without a
// dictionary (hunspell-en-us comes with the program's package).
inline constexpr std::string_view kFallbackSpellLanguage = "en_US";

// The languages to check, from the locale variables as the C library reads
// them for messages: the first of LC_ALL, LC_MESSAGES and LANG that is set
// and not empty decides. Its language and territory are kept, its codeset
// and modifier dropped ("de_DE.UTF-8" and "sr_RS@latin" give "de_DE" and
// "sr_RS", "pt" gives "pt"). The C locale ("C", "POSIX", "C.UTF-8"), a
// value that is no locale name and no value at all give the fallback alone.
std::vector<std::string> spellCheckingLanguages(std::string_view lcAll, std::string_view lcMessages,
                                                std::string_view lang);

}  // namespace tallpine

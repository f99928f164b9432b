/*
 * Picks the spell-checking language from the locale variables. It keeps a well-formed language and
 * territory and returns the fallback otherwise. The result always holds exactly one entry.
 */
#include "platform/core/spell_languages.h"

namespace tallpine {

namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool isLetterOrDigit(char c) { return isLetter(c) || (c >= '0' && c <= '9'); }

// "ll" or "lll", then optionally "_" and a territory of two or three letters
// or digits ("de", "de_DE", "es_419", "ast_ES").
bool isLanguageName(std::string_view name) {
    // Without an underscore the whole name is the language. A second underscore lands in the
    // territory and fails its check.
    const std::size_t underscore = name.find('_');
    const std::string_view language = name.substr(0, underscore);
    if (language.size() < 2 || language.size() > 3) return false;
    for (char c : language)
        if (!isLetter(c)) return false;
    if (underscore == std::string_view::npos) return true;
    const std::string_view territory = name.substr(underscore + 1);
    if (territory.size() < 2 || territory.size() > 3) return false;
    for (char c : territory)
        if (!isLetterOrDigit(c)) return false;
    return true;
}

}  // namespace

std::vector<std::string> spellCheckingLanguages(std::string_view lcAll, std::string_view lcMessages,
                                                std::string_view lang) {
    std::string_view locale = !lcAll.empty() ? lcAll : !lcMessages.empty() ? lcMessages : lang;
    // Cutting at the first '.' or '@' drops the codeset and modifier, so "C.UTF-8" becomes "C" and
    // falls back.
    locale = locale.substr(0, locale.find_first_of(".@"));
    // When none of the variables is set, the empty choice fails the name check and also falls
    // back.
    if (locale == "C" || locale == "POSIX" || !isLanguageName(locale)) return {std::string(kFallbackSpellLanguage)};
    return {std::string(locale)};
}

}  // namespace tallpine

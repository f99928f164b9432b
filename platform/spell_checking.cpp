/*
 * Turns on the engine's spell checking with languages chosen from the locale variables LC_ALL,
 * LC_MESSAGES and LANG. If the engine keeps none of them, it falls back to kFallbackSpellLanguage.
 */
#include "platform/spell_checking.h"

#include <webkit2/webkit2.h>

#include <string>
#include <vector>

#include "platform/core/spell_languages.h"

namespace tallpine {

namespace {

// An unset variable reads as empty text, so the language choice never gets a null pointer.
const char* variable(const char* name) {
    const char* value = g_getenv(name);
    return value ? value : "";
}

void setLanguages(WebKitWebContext* context, const std::vector<std::string>& languages) {
    std::vector<const char*> list;
    for (const std::string& language : languages) list.push_back(language.c_str());
    // The engine takes a null-terminated array; its pointers are valid only while `languages`
    // lives, which covers this call.
    list.push_back(nullptr);
    webkit_web_context_set_spell_checking_languages(context, list.data());
}

}  // namespace

void enableSpellChecking(WebKitWebContext* context) {
    webkit_web_context_set_spell_checking_enabled(context, TRUE);
    setLanguages(context, spellCheckingLanguages(variable("LC_ALL"), variable("LC_MESSAGES"), variable("LANG")));
    // The engine keeps only the languages it has a dictionary for.
    const char* const* kept = webkit_web_context_get_spell_checking_languages(context);
    if (!kept || !kept[0]) setLanguages(context, {std::string(kFallbackSpellLanguage)});
}

}  // namespace tallpine

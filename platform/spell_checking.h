// Spell checking in the pages' text fields, in the user's language (see
// platform/core/spell_languages.h for which one).
#pragma once

typedef struct _WebKitWebContext WebKitWebContext;

namespace tallpine {

// Turns the engine's spell checking on with the languages the locale
// variables name; when the engine has a dictionary for none of them, with
// American English.
void enableSpellChecking(WebKitWebContext* context);

}  // namespace tallpine

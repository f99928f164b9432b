// The engine's cookie store: one SQLite file beside the other site data the
// engine keeps ($XDG_DATA_HOME/tallpine/cookies.sqlite), in the format of
// libsoup's cookie jar (table moz_cookies). Cookies with a lifetime outlive
// the program; session cookies, third-party cookies and what the engine's
// tracking prevention refuses do not.
//
// The engine does not survive a damaged store: a damaged database makes its
// network process crash at every start, so that no page ever loads, and a
// file that is no database leaves the cookies in memory only, silently. So
// the file is checked before the engine first opens it, and one that fails
// is kept beside as a backup ("cookies.sqlite.corrupt", then ".corrupt.1"
// ...) while the engine starts an empty store. The check reads the whole
// database (SQLite's integrity check), which takes a few milliseconds for a
// store of everyday size.
#pragma once

#include <string>

typedef struct _WebKitWebContext WebKitWebContext;

namespace tallpine {

// The store's file name inside the engine's data folder.
inline constexpr const char* kCookieStoreName = "cookies.sqlite";

// Why the file cannot serve as the cookie store, or the empty text when it
// can. A file that is missing or empty can: the engine makes a new store
// there. A database another program is writing at that moment is taken as
// usable too (it is in use, not damaged).
std::string cookieStoreFault(const std::string& path);

// What checking the store before the engine opens it came to.
struct CookieStoreCheck {
    // Whether the engine may keep its cookies in the file: false only when a
    // damaged file could not be moved out of the way.
    bool persistent = true;
    // For the user, once: what was wrong and where the old file was kept.
    // Empty when the file was fine.
    std::string message;
};

// Checks the file and, when it is damaged, keeps it beside as a backup (and
// the journal files SQLite keeps next to it, with the same suffix) so that
// the engine starts with an empty store.
CookieStoreCheck checkCookieStore(const std::string& path);

// Sets up the engine's cookies for the context before its first process
// starts: the checked store in the engine's data folder, third-party cookies
// refused and tracking prevention on. Returns the message for the user, or
// the empty text.
std::string prepareCookieStore(WebKitWebContext* context);

}  // namespace tallpine

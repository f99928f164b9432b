// What a page asks the user (its alert, confirm and prompt messages, "leave
// this page?", a site's sign-in) and the program's own question about a page
// that no longer responds, in the words the dialogs put them. The web view
// maps the engine's requests onto these; the dialogs show them.
#pragma once

#include <string>
#include <string_view>

namespace tallpine {

enum class PageQuestionKind {
    Alert,      // a message; OK only
    Confirm,    // OK or Cancel
    Prompt,     // a line of text, OK or Cancel
    LeavePage,  // the page asks whether to leave it: Leave or Stay
};

// The host of an address, as the dialogs name the page that asks: "example.com"
// for "https://example.com:8443/a?b". An address with no host (a local file,
// about:blank, data:) gives the empty text.
std::string hostOf(std::string_view address);

// Who asks, as the dialog's heading names it: "example.com says", or "This
// page says" when the page has no host.
std::string pageQuestionHeading(std::string_view host, PageQuestionKind kind);

// The dialog's caption: the host, or "This page".
std::string pageQuestionTitle(std::string_view host);

// The text under a "leave this page?" heading; the page's own message is not
// shown (pages used it to keep people on them).
std::string leavePageText(std::string_view host);

// The check box offered from a page's second dialog on.
inline constexpr std::string_view kNoMoreDialogs = "Don't let this page show more dialogs";

// A site's sign-in: the heading names the site ("Sign in" alone without one), the text what the site calls
// the place ("realm"), and a second try says the first was refused.
std::string signInHeading(std::string_view host);
std::string signInText(std::string_view realm, bool retry);

// The question about a page that stopped answering.
inline constexpr std::string_view kNotResponding = "This page is not responding";
std::string notRespondingText(std::string_view host);

}  // namespace tallpine

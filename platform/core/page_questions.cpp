/*
 * Turns a page's address into the host the dialogs name. From that host it builds each dialog's
 * heading and text, falling back to "This page" when the host is empty.
 */
#include "platform/core/page_questions.h"

namespace tallpine {

namespace {

std::string who(std::string_view host) { return host.empty() ? std::string("This page") : std::string(host); }

}  // namespace

std::string hostOf(std::string_view address) {
    const auto scheme = address.find("://");
    if (scheme == std::string_view::npos) return {};
    std::string_view rest = address.substr(scheme + 3);
    // Only the authority is kept; everything from the first '/', '?' or '#' after "://" is cut.
    rest = rest.substr(0, rest.find_first_of("/?#"));
    // user:password@ before the host is no part of it.
    if (const auto at = rest.rfind('@'); at != std::string_view::npos) rest.remove_prefix(at + 1);
    // An IPv6 address keeps its brackets; a port goes.
    if (rest.starts_with('[')) {
        const auto close = rest.find(']');
        return std::string(close == std::string_view::npos ? rest : rest.substr(0, close + 1));
    }
    // Without a colon, find gives npos, so the whole authority is the host.
    return std::string(rest.substr(0, rest.find(':')));
}

std::string pageQuestionHeading(std::string_view host, PageQuestionKind kind) {
    // A leave-page heading names no host; every other kind reads "host says".
    if (kind == PageQuestionKind::LeavePage) return "Leave this page?";
    return who(host) + " says";
}

std::string pageQuestionTitle(std::string_view host) { return who(host); }

std::string leavePageText(std::string_view host) {
    return (host.empty() ? std::string("This page") : "The page on " + std::string(host)) +
           " asks you to stay. What you changed on it may not be saved.";
}

std::string signInHeading(std::string_view host) {
    return host.empty() ? std::string("Sign in") : "Sign in to " + std::string(host);
}

std::string signInText(std::string_view realm, bool retry) {
    std::string out;
    // A refused try adds its sentence in front, and the realm sentence follows it.
    if (retry) out = "The user name or password was not accepted. ";
    if (realm.empty())
        out += "The site asks for a user name and password.";
    else
        out += "The site asks for a user name and password for \"" + std::string(realm) + "\".";
    return out;
}

std::string notRespondingText(std::string_view host) {
    return who(host) + " is busy and does not answer. Wait for it, or stop it and lose what it was doing.";
}

}  // namespace tallpine

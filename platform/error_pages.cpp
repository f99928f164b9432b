/*
 * Builds the HTML pages shown in place of a page that could not be shown, and the sentences in
 * them. Three tables translate the engine's reports: kLoadErrors maps an error domain and code to
 * a reason for the user, kNoAnswerErrors tells which errors mean no server answered, and
 * kCertificateProblems turns TLS flags into sentences. Every page goes through page(), which
 * escapes the title and wraps a body that the callers have already escaped with escapeHtml.
 */
#include "platform/error_pages.h"

#include "platform/core/html_escape.h"

#include <gio/gio.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

namespace tallpine {

namespace {

// Certificate problem flags and what each means to the user.
struct CertificateProblem {
    // A single bit of GTlsCertificateFlags, tested with & against the flags of a failed check.
    GTlsCertificateFlags flag;
    const char* sentence;
};

// flag                          sentence
constexpr CertificateProblem kCertificateProblems[] = {
    {G_TLS_CERTIFICATE_UNKNOWN_CA,
     "The certificate was not issued by an authority this computer trusts (it may be self-signed)."},
    {G_TLS_CERTIFICATE_BAD_IDENTITY, "The certificate belongs to another site than the one asked for."},
    {G_TLS_CERTIFICATE_NOT_ACTIVATED, "The certificate is not valid yet."},
    {G_TLS_CERTIFICATE_EXPIRED, "The certificate has expired."},
    {G_TLS_CERTIFICATE_REVOKED, "The certificate has been revoked."},
    {G_TLS_CERTIFICATE_INSECURE, "The certificate uses an insecure algorithm."},
    {G_TLS_CERTIFICATE_GENERIC_ERROR, "The certificate could not be checked."},
};

// Why a load failed, as the user is told.
constexpr const char* kHostNotFound = "The site's name could not be found. Check the address for typing mistakes.";
constexpr const char* kNameNotLookedUp =
    "The site's name could not be looked up. Check the address, and that this computer is connected to a network.";
constexpr const char* kRefused =
    "The site refused the connection. It may be down, or the address may name the wrong port.";
constexpr const char* kTimedOut = "The site took too long to answer.";
constexpr const char* kProxyRefused = "The proxy server refused to connect to the site.";
constexpr const char* kProxyWantsLogin = "The proxy server refused to connect to the site: it asks for a login.";
constexpr const char* kOffline = "This computer is not connected to a network.";
constexpr const char* kUnreachable = "The site cannot be reached from this network.";
constexpr const char* kClosed = "The site closed the connection before sending the page.";
constexpr const char* kNotSecure = "A secure connection to the site could not be made.";
constexpr const char* kNetworkFailed = "The network failed while the page was loading.";
constexpr const char* kUnknownScheme = "The browser cannot open addresses of this kind.";
constexpr const char* kNoSuchFile = "There is no such file.";
constexpr const char* kCannotShow = "The page is of a kind the browser cannot show.";
constexpr const char* kRestrictedPort = "The browser does not connect to that port, for safety.";
constexpr const char* kRedirectLoop = "The site sends the browser from one address to another without end.";
constexpr const char* kGarbled = "The site's answer could not be understood.";
constexpr const char* kStopped = "The load was stopped.";
constexpr const char* kGeneral = "The page could not be loaded.";

// Matches any code of its domain in the lookups below, so in kLoadErrors it has to come after the
// specific codes of that domain, which are then found first.
constexpr int kAnyCode = -1;

// An error the engine reports, and what it means to the user.
struct LoadError {
    // A function returning the quark rather than the quark itself, called at each lookup, since
    // quarks are only known at run time and cannot sit in a constant table.
    GQuark (*domain)();
    int code;  // kAnyCode: every code of the domain not listed before it
    const char* reason;
};

// domain                  code                                         reason
const LoadError kLoadErrors[] = {
    {g_resolver_error_quark, G_RESOLVER_ERROR_NOT_FOUND, kHostNotFound},
    {g_resolver_error_quark, kAnyCode, kNameNotLookedUp},
    {g_io_error_quark, G_IO_ERROR_CONNECTION_REFUSED, kRefused},
    {g_io_error_quark, G_IO_ERROR_TIMED_OUT, kTimedOut},
    {g_io_error_quark, G_IO_ERROR_PROXY_FAILED, kProxyRefused},
    {g_io_error_quark, G_IO_ERROR_PROXY_NOT_ALLOWED, kProxyRefused},
    {g_io_error_quark, G_IO_ERROR_PROXY_AUTH_FAILED, kProxyWantsLogin},
    {g_io_error_quark, G_IO_ERROR_PROXY_NEED_AUTH, kProxyWantsLogin},
    {g_io_error_quark, G_IO_ERROR_NETWORK_UNREACHABLE, kOffline},
    {g_io_error_quark, G_IO_ERROR_HOST_UNREACHABLE, kUnreachable},
    {g_io_error_quark, G_IO_ERROR_CONNECTION_CLOSED, kClosed},
    {g_io_error_quark, G_IO_ERROR_BROKEN_PIPE, kClosed},
    {g_io_error_quark, G_IO_ERROR_NOT_FOUND, kNoSuchFile},
    {g_io_error_quark, G_IO_ERROR_CANCELLED, kStopped},
    {g_tls_error_quark, kAnyCode, kNotSecure},
    {soup_session_error_quark, SOUP_SESSION_ERROR_TOO_MANY_REDIRECTS, kRedirectLoop},
    {soup_session_error_quark, SOUP_SESSION_ERROR_PARSING, kGarbled},
    {soup_session_error_quark, SOUP_SESSION_ERROR_ENCODING, kGarbled},
    {webkit_network_error_quark, WEBKIT_NETWORK_ERROR_CANCELLED, kStopped},
    {webkit_network_error_quark, WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL, kUnknownScheme},
    {webkit_network_error_quark, WEBKIT_NETWORK_ERROR_FILE_DOES_NOT_EXIST, kNoSuchFile},
    {webkit_network_error_quark, kAnyCode, kNetworkFailed},
    {webkit_policy_error_quark, WEBKIT_POLICY_ERROR_CANNOT_SHOW_MIME_TYPE, kCannotShow},
    {webkit_policy_error_quark, WEBKIT_POLICY_ERROR_CANNOT_SHOW_URI, kUnknownScheme},
    {webkit_policy_error_quark, WEBKIT_POLICY_ERROR_CANNOT_USE_RESTRICTED_PORT, kRestrictedPort},
};

// The errors of a load to which no server answered.
struct NoAnswerError {
    GQuark (*domain)();
    int code;  // kAnyCode: every code of the domain
};

// domain                  code
const NoAnswerError kNoAnswerErrors[] = {
    {g_resolver_error_quark, kAnyCode},
    {g_io_error_quark, G_IO_ERROR_CONNECTION_REFUSED},
    {g_io_error_quark, G_IO_ERROR_TIMED_OUT},
    {g_io_error_quark, G_IO_ERROR_PROXY_FAILED},
    {g_io_error_quark, G_IO_ERROR_PROXY_NOT_ALLOWED},
    {g_io_error_quark, G_IO_ERROR_NETWORK_UNREACHABLE},
    {g_io_error_quark, G_IO_ERROR_HOST_UNREACHABLE},
    {g_io_error_quark, G_IO_ERROR_CONNECTION_CLOSED},
    {g_io_error_quark, G_IO_ERROR_BROKEN_PIPE},
    {g_io_error_quark, G_IO_ERROR_NOT_CONNECTED},
    {webkit_network_error_quark, WEBKIT_NETWORK_ERROR_FAILED},
    {webkit_network_error_quark, WEBKIT_NETWORK_ERROR_TRANSPORT},
};

// Inlined into each page's head, so the pages need nothing loaded from elsewhere.
constexpr const char* kPageStyle =
    "body{font-family:sans-serif;margin:3em;color:#222;background:#fff}"
    "h1{font-size:1.5em}p.address{word-break:break-all;color:#555}p.details{color:#777;font-size:.9em}";

// The title is escaped for both the title element and the heading; the body is inserted as it is,
// so callers pass only markup built with escapeHtml.
std::string page(std::string_view title, std::string_view body) {
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + escapeHtml(title) +
           "</title><style>" + kPageStyle + "</style></head><body><h1>" + escapeHtml(title) + "</h1>" +
           std::string(body) + "</body></html>";
}

std::string addressLine(std::string_view address) {
    return "<p class=\"address\">" + escapeHtml(address) + "</p>";
}

}  // namespace

// Any PageEnd other than OutOfMemory and EndedByProgram keeps the first reason, that the part
// showing the page ended unexpectedly.
std::string stoppedPageHtml(std::string_view address, PageEnd why) {
    const char* reason = "The part of the browser that showed it ended unexpectedly.";
    if (why == PageEnd::OutOfMemory) reason = "It used more memory than a page is allowed.";
    if (why == PageEnd::EndedByProgram) reason = "It was stopped because it no longer responded.";
    return page(kStoppedPageTitle, addressLine(address) + "<p id=\"reason\">" + escapeHtml(reason) +
                                       "</p><p>Press Refresh to load the page again, or go to another page.</p>");
}

// Each problem becomes one escaped list item, in the order given; an empty vector gives an empty
// list, which certificateProblems never returns.
std::string untrustedPageHtml(std::string_view address, const std::vector<std::string>& problems) {
    std::string list = "<ul id=\"reason\">";
    for (const std::string& problem : problems) list += "<li>" + escapeHtml(problem) + "</li>";
    list += "</ul>";
    return page(kUntrustedPageTitle,
                addressLine(address) +
                    "<p>The page was not loaded because the site's certificate cannot be trusted:</p>" + list +
                    "<p>Someone may be trying to impersonate the site. Go to another page, or try again later.</p>");
}

// The first entry, in table order, whose domain and code match wins: a G_IO_ERROR_PROXY_NEED_AUTH
// error gives kProxyWantsLogin, a resolver error other than NOT_FOUND reaches the kAnyCode entry
// and gives kNameNotLookedUp, and an I/O error no entry lists, such as permission denied, falls
// through to kGeneral.
std::string failedLoadReason(unsigned domain, int code) {
    for (const LoadError& e : kLoadErrors)
        if (e.domain() == domain && (e.code == code || e.code == kAnyCode)) return e.reason;
    return kGeneral;
}

// For status 404 this reads "The server or a proxy on the way answered with an error (status 404,
// Not Found) and sent nothing to show."; a zero or negative status skips the phrase lookup, and an
// unknown or empty phrase leaves only the number.
std::string errorStatusReason(int status) {
    std::string reason = "The server or a proxy on the way answered with an error (status " + std::to_string(status);
    const char* phrase = status > 0 ? soup_status_get_phrase(static_cast<guint>(status)) : nullptr;
    if (phrase && *phrase) reason += std::string(", ") + phrase;
    return reason + ") and sent nothing to show.";
}

// Details are optional and shown smaller; the retry link points back at the same address, escaped
// for the attribute, so following it loads the page again.
std::string failedLoadPageHtml(std::string_view address, std::string_view reason, std::string_view details) {
    std::string body = addressLine(address) + "<p id=\"reason\">" + escapeHtml(reason) + "</p>";
    if (!details.empty()) body += "<p class=\"details\">" + escapeHtml(details) + "</p>";
    body += "<p><a id=\"retry\" href=\"" + escapeHtml(address) + "\">" + std::string(kTryAgain) +
            "</a>, or go to another page.</p>";
    return page(kFailedPageTitle, body);
}

// Only errors listed in kNoAnswerErrors count as NoAnswer; TLS errors and the soup session errors
// are not listed, so they give Other.
LoadFailure loadFailureKind(unsigned domain, int code) {
    for (const NoAnswerError& e : kNoAnswerErrors)
        if (e.domain() == domain && (e.code == kAnyCode || e.code == code)) return LoadFailure::NoAnswer;
    return LoadFailure::Other;
}

// Reports every set flag in table order: EXPIRED together with BAD_IDENTITY gives the identity
// sentence first. Flags of zero, or only bits the table does not list, still give one sentence, so
// the list returned is never empty.
std::vector<std::string> certificateProblems(unsigned flags) {
    std::vector<std::string> out;
    for (const CertificateProblem& p : kCertificateProblems)
        if (flags & p.flag) out.emplace_back(p.sentence);
    if (out.empty()) out.emplace_back("The certificate could not be checked.");
    return out;
}

}  // namespace tallpine

// The pages shown in place of a page that could not be shown: what they say,
// and that an address from a page can never become markup in them.
#include "platform/error_pages.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

namespace tallpine {
namespace {

// True when `part` occurs anywhere in `text`.
bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

TEST(ErrorPages, AnAddressWithMarkupIsShownAsTextNeverRun) {
    // The address closes a quoted attribute, opens a script, uses a single quote and already holds
    // an entity, so every escape is exercised at once.
    const std::string hostile = "http://x.test/\"><script>alert('x')</script>&amp;";
    // Each of the three page builders gets the same address and must escape it the same way.
    for (const std::string& html : {stoppedPageHtml(hostile, PageEnd::Crashed),
                                    untrustedPageHtml(hostile, certificateProblems(0)),
                                    failedLoadPageHtml(hostile, "reason", "details")}) {
        EXPECT_FALSE(contains(html, "<script>")) << html;
        // The double quote after the address must not come through raw, or it would end the
        // attribute the address sits in.
        EXPECT_FALSE(contains(html, "x.test/\"")) << html;
        // Each character is escaped once: `<`, `>` and `'` become entities, and `&amp;` becomes
        // `&amp;amp;` instead of being trusted as an entity already.
        EXPECT_TRUE(contains(html, "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;&amp;amp;")) << html;
    }
}

struct EndCase {
    const char* name;
    PageEnd why;
    // A phrase the page must contain for that reason; each PageEnd value gets its own phrase.
    const char* says;
};
class StoppedPage : public ::testing::TestWithParam<EndCase> {};

TEST_P(StoppedPage, GivesTitleReasonAddressAndWhatToDo) {
    const std::string html = stoppedPageHtml("http://www.tallpine.example/a", GetParam().why);
    EXPECT_TRUE(contains(html, "<title>This page stopped working</title>"));
    EXPECT_TRUE(contains(html, GetParam().says));
    EXPECT_TRUE(contains(html, "http://www.tallpine.example/a"));
    // The page must tell the user what to do, here by naming Refresh.
    EXPECT_TRUE(contains(html, "Refresh"));
}

INSTANTIATE_TEST_SUITE_P(ErrorPages, StoppedPage,
                         ::testing::ValuesIn(std::vector<EndCase>{
                             {"Crashed", PageEnd::Crashed, "ended unexpectedly"},
                             {"OutOfMemory", PageEnd::OutOfMemory, "more memory"},
                             {"EndedByProgram", PageEnd::EndedByProgram, "no longer responded"},
                         }),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ErrorPages, EveryCertificateProblemIsNamedInFlagOrder) {
    // The flags are given as expired first, yet the unknown authority comes first in the result.
    // GIO gives G_TLS_CERTIFICATE_UNKNOWN_CA bit 0 and EXPIRED bit 3, so problems follow ascending
    // bit value, not the order the caller wrote.
    const auto problems = certificateProblems(G_TLS_CERTIFICATE_EXPIRED | G_TLS_CERTIFICATE_UNKNOWN_CA);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_TRUE(contains(problems[0], "not issued by an authority"));
    EXPECT_TRUE(contains(problems[1], "expired"));
    // G_TLS_CERTIFICATE_VALIDATE_ALL sets seven flags, and each must yield its own sentence.
    EXPECT_EQ(certificateProblems(G_TLS_CERTIFICATE_VALIDATE_ALL).size(), 7u);
    // An unknown or empty set of flags still gives a reason.
    EXPECT_EQ(certificateProblems(0), std::vector<std::string>{"The certificate could not be checked."});
    // Bit 20 matches no known flag, so it falls back to the same single sentence as an empty set.
    EXPECT_EQ(certificateProblems(1u << 20), std::vector<std::string>{"The certificate could not be checked."});

    const std::string html = untrustedPageHtml("https://localhost:1/", problems);
    EXPECT_TRUE(contains(html, "<title>This site is not trusted</title>"));
    // Each problem appears in the page as a list item with its full sentence.
    EXPECT_TRUE(contains(html, "<li>The certificate has expired.</li>"));
}

// ---- Loads that fail ----

// What the user is told for each error the engine can report; the domains
// are GIO's, the resolver's, libsoup's and the engine's own.
struct FailureCase {
    const char* name;
    GQuark domain;
    // Compared together with `domain`, since the same number means different errors in different
    // domains.
    int code;
    const char* says;  // part of the reason
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class FailedLoadReason : public ::testing::TestWithParam<FailureCase> {};

// Only a phrase from the reason is required, so the wording around it can change without breaking
// the case.
TEST_P(FailedLoadReason, NamesTheCauseInPlainWords) {
    EXPECT_TRUE(contains(failedLoadReason(GetParam().domain, GetParam().code), GetParam().says))
        << failedLoadReason(GetParam().domain, GetParam().code);
}

// Several codes share one phrase: both proxy refusals, both proxy login errors, both
// closed-connection errors. An unknown domain falls back to the same general "could not be loaded"
// as G_IO_ERROR_FAILED.
INSTANTIATE_TEST_SUITE_P(
    ErrorPages, FailedLoadReason,
    ::testing::ValuesIn(std::vector<FailureCase>{
        {"HostNotFound", G_RESOLVER_ERROR, G_RESOLVER_ERROR_NOT_FOUND, "name could not be found"},
        {"NameServerUnreachable", G_RESOLVER_ERROR, G_RESOLVER_ERROR_TEMPORARY_FAILURE, "name could not be looked up"},
        {"ResolverInternal", G_RESOLVER_ERROR, G_RESOLVER_ERROR_INTERNAL, "name could not be looked up"},
        {"ConnectionRefused", G_IO_ERROR, G_IO_ERROR_CONNECTION_REFUSED, "refused the connection"},
        {"TimedOut", G_IO_ERROR, G_IO_ERROR_TIMED_OUT, "took too long"},
        {"ProxyFailed", G_IO_ERROR, G_IO_ERROR_PROXY_FAILED, "proxy server refused"},
        {"ProxyNotAllowed", G_IO_ERROR, G_IO_ERROR_PROXY_NOT_ALLOWED, "proxy server refused"},
        {"ProxyNeedsLogin", G_IO_ERROR, G_IO_ERROR_PROXY_NEED_AUTH, "asks for a login"},
        {"ProxyLoginFailed", G_IO_ERROR, G_IO_ERROR_PROXY_AUTH_FAILED, "asks for a login"},
        {"Offline", G_IO_ERROR, G_IO_ERROR_NETWORK_UNREACHABLE, "not connected to a network"},
        {"HostUnreachable", G_IO_ERROR, G_IO_ERROR_HOST_UNREACHABLE, "cannot be reached"},
        {"ConnectionClosed", G_IO_ERROR, G_IO_ERROR_CONNECTION_CLOSED, "closed the connection"},
        {"BrokenPipe", G_IO_ERROR, G_IO_ERROR_BROKEN_PIPE, "closed the connection"},
        {"OtherIoError", G_IO_ERROR, G_IO_ERROR_FAILED, "could not be loaded"},
        {"TlsHandshake", G_TLS_ERROR, G_TLS_ERROR_HANDSHAKE, "secure connection"},
        {"RedirectLoop", SOUP_SESSION_ERROR, SOUP_SESSION_ERROR_TOO_MANY_REDIRECTS, "without end"},
        {"GarbledAnswer", SOUP_SESSION_ERROR, SOUP_SESSION_ERROR_PARSING, "could not be understood"},
        {"EngineTransport", WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_TRANSPORT, "network failed"},
        {"EngineUnknownScheme", WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL, "addresses of this kind"},
        {"EngineNoSuchFile", WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_FILE_DOES_NOT_EXIST, "no such file"},
        {"EngineStopped", WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED, "stopped"},
        {"CannotShowType", WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_CANNOT_SHOW_MIME_TYPE, "cannot show"},
        {"RestrictedPort", WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_CANNOT_USE_RESTRICTED_PORT, "that port"},
        {"UnknownDomain", g_quark_from_static_string("some-other-error-quark"), 1, "could not be loaded"},
    }),
    [](const auto& row) { return std::string(row.param.name); });

// The reason depends on domain and code together: the connection-refused number passed under the
// resolver domain must not give the connection-refused reason.
TEST(ErrorPages, TheSameCodeInAnotherDomainIsAnotherReason) {
    // G_IO_ERROR_NOT_FOUND and G_RESOLVER_ERROR_NOT_FOUND differ; so do the
    // codes the engine's domains share with GIO's.
    EXPECT_NE(failedLoadReason(G_IO_ERROR, G_IO_ERROR_CONNECTION_REFUSED),
              failedLoadReason(G_RESOLVER_ERROR, G_IO_ERROR_CONNECTION_REFUSED));
    EXPECT_NE(failedLoadReason(G_IO_ERROR, G_IO_ERROR_NOT_FOUND),
              failedLoadReason(G_RESOLVER_ERROR, G_RESOLVER_ERROR_NOT_FOUND));
}

TEST(ErrorPages, AnErrorAnswerNamesItsStatus) {
    // Known codes get their standard reason phrase after the number. 799 and 0 have none, and must
    // still name the number.
    EXPECT_TRUE(contains(errorStatusReason(502), "status 502, Bad Gateway")) << errorStatusReason(502);
    EXPECT_TRUE(contains(errorStatusReason(403), "status 403, Forbidden")) << errorStatusReason(403);
    EXPECT_TRUE(contains(errorStatusReason(799), "status 799")) << errorStatusReason(799);
    EXPECT_TRUE(contains(errorStatusReason(0), "status 0")) << errorStatusReason(0);
}

TEST(ErrorPages, FailedLoadPageHasTitleAddressReasonDetailsAndTryAgain) {
    const std::string html =
        failedLoadPageHtml("http://x.test/a?b=1&c=2", "The site took too long to answer.", "Engine words");
    EXPECT_TRUE(contains(html, "<title>This page could not be loaded</title>")) << html;
    EXPECT_TRUE(contains(html, "<p class=\"address\">http://x.test/a?b=1&amp;c=2</p>")) << html;
    EXPECT_TRUE(contains(html, "<p id=\"reason\">The site took too long to answer.</p>")) << html;
    EXPECT_TRUE(contains(html, "Engine words")) << html;
    // The retry link points at the failed address itself, so following it loads that page again.
    EXPECT_TRUE(contains(html, "<a id=\"retry\" href=\"http://x.test/a?b=1&amp;c=2\">Try Again</a>")) << html;
    // With the details argument left out, the page must contain no details paragraph at all.
    EXPECT_FALSE(contains(failedLoadPageHtml("http://x.test/", "r"), "class=\"details\""))
        << "no empty details line";
}

}  // namespace
}  // namespace tallpine

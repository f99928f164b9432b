// The pages the web view shows in place of a page that could not be shown:
// the page's web process ended, its site's certificate is not trusted, or
// the page could not be loaded at all (no such host, refused, timed out, a
// proxy in the way, an error answer with nothing to show).
// They are built here as text so that tests can read them without a display;
// the web view loads them in place of the failed page, under its address, so
// that Refresh asks for that page again.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/product_pages.h"

namespace tallpine {

// Why the engine's process that showed a page ended.
enum class PageEnd {
    Crashed,         // it failed, or was killed from outside
    OutOfMemory,     // the page used more memory than it is allowed
    EndedByProgram,  // the program ended it (a page that would not stop)
};

inline constexpr std::string_view kStoppedPageTitle = "This page stopped working";
inline constexpr std::string_view kUntrustedPageTitle = "This site is not trusted";
inline constexpr std::string_view kFailedPageTitle = "This page could not be loaded";
// The text of the link on the failed-load page that loads the address again.
inline constexpr std::string_view kTryAgain = "Try Again";

std::string stoppedPageHtml(std::string_view address, PageEnd why);

// The certificate's problems, one sentence each, as certificateProblems()
// gives them for the engine's flags.
std::string untrustedPageHtml(std::string_view address, const std::vector<std::string>& problems);

// Why a load failed, in plain words, for the error the engine reports: its
// domain (a GQuark: G_RESOLVER_ERROR, G_IO_ERROR, G_TLS_ERROR, the engine's
// network and policy errors) and code. A general sentence for anything else.
std::string failedLoadReason(unsigned domain, int code);

// Why a load that got an HTTP error answer (a status of 400 or more, or any
// status that is no success) with nothing the browser can show is not shown;
// names the status.
std::string errorStatusReason(int status);

// The page for a load that failed: the title, the address, the reason, the
// engine's own words when they add anything (`details`, may be empty) and a
// Try Again link to the address.
std::string failedLoadPageHtml(std::string_view address, std::string_view reason, std::string_view details = {});

// Whether the error the engine reports for a failed load means that no
// server answered at all (its name not found, refused, timed out, offline,
// a proxy that could not reach it) or something else.
LoadFailure loadFailureKind(unsigned domain, int code);

// One sentence per problem flag that is set (GTlsCertificateFlags), in the
// order of the flag table; a general sentence when no known flag is set.
std::vector<std::string> certificateProblems(unsigned flags);

}  // namespace tallpine

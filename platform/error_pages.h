// The pages the web view shows in place of a page that could not be shown:
// the page's web process ended, or its site's certificate is not trusted.
// They are built here as text so that tests can read them without a display;
// the web view loads them in place of the failed page, under its address, so
// that Refresh asks for that page again.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tallpine {

// Why the engine's process that showed a page ended.
enum class PageEnd {
    Crashed,         // it failed, or was killed from outside
    OutOfMemory,     // the page used more memory than it is allowed
    EndedByProgram,  // the program ended it (a page that would not stop)
};

inline constexpr std::string_view kStoppedPageTitle = "This page stopped working";
inline constexpr std::string_view kUntrustedPageTitle = "This site is not trusted";

std::string stoppedPageHtml(std::string_view address, PageEnd why);

// The certificate's problems, one sentence each, as certificateProblems()
// gives them for the engine's flags.
std::string untrustedPageHtml(std::string_view address, const std::vector<std::string>& problems);

// One sentence per problem flag that is set (GTlsCertificateFlags), in the
// order of the flag table; a general sentence when no known flag is set.
std::vector<std::string> certificateProblems(unsigned flags);

}  // namespace tallpine

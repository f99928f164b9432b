#include "platform/error_pages.h"

#include "platform/core/html_escape.h"

#include <gio/gio.h>

namespace tallpine {

namespace {

// Certificate problem flags and what each means to the user.
struct CertificateProblem {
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

constexpr const char* kPageStyle =
    "body{font-family:sans-serif;margin:3em;color:#222;background:#fff}"
    "h1{font-size:1.5em}p.address{word-break:break-all;color:#555}";

std::string page(std::string_view title, std::string_view body) {
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + escapeHtml(title) +
           "</title><style>" + kPageStyle + "</style></head><body><h1>" + escapeHtml(title) + "</h1>" +
           std::string(body) + "</body></html>";
}

std::string addressLine(std::string_view address) {
    return "<p class=\"address\">" + escapeHtml(address) + "</p>";
}

}  // namespace

std::string stoppedPageHtml(std::string_view address, PageEnd why) {
    const char* reason = "The part of the browser that showed it ended unexpectedly.";
    if (why == PageEnd::OutOfMemory) reason = "It used more memory than a page is allowed.";
    if (why == PageEnd::EndedByProgram) reason = "It was stopped because it no longer responded.";
    return page(kStoppedPageTitle, addressLine(address) + "<p id=\"reason\">" + escapeHtml(reason) +
                                       "</p><p>Press Refresh to load the page again, or go to another page.</p>");
}

std::string untrustedPageHtml(std::string_view address, const std::vector<std::string>& problems) {
    std::string list = "<ul id=\"reason\">";
    for (const std::string& problem : problems) list += "<li>" + escapeHtml(problem) + "</li>";
    list += "</ul>";
    return page(kUntrustedPageTitle,
                addressLine(address) +
                    "<p>The page was not loaded because the site's certificate cannot be trusted:</p>" + list +
                    "<p>Someone may be trying to impersonate the site. Go to another page, or try again later.</p>");
}

std::vector<std::string> certificateProblems(unsigned flags) {
    std::vector<std::string> out;
    for (const CertificateProblem& p : kCertificateProblems)
        if (flags & p.flag) out.emplace_back(p.sentence);
    if (out.empty()) out.emplace_back("The certificate could not be checked.");
    return out;
}

}  // namespace tallpine

// What the web view hands the engine for an address the program navigates
// to. Addresses are passed as typed, stored or built; only text without a
// scheme is completed, the way desktop browsers complete it, because the
// engine would refuse it as it is.
#pragma once

#include <string>
#include <string_view>

namespace tallpine {

// The address the engine loads for `typed`:
//  - the empty text: "about:blank";
//  - text with a scheme goes unchanged ("http://x", "about:blank",
//    "file:///tmp/a b.html", "mailto:a@b", "javascript:..."). A scheme is a
//    letter, then letters, digits, '+', '-' or '.', then ':' not followed
//    by a digit, since "host:port/path" is an address without one;
//  - an absolute path ("/tmp/a b.html") is the local file, as a file://
//    address with every byte outside the path's plain characters written
//    %XX, exactly as GLib's g_filename_to_uri writes it
//    ("file:///tmp/a%20b.html");
//  - anything else is taken as a web address: "http://" in front
//    ("www.example.com", "localhost:8080/x", "1abc:foo", whose "scheme"
//    would start with a digit).
// There are no drive letters here: "C:\x" has the one-letter scheme "C" and
// goes unchanged, as it would to any engine on this system.
std::string completeAddress(std::string_view typed);

}  // namespace tallpine

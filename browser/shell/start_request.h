// What the program was asked to open when it was started: nothing (the home
// page, as always), one address, or something it cannot open, with the
// reason it tells the user. Desktops start a browser with the link or file
// to show (the desktop entry's "Exec=tallpine %u"), mail programs the same
// way. Pure: the file system is asked through `exists`.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tallpine {

struct StartRequest {
    enum class Kind { HomePage, Address, Malformed };
    Kind kind = Kind::HomePage;
    std::string address;  // Address: what the first activation opens
    std::string problem;  // Malformed: the message, in full sentences
};

// `arguments` are the command line after the program's name (and after
// GTK's own options, which GTK has taken out). One argument:
//  - text with a scheme ("http://...", "file:///...", "about:blank") is the
//    address, as given;
//  - an absolute path is that local file, as its file:// address
//    (completeAddress);
//  - a relative path that names something in `currentFolder` is that file;
//    one that names nothing is malformed when it is plainly a path
//    ("./x", "../x", "docs/page.html": a first part without a dot or a
//    colon), and otherwise a web address, as the address bar takes one
//    ("www.example.com", "localhost:8080/x");
//  - the empty text, and text that starts with "-" (an option: the program
//    takes none) are malformed.
// No argument is the home page; more than one is malformed.
StartRequest startRequest(const std::vector<std::string>& arguments, std::string_view currentFolder,
                          const std::function<bool(const std::string& path)>& exists);

}  // namespace tallpine

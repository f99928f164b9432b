#include "browser/shell/start_request.h"

#include "platform/core/address_completion.h"

namespace tallpine {

namespace {

constexpr std::string_view kInstead = " Tallpine opens the home page instead.";

StartRequest malformed(std::string problem) {
    return {StartRequest::Kind::Malformed, {}, problem.append(kInstead)};
}

StartRequest address(std::string text) { return {StartRequest::Kind::Address, std::move(text), {}}; }

// True when completeAddress keeps the text as it is: it has a scheme.
bool hasScheme(std::string_view text) { return text.front() != '/' && completeAddress(text) == text; }

// A relative text that can only be meant as a path: it starts from "." or
// "..", or its first part (before any "/") has neither the dot of a host
// name nor the colon of a port, yet more follows.
bool plainlyAPath(std::string_view text) {
    if (text.starts_with("./") || text.starts_with("../") || text == "." || text == "..") return true;
    const auto slash = text.find('/');
    if (slash == std::string_view::npos) return false;
    const std::string_view first = text.substr(0, slash);
    return first.find_first_of(".:") == std::string_view::npos && first != "localhost";
}

}  // namespace

StartRequest startRequest(const std::vector<std::string>& arguments, std::string_view currentFolder,
                          const std::function<bool(const std::string& path)>& exists) {
    if (arguments.empty()) return {};
    if (arguments.size() > 1)
        return malformed("Tallpine opens one address at a time, and it was given " +
                         std::to_string(arguments.size()) + ".");
    const std::string& text = arguments.front();
    if (text.empty()) return malformed("The address Tallpine was given is empty.");
    if (text.front() == '-')
        return malformed("\"" + text + "\" is not an address: Tallpine takes no options.");
    if (text.front() == '/') return address(completeAddress(text));
    if (hasScheme(text)) return address(text);
    std::string_view relative = text;
    while (relative.starts_with("./")) relative.remove_prefix(2);
    std::string path(currentFolder);
    if (path.empty() || path.back() != '/') path += '/';
    path += relative;
    if (exists(path)) return address(completeAddress(path));
    if (plainlyAPath(text))
        return malformed("There is no file \"" + text + "\" in " + std::string(currentFolder) + ".");
    return address(completeAddress(text));
}

}  // namespace tallpine

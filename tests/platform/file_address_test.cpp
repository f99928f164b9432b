// The web view writes a local path as a file:// address with its own code
// (completeAddress), and must write it exactly as GLib's g_filename_to_uri
// does, which the rest of the desktop (and the engine's own file:// pages)
// use: every byte value, alone and inside a path.
#include <glib.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/core/address_completion.h"
#include "platform/gobject_ptr.h"

namespace tallpine {
namespace {

std::string glibFileAddress(const std::string& path) {
    GCharPtr uri(g_filename_to_uri(path.c_str(), nullptr, nullptr));
    return uri ? uri.get() : "(refused)";
}

TEST(FileAddress, EveryByteIsWrittenAsGLibWritesIt) {
    // NUL ends a path for GLib; it has its own row in the pure table.
    for (int b = 1; b < 256; ++b) {
        const std::string path = "/x" + std::string(1, static_cast<char>(b)) + "y";
        EXPECT_EQ(completeAddress(path), glibFileAddress(path)) << "byte " << b;
    }
}

TEST(FileAddress, WholePathsAreWrittenAsGLibWritesThem) {
    for (const std::string path :
         {"/tmp/a b.html", "/tmp/\xc3\xa9t\xc3\xa9 #1?.html", "/home/fan/Games/box score.html", "/", "//server/share",
          "/a//b/", "/tmp/100%.html", "/tmp/%41.html", "/\xe2\x82\xac/\xf0\x9f\x8f\x80.htm"}) {
        EXPECT_EQ(completeAddress(path), glibFileAddress(path)) << path;
    }
}

}  // namespace
}  // namespace tallpine

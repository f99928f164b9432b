// A folder of the test's own under the system's temporary folder, made
// before each test and removed with everything in it after; with the file
// helpers the tests of files on disk share.
#pragma once

#include <glib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace tallpine::testing {

// The whole file; empty when it cannot be read.
inline std::string contentsOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Replaces the file's contents with these bytes.
inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        char* dir = g_dir_make_tmp("tallpine-test-XXXXXX", nullptr);
        ASSERT_NE(dir, nullptr) << "no temporary folder";
        root = dir;
        g_free(dir);
    }
    void TearDown() override {
        std::error_code ignored;
        if (!root.empty()) std::filesystem::remove_all(root, ignored);
    }

    std::filesystem::path root;
};

}  // namespace tallpine::testing

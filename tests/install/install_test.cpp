// `cmake --install` into a DESTDIR, as a package build does: the program, its
// desktop entry, the icon in every size of the hicolor theme, the AppStream
// metainfo and the manual page land in their standard places, each a sound
// file of its kind, and nothing else is installed.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace tallpine::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAppId = "org.tallpine.Tallpine";
constexpr std::array kIconSizes{TALLPINE_ICON_SIZES};

struct CommandResult {
    int status = -1;
    std::string output;
};

std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs a shell command line, collecting its standard output and error.
CommandResult run(const std::string& command) {
    CommandResult r;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) r.output.append(buffer, n);
    const int status = ::pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

enum class Kind { Program, ProgramModule, DesktopEntry, Metainfo, ScalableIcon, PngIcon, ManPage };

struct InstalledFile {
    std::string name;  // the case's name
    std::string path;  // below the prefix
    Kind kind;
    int size = 0;  // PNG icons: width and height
};

std::vector<InstalledFile> expectedFiles() {
    const std::string data = TALLPINE_DATADIR;
    std::vector<InstalledFile> files{
        {"Program", std::string(TALLPINE_BINDIR) + "/tallpine", Kind::Program},
        {"ProgramModule", std::string(TALLPINE_MODULE_DIR) + "/libtallpine-ui.so", Kind::ProgramModule},
        // The helper that compiles the ad and tracker lists, where the
        // program looks for it.
        {"ContentRulesCompiler", std::string(TALLPINE_MODULE_DIR) + "/tallpine-content-rules", Kind::Program},
        {"DesktopEntry", data + "/applications/" + kAppId + ".desktop", Kind::DesktopEntry},
        {"Metainfo", data + "/metainfo/" + kAppId + ".metainfo.xml", Kind::Metainfo},
        {"ScalableIcon", data + "/icons/hicolor/scalable/apps/" + kAppId + ".svg", Kind::ScalableIcon},
        {"ManPage", std::string(TALLPINE_MANDIR) + "/man1/tallpine.1.gz", Kind::ManPage},
    };
    for (int size : kIconSizes) {
        const std::string dim = std::to_string(size) + "x" + std::to_string(size);
        files.push_back({"Icon" + dim, data + "/icons/hicolor/" + dim + "/apps/" + kAppId + ".png", Kind::PngIcon,
                         size});
    }
    return files;
}

void PrintTo(const InstalledFile& f, std::ostream* os) { *os << f.path; }

class Installed : public ::testing::Test {
protected:
    static inline fs::path destdir;
    static inline CommandResult install;

    static void SetUpTestSuite() {
        std::string pattern = (fs::temp_directory_path() / "tallpine-install-XXXXXX").string();
        destdir = ::mkdtemp(pattern.data());
        install = run("DESTDIR=" + quoted(destdir.string()) + " " + quoted(TALLPINE_CMAKE) + " --install " +
                      quoted(TALLPINE_BUILD_DIR) + " --prefix /usr");
    }
    static void TearDownTestSuite() {
        std::error_code ignored;
        fs::remove_all(destdir, ignored);
    }
    void SetUp() override { ASSERT_EQ(install.status, 0) << install.output; }

    static fs::path prefix() { return destdir / "usr"; }
};

class InstalledFiles : public Installed, public ::testing::WithParamInterface<InstalledFile> {};

// Width and height from a PNG's header chunk; {0, 0} when it is no PNG.
std::pair<int, int> pngSize(const std::string& bytes) {
    static const std::string signature("\x89PNG\r\n\x1a\n", 8);
    if (bytes.size() < 24 || bytes.compare(0, 8, signature) != 0 || bytes.compare(12, 4, "IHDR") != 0) return {0, 0};
    auto be32 = [&](std::size_t at) {
        int v = 0;
        for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    return {be32(16), be32(20)};
}

TEST_P(InstalledFiles, LandsInItsStandardPlaceAsASoundFileOfItsKind) {
    const InstalledFile& f = GetParam();
    const fs::path path = prefix() / f.path;
    ASSERT_TRUE(fs::is_regular_file(path)) << path << " is missing";
    const std::string bytes = readFile(path);
    const auto perms = fs::status(path).permissions();

    switch (f.kind) {
        case Kind::Program:
            EXPECT_EQ(bytes.compare(0, 4, "\x7f" "ELF"), 0);
            EXPECT_NE(perms & fs::perms::others_exec, fs::perms::none);
            break;
        case Kind::ProgramModule:
            // A shared object (e_type ET_DYN) that exports the program's entry.
            ASSERT_GT(bytes.size(), 17u);
            EXPECT_EQ(bytes.compare(0, 4, "\x7f" "ELF"), 0);
            EXPECT_EQ(bytes[16], 3);
            EXPECT_NE(bytes.find(std::string("tallpine_run") + '\0'), std::string::npos);
            break;
        case Kind::DesktopEntry: {
            const CommandResult validate = run(quoted(TALLPINE_DESKTOP_FILE_VALIDATE) + " " + quoted(path.string()));
            EXPECT_EQ(validate.status, 0) << validate.output;
            EXPECT_EQ(validate.output, "");
            // The program opens the one link or file it is started for.
            EXPECT_NE(bytes.find("\nExec=tallpine %u\n"), std::string::npos);
            EXPECT_NE(bytes.find("\nCategories=Network;WebBrowser;\n"), std::string::npos);
            break;
        }
        case Kind::Metainfo:
            EXPECT_NE(bytes.find(std::string("<id>") + kAppId + "</id>"), std::string::npos);
            EXPECT_EQ(bytes.find('@'), std::string::npos) << "a value was not filled in";
            EXPECT_TRUE(std::regex_search(bytes, std::regex("<release version=\"[0-9]+\\.[0-9]+\\.[0-9]+\"")));
            EXPECT_TRUE(std::regex_search(bytes, std::regex("<image[^>]*>https://[^<]+/screenshot\\.png</image>")));
            break;
        case Kind::ScalableIcon:
            EXPECT_EQ(bytes, readFile(fs::path(TALLPINE_SOURCE_ICON)));
            break;
        case Kind::PngIcon:
            EXPECT_EQ(pngSize(bytes), std::make_pair(f.size, f.size));
            break;
        case Kind::ManPage: {
            EXPECT_EQ(bytes.compare(0, 2, "\x1f\x8b"), 0) << "not compressed";
            const CommandResult text = run("gzip -dc " + quoted(path.string()));
            EXPECT_EQ(text.status, 0);
            EXPECT_TRUE(std::regex_search(text.output, std::regex("^\\.TH TALLPINE 1 .*\"Tallpine [0-9]+\\.[0-9]+\\.[0-9]+\"")))
                << text.output.substr(0, 200);
            EXPECT_NE(text.output.find(".SH NAME\ntallpine \\- "), std::string::npos);
            break;
        }
    }
    // Nothing installed is writable by others.
    EXPECT_EQ(perms & fs::perms::others_write, fs::perms::none);
}

INSTANTIATE_TEST_SUITE_P(, InstalledFiles, ::testing::ValuesIn(expectedFiles()),
                         [](const auto& row) { return row.param.name; });

TEST_F(Installed, NothingElseIsInstalled) {
    std::set<std::string> expected, found;
    for (const InstalledFile& f : expectedFiles()) expected.insert(f.path);
    for (const auto& entry : fs::recursive_directory_iterator(destdir))
        if (!entry.is_directory()) found.insert(fs::relative(entry.path(), prefix()).string());
    EXPECT_EQ(found, expected);
}

std::string valueOf(const std::string& text, const std::string& key) {
    std::smatch m;
    return std::regex_search(text, m, std::regex("\n" + key + "=([^\n]*)\n")) ? m[1].str() : std::string();
}

// The three descriptions point at one another by name: the metainfo at the
// desktop entry and the program, the desktop entry at the program and the
// icon. A renamed file breaks the chain silently otherwise.
TEST_F(Installed, DesktopEntryMetainfoIconAndProgramNameEachOther) {
    const std::string desktop = readFile(prefix() / TALLPINE_DATADIR / "applications" / (std::string(kAppId) + ".desktop"));
    const std::string meta = readFile(prefix() / TALLPINE_DATADIR / "metainfo" / (std::string(kAppId) + ".metainfo.xml"));

    const std::string icon = valueOf(desktop, "Icon");
    ASSERT_FALSE(icon.empty());
    EXPECT_TRUE(fs::exists(prefix() / TALLPINE_DATADIR / "icons/hicolor/scalable/apps" / (icon + ".svg")));
    EXPECT_TRUE(fs::exists(prefix() / TALLPINE_DATADIR / "icons/hicolor/48x48/apps" / (icon + ".png")));
    const std::string exec = valueOf(desktop, "Exec");
    EXPECT_TRUE(fs::exists(prefix() / TALLPINE_BINDIR / exec.substr(0, exec.find(' '))));

    std::smatch m;
    ASSERT_TRUE(std::regex_search(meta, m, std::regex("<launchable type=\"desktop-id\">([^<]+)</launchable>")));
    EXPECT_TRUE(fs::exists(prefix() / TALLPINE_DATADIR / "applications" / m[1].str()));
    ASSERT_TRUE(std::regex_search(meta, m, std::regex("<binary>([^<]+)</binary>")));
    EXPECT_TRUE(fs::exists(prefix() / TALLPINE_BINDIR / m[1].str()));
}

// ---- The Debian package's declared dependencies ----

// The packages a field of the Debian package names, as CPack was configured
// with them (dpkg-shlibdeps adds the linked libraries when it builds).
std::vector<std::string> packageField(const std::string& field) {
    const std::string config = readFile(fs::path(TALLPINE_BUILD_DIR) / "CPackConfig.cmake");
    std::smatch m;
    if (!std::regex_search(config, m, std::regex("set\\(" + field + " \"([^\"]*)\"\\)"))) return {};
    std::vector<std::string> names;
    std::stringstream list(m[1].str());
    for (std::string name; std::getline(list, name, ',');) {
        name.erase(0, name.find_first_not_of(' '));
        name.erase(name.find_last_not_of(' ') + 1);
        if (!name.empty()) names.push_back(name);
    }
    return names;
}

bool names(const std::vector<std::string>& list, const std::string& package) {
    return std::find(list.begin(), list.end(), package) != list.end();
}

// What the engine loads by name at run time, which no linker sees. Without
// GStreamer's libav plug-in, H.264 and AAC, what most video sites serve,
// stay a black box; the engine's own package only recommends it, and a set-up
// without recommendations left it out.
TEST(Package, DependsOnWhatTheEngineLoadsAtRunTime) {
    const auto depends = packageField("CPACK_DEBIAN_PACKAGE_DEPENDS");
    const auto recommends = packageField("CPACK_DEBIAN_PACKAGE_RECOMMENDS");
    EXPECT_TRUE(names(depends, "gstreamer1.0-libav")) << ::testing::PrintToString(depends);
    EXPECT_TRUE(names(depends, "glib-networking")) << ::testing::PrintToString(depends);
    EXPECT_TRUE(names(recommends, "gstreamer1.0-plugins-bad")) << ::testing::PrintToString(recommends);
    EXPECT_TRUE(names(recommends, "gstreamer1.0-gl")) << ::testing::PrintToString(recommends);
}

// The set-up (scripts/install-deps) installs every package the program's
// package depends on, so that the tests run with what users get.
TEST(Package, TheSetUpInstallsEveryDependency) {
    const auto depends = packageField("CPACK_DEBIAN_PACKAGE_DEPENDS");
    ASSERT_FALSE(depends.empty());
    for (const std::string& package : depends) {
        const CommandResult status = run("dpkg-query -W -f='${Status}' " + quoted(package));
        EXPECT_NE(status.output.find("install ok installed"), std::string::npos) << package << ": " << status.output;
    }
}

}  // namespace
}  // namespace tallpine::testing

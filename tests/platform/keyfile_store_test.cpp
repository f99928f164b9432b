// The settings store over a real key file in a temporary folder.
#include "platform/keyfile_store.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace tallpine {
namespace {

namespace fs = std::filesystem;
using testing::contentsOf;
using testing::TempFolderTest;
using testing::writeFile;

bool parses(const fs::path& path) {
    GKeyFile* file = g_key_file_new();
    const bool ok = g_key_file_load_from_file(file, path.c_str(), G_KEY_FILE_NONE, nullptr);
    g_key_file_free(file);
    return ok;
}

class Store : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        folder = root / "tallpine";
        file = folder / "Tallpine.conf";
    }

    KeyFileStore makeStore() {
        return KeyFileStore(folder.string(), [this](const std::string& m) { messages.push_back(m); });
    }
    std::string read(KeyFileStore& store, const char* key, const char* defaultValue = "(default)") {
        return store.Read("Tallpine", "Home", key, defaultValue);
    }
    // Puts these bytes where the settings belong, as if left by something
    // else.
    void plant(const std::string& bytes) {
        fs::create_directories(folder);
        writeFile(file, bytes);
    }

    fs::path folder, file;
    std::vector<std::string> messages;
};

TEST_F(Store, ReadsGiveTheReadersDefaultWhenNothingIsStored) {
    KeyFileStore store = makeStore();
    EXPECT_EQ(read(store, "Engine", "google"), "google");
    // The default belongs to the reader: the same key, another default.
    EXPECT_EQ(read(store, "Engine", ""), "");
    EXPECT_EQ(store.Read("Tallpine", "MRURL", "0", ""), "");
    // Reading creates nothing.
    EXPECT_FALSE(fs::exists(folder));
}

TEST_F(Store, EmptyTextIsAStoredValueNotAnAbsentKey) {
    KeyFileStore store = makeStore();
    store.Write("Tallpine", "Home", "Address3", "");
    EXPECT_EQ(read(store, "Address3", "Click here to add current website to favorite #3"), "");
    EXPECT_EQ(read(store, "Address4", "Click here to add current website to favorite #4"),
              "Click here to add current website to favorite #4");
    EXPECT_TRUE(messages.empty());
}

TEST_F(Store, KeysOfOtherSectionsAndApplicationsAreSeparate) {
    KeyFileStore store = makeStore();
    store.Write("Tallpine", "Home", "Engine", "yahoo");
    store.Write("Tallpine", "MRURL", "0", "http://a.example/");
    store.Write("Other", "Home", "Engine", "lycos");
    EXPECT_EQ(read(store, "Engine"), "yahoo");
    EXPECT_EQ(store.Read("Tallpine", "MRURL", "0", ""), "http://a.example/");
    EXPECT_EQ(store.Read("Tallpine", "MRURL", "Engine", "none"), "none");
    EXPECT_EQ(store.Read("Other", "Home", "Engine", ""), "lycos");
    EXPECT_TRUE(fs::exists(folder / "Other.conf"));
}

TEST_F(Store, NothingIsCachedBetweenReads) {
    KeyFileStore store = makeStore();
    store.Write("Tallpine", "Home", "Engine", "yahoo");
    EXPECT_EQ(read(store, "Engine"), "yahoo");
    // Another copy of the program changes the file behind this one's back.
    plant("[Home]\nEngine=lycos\n");
    EXPECT_EQ(read(store, "Engine"), "lycos");
}

TEST_F(Store, AWriteKeepsEverythingElseInTheFile) {
    plant("# kept by hand\n[Home]\nEngine=excite\nAddress=http://home.example/\n\n[Mine]\nx=1\n");
    KeyFileStore store = makeStore();
    store.Write("Tallpine", "Home", "Engine", "google");
    EXPECT_EQ(read(store, "Engine"), "google");
    EXPECT_EQ(read(store, "Address"), "http://home.example/");
    EXPECT_EQ(store.Read("Tallpine", "Mine", "x", ""), "1");
    EXPECT_NE(contentsOf(file).find("# kept by hand"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder / "Tallpine.conf.corrupt"));
}

struct ValueCase {
    const char* name;
    std::string value;
};

const ValueCase kValueCases[] = {
    {"plain", "http://www.tallpine.example/basketball.htm"},
    {"empty", ""},
    {"leading_and_trailing_blanks", "  spaced out  "},
    {"line_breaks", "one\ntwo\r\nthree"},
    {"tab", "a\tb"},
    {"key_file_syntax", "[Home]\nEngine=evil"},
    {"comment_mark", "#not a comment"},
    {"separators", "a;b,c=d"},
    {"backslashes", "C:\\Program Files\\x\\n"},
    {"unicode", "Caveliers \xC3\xB1 \xE2\x9C\x93"},
    {"long", std::string(100000, 'z')},
    // An address typed into the address bar is stored as it is.
    {"one_megabyte", std::string(1u << 20, 'm')},
    {"one_megabyte_of_line_breaks", std::string(1u << 20, '\n')},
};

void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

class StoredValue : public Store, public ::testing::WithParamInterface<ValueCase> {};

// Written by one store, read back exactly by a fresh one, as after a
// restart of the program.
TEST_P(StoredValue, SurvivesAFreshStore) {
    {
        KeyFileStore first = makeStore();
        first.Write("Tallpine", "Home", "Address", GetParam().value);
        first.Write("Tallpine", "Home", "Engine", "hotbot");
    }
    KeyFileStore second = makeStore();
    EXPECT_EQ(read(second, "Address"), GetParam().value);
    EXPECT_EQ(read(second, "Engine"), "hotbot");
    EXPECT_TRUE(messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Store, StoredValue, ::testing::ValuesIn(kValueCases),
                         [](const auto& row) { return std::string(row.param.name); });

// ---- Two copies of the program ----

std::string helperPath() { return TALLPINE_SETTINGS_WRITER; }

// A null-terminated argument vector over the given texts.
std::vector<char*> argvOf(std::vector<std::string>& texts) {
    std::vector<char*> args;
    for (std::string& t : texts) args.push_back(t.data());
    args.push_back(nullptr);
    return args;
}

TEST_F(Store, TwoProcessesWritingDifferentKeysAtOnceKeepBoth) {
    constexpr int kWrites = 1000;
    std::vector<GPid> pids;
    for (const char* key : {"Address1", "Address2"}) {
        std::vector<std::string> argv{helperPath(), "hammer", folder.string(), key, std::to_string(kWrites)};
        GPid pid = 0;
        GError* error = nullptr;
        ASSERT_TRUE(g_spawn_async(nullptr, argvOf(argv).data(), nullptr, G_SPAWN_DO_NOT_REAP_CHILD, nullptr,
                                  nullptr, &pid, &error))
            << (error ? error->message : "");
        pids.push_back(pid);
    }
    // While both write, the file is always whole whenever it is there.
    int unparsable = 0;
    std::vector<int> statuses;
    for (GPid pid : pids) {
        int status = 0;
        while (::waitpid(pid, &status, WNOHANG) == 0)
            if (fs::exists(file) && !parses(file)) ++unparsable;
        statuses.push_back(status);
        g_spawn_close_pid(pid);
    }
    for (int status : statuses) {
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "2: wrong value read back, 3: file did not parse, 4: write failed";
    }
    EXPECT_EQ(unparsable, 0);
    KeyFileStore store = makeStore();
    EXPECT_EQ(read(store, "Address1"), "Address1-" + std::to_string(kWrites));
    EXPECT_EQ(read(store, "Address2"), "Address2-" + std::to_string(kWrites));
}

// ---- Files that cannot be parsed ----

struct DamageCase {
    const char* name;
    std::string bytes;
};

const DamageCase kDamageCases[] = {
    {"corrupt_text", "[Home\nEngine=yahoo\nthis line is no key\n"},
    {"binary_noise", std::string("\x7f" "ELF\x02\x01\x00\x00\xff\xfe[Home]\x00\x01=\x02\n\x80\x81", 23)},
    {"truncated_group", "[Ho"},
    // Well-formed, but far larger than any settings the store writes.
    {"oversize_10_mb", "[Home]\nEngine=yahoo\nPadding=" + std::string(10u << 20, 'p') + "\n"},
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedFile : public Store, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFile, ReadsGiveDefaultsAndTheFileIsKeptBeforeTheFirstWrite) {
    plant(GetParam().bytes);
    KeyFileStore store = makeStore();
    EXPECT_EQ(read(store, "Engine", "google"), "google");
    EXPECT_EQ(contentsOf(file), GetParam().bytes) << "a read must not touch the file";

    store.Write("Tallpine", "Home", "Engine", "yahoo");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(read(store, "Engine"), "yahoo");
    EXPECT_EQ(contentsOf(folder / "Tallpine.conf.corrupt"), GetParam().bytes);

    // The new file parses, so the next write makes no further backup.
    store.Write("Tallpine", "Home", "Address", "x");
    EXPECT_FALSE(fs::exists(folder / "Tallpine.conf.corrupt.1"));
    EXPECT_EQ(read(store, "Engine"), "yahoo");
}

INSTANTIATE_TEST_SUITE_P(Store, DamagedFile, ::testing::ValuesIn(kDamageCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Found by fuzzing: a value with bytes that are not UTF-8 was written, but
// read back as absent, so the reader silently got its default. Such bytes
// (and a NUL) are kept as U+FFFD; the rest of the value stays.
TEST_F(Store, TextThatIsNotUtf8IsReadBackWithReplacementCharacters) {
    const std::string replacement = "\xEF\xBF\xBD";
    KeyFileStore store = makeStore();
    store.Write("Tallpine", "Home", "Address", "http://a.example/\xfb\xfb?q=1");
    EXPECT_EQ(read(store, "Address"), "http://a.example/" + replacement + replacement + "?q=1");
    store.Write("Tallpine", "MRURL", "0", std::string("before\0after", 12));
    EXPECT_EQ(store.Read("Tallpine", "MRURL", "0", "(default)"), "before" + replacement + "after");
    // The file's reader drops a form feed at the start of a value.
    store.Write("Tallpine", "Home", "Engine", "\f\f7\f");
    EXPECT_EQ(read(store, "Engine"), replacement + replacement + "7\f");
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(parses(file));
}

// A value so long that the file would pass the size limit is refused as a
// failed write: reported once, and the file keeps what it had.
TEST_F(Store, AWriteThatWouldMakeTheFileOversizeIsRefusedAndTheFileKept) {
    KeyFileStore store = makeStore();
    store.Write("Tallpine", "Home", "Engine", "yahoo");
    const std::string before = contentsOf(file);
    store.Write("Tallpine", "Home", "Address", std::string(9u << 20, 'a'));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("larger than 8 MB"), std::string::npos) << messages[0];
    EXPECT_EQ(contentsOf(file), before);
    EXPECT_EQ(read(store, "Engine"), "yahoo");
    EXPECT_EQ(read(store, "Address"), "(default)");
    EXPECT_FALSE(fs::exists(folder / "Tallpine.conf.corrupt"));
}

TEST_F(Store, AnEarlierBackupIsNeverOverwritten) {
    plant("first damage [");
    writeFile(folder / "Tallpine.conf.corrupt", "an older backup");
    KeyFileStore store = makeStore();
    store.Write("Tallpine", "Home", "Engine", "yahoo");
    EXPECT_EQ(contentsOf(folder / "Tallpine.conf.corrupt"), "an older backup");
    EXPECT_EQ(contentsOf(folder / "Tallpine.conf.corrupt.1"), "first damage [");

    plant("second damage [");
    store.Write("Tallpine", "Home", "Engine", "lycos");
    EXPECT_EQ(contentsOf(folder / "Tallpine.conf.corrupt.1"), "first damage [");
    EXPECT_EQ(contentsOf(folder / "Tallpine.conf.corrupt.2"), "second damage [");
    EXPECT_EQ(read(store, "Engine"), "lycos");
    EXPECT_TRUE(messages.empty());
}

// ---- Settings that cannot be read or written ----

// The tests run as root, for whom permission bits stop nothing; these cases
// use things that fail for root too.
struct BlockedCase {
    const char* name;
    // Makes the settings unusable under the test's root folder; returns the
    // path that must be left as it was.
    fs::path (*block)(const fs::path& root, const fs::path& folder, const fs::path& file);
    const char* reason;  // in the message
};

const BlockedCase kBlockedCases[] = {
    // A folder where the settings file belongs: it cannot be read, and the
    // new file cannot be renamed over it.
    {"settings_path_is_a_folder",
     [](const fs::path&, const fs::path&, const fs::path& file) {
         fs::create_directories(file / "inside");
         return file;
     },
     "not a regular file"},
    // A named pipe where the settings file belongs: opening it for reading
    // would wait for a writer for ever.
    {"settings_path_is_a_pipe",
     [](const fs::path&, const fs::path& folder, const fs::path& file) {
         fs::create_directories(folder);
         EXPECT_EQ(::mkfifo(file.c_str(), 0600), 0);
         return file;
     },
     "not a regular file"},
    // A plain file where the settings folder belongs: the folder cannot be
    // created.
    {"settings_folder_is_a_file",
     [](const fs::path&, const fs::path& folder, const fs::path&) {
         writeFile(folder, "not a folder");
         return folder;
     },
     "Not a directory"},
};

void PrintTo(const BlockedCase& c, std::ostream* os) { *os << c.name; }

class BlockedSettings : public Store, public ::testing::WithParamInterface<BlockedCase> {};

TEST_P(BlockedSettings, ReadsGiveDefaultsAndAFailedWriteIsReportedOnce) {
    const fs::path blocked = GetParam().block(root, folder, file);
    const auto typeBefore = fs::symlink_status(blocked).type();
    KeyFileStore store = makeStore();
    EXPECT_EQ(read(store, "Engine", "google"), "google");

    store.Write("Tallpine", "Home", "Engine", "yahoo");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(file.string()), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find(GetParam().reason), std::string::npos) << messages[0];
    EXPECT_EQ(fs::symlink_status(blocked).type(), typeBefore);

    // The program goes on; the same failure again is not told again.
    store.Write("Tallpine", "Home", "Address", "x");
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(read(store, "Engine", "google"), "google");
}

INSTANTIATE_TEST_SUITE_P(Store, BlockedSettings, ::testing::ValuesIn(kBlockedCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Store, AFailureIsToldAgainAfterWritesHaveWorkedInBetween) {
    fs::create_directories(file);
    KeyFileStore store = makeStore();
    store.Write("Tallpine", "Home", "Engine", "yahoo");
    fs::remove_all(file);
    store.Write("Tallpine", "Home", "Engine", "yahoo");
    EXPECT_EQ(read(store, "Engine"), "yahoo");
    fs::remove(file);
    fs::create_directories(file);
    store.Write("Tallpine", "Home", "Engine", "lycos");
    EXPECT_EQ(messages.size(), 2u);
}

// A read-only folder and a full disk, with a settings file already there.
// The helper mounts a small tmpfs in a mount namespace of its own: a
// read-only mount and a full file system stop root as well, and nothing
// outside the helper sees them.
struct SealedCase {
    const char* name;
    const char* how;
    const char* reason;
};

const SealedCase kSealedCases[] = {
    {"read_only_folder", "readonly", "Read-only file system"},
    {"full_disk", "full", "No space left on device"},
};

void PrintTo(const SealedCase& c, std::ostream* os) { *os << c.name; }

class SealedFolder : public Store, public ::testing::WithParamInterface<SealedCase> {};

TEST_P(SealedFolder, AFailedWriteIsReportedAndTheOldFileStaysWhole) {
    fs::create_directories(folder);
    std::vector<std::string> argv{helperPath(), "sealed", root.string(), GetParam().how};
    char* out = nullptr;
    char* err = nullptr;
    int status = 0;
    ASSERT_TRUE(g_spawn_sync(nullptr, argvOf(argv).data(), nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, &out, &err, &status,
                             nullptr));
    const std::string output = out ? out : "", errors = err ? err : "";
    g_free(out);
    g_free(err);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "this machine allows no private mount";
    ASSERT_EQ(WEXITSTATUS(status), 0) << errors;

    std::map<std::string, std::string> result;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (auto eq = line.find('='); eq != std::string::npos) result[line.substr(0, eq)] = line.substr(eq + 1);
    EXPECT_EQ(result["messages"], "1");
    EXPECT_NE(result["message"].find("/tallpine/Tallpine.conf"), std::string::npos) << result["message"];
    EXPECT_NE(result["message"].find(GetParam().reason), std::string::npos) << result["message"];
    EXPECT_EQ(result["intact"], "yes");
    EXPECT_EQ(result["engine"], "yahoo");
}

INSTANTIATE_TEST_SUITE_P(Store, SealedFolder, ::testing::ValuesIn(kSealedCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tallpine

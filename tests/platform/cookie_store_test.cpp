// The cookie store's check before the engine opens it, over real files in a
// temporary folder: stores that libsoup's cookie jar itself wrote pass
// untouched, damaged ones are kept beside as backups, and libsoup can use
// the name afterwards.
#include "platform/cookie_store.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <libsoup/soup.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "tests/support/temp_folder.h"

namespace tallpine {
namespace {

namespace fs = std::filesystem;
using testing::contentsOf;
using testing::TempFolderTest;
using testing::writeFile;

// Opens, or creates, a SQLite database at the path and runs the statements in `sql`, which may be
// several separated by semicolons. A failed ASSERT here only returns from this helper, so callers
// check HasFatalFailure before going on.
void execute(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The message is copied before sqlite3_free releases SQLite's buffer, so the assertion below
    // can still print it.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(code, SQLITE_OK) << message;
}

// A store as the engine's cookie jar writes it, with `count` cookies that
// live for an hour.
void writeWithLibsoup(const fs::path& path, int count) {
    // The second argument is libsoup's read-only flag; FALSE lets the jar write the file.
    SoupCookieJar* jar = soup_cookie_jar_db_new(path.c_str(), FALSE);
    for (int i = 0; i < count; ++i) {
        const std::string name = "cookie" + std::to_string(i);
        // Each cookie gets a 100-byte value and lives 3600 seconds. That makes 300 cookies large
        // enough for the damaged cases, which assert the file spans more than five 4096-byte pages
        // before cutting or overwriting it.
        soup_cookie_jar_add_cookie(jar, soup_cookie_new(name.c_str(), std::string(100, 'v').c_str(),
                                                         "www.example.test", "/", 3600));
    }
    // Releasing the jar ends its use of the file before the caller reads, damages or reopens it.
    g_object_unref(jar);
}

// The cookies libsoup's jar reads back from a store.
int cookiesLibsoupReads(const fs::path& path) {
    SoupCookieJar* jar = soup_cookie_jar_db_new(path.c_str(), FALSE);
    GSList* cookies = soup_cookie_jar_all_cookies(jar);
    const int count = static_cast<int>(g_slist_length(cookies));
    g_slist_free_full(cookies, reinterpret_cast<GDestroyNotify>(soup_cookie_free));
    g_object_unref(jar);
    return count;
}

// The table as the jar lays it out: ten columns in this order. Each damaged schema below differs
// from it in columns, order or count.
const char* const kJarTable =
    "CREATE TABLE moz_cookies (id INTEGER PRIMARY KEY, name TEXT, value TEXT, host TEXT, path TEXT, "
    "expiry INTEGER, lastAccessed INTEGER, isSecure INTEGER, isHttpOnly INTEGER, sameSite INTEGER)";

// `store` is the full path of kCookieStoreName inside the per-test folder `root`. The base SetUp
// runs first, since `store` is built from `root`.
class CookieStore : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        store = root / kCookieStoreName;
    }

    fs::path store;
};

// ---- Damaged stores ----

struct DamagedCase {
    const char* name;
    // Builds the damaged thing at the path it is given: a file, a database or a folder.
    std::function<void(const fs::path&)> make;
};
// Lets gtest print a case by its name instead of the raw bytes of the struct.
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

const DamagedCase kDamaged[] = {
    {"garbage", [](const fs::path& p) { writeFile(p, std::string(5000, 'x') + "not a database"); }},
    {"truncated_database",
     [](const fs::path& p) {
         // 300 cookies of about 100 bytes each, asserted to exceed 20480 bytes. The file is then
         // cut to 12288 bytes, so the database loses every page after the third.
         writeWithLibsoup(p, 300);
         ASSERT_GT(fs::file_size(p), 5u * 4096u);
         fs::resize_file(p, 3 * 4096);
     }},
    {"header_overwritten",
     [](const fs::path& p) {
         writeWithLibsoup(p, 300);
         std::string bytes = contentsOf(p);
         // Overwrites bytes 4096 through 12287, the second and third 4096-byte pages, with 0xff.
         // The first 4096 bytes stay as SQLite wrote them.
         for (std::size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = '\xff';
         writeFile(p, bytes);
     }},
    {"database_without_the_table", [](const fs::path& p) { execute(p, "CREATE TABLE other (x); INSERT INTO other VALUES (1)"); }},
    {"wrong_columns", [](const fs::path& p) { execute(p, "CREATE TABLE moz_cookies (id INTEGER, cookie TEXT)"); }},
    {"extra_column",
     [](const fs::path& p) {
         // The jar's ten columns plus an eleventh. A store with more columns than the jar's counts
         // as damaged, not usable.
         execute(p, "CREATE TABLE moz_cookies (id INTEGER PRIMARY KEY, name TEXT, value TEXT, host TEXT, path TEXT, "
                    "expiry INTEGER, lastAccessed INTEGER, isSecure INTEGER, isHttpOnly INTEGER, sameSite INTEGER, "
                    "more INTEGER)");
     }},
    {"name_and_value_swapped",
     [](const fs::path& p) {
         // The same ten names with `name` and `value` swapped. The check must compare column
         // order, not just the set of names.
         execute(p, "CREATE TABLE moz_cookies (id INTEGER PRIMARY KEY, value TEXT, name TEXT, host TEXT, path TEXT, "
                    "expiry INTEGER, lastAccessed INTEGER, isSecure INTEGER, isHttpOnly INTEGER, sameSite INTEGER)");
     }},
    {"a_folder", [](const fs::path& p) { fs::create_directory(p); }},
};

class DamagedStore : public CookieStore, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedStore, IsKeptAsABackupAndTheNameIsFreeForANewStore) {
    GetParam().make(store);
    // A fatal failure inside `make` only leaves the lambda, so the test stops here instead of
    // checking a half-built case.
    ASSERT_FALSE(HasFatalFailure());
    const bool isFile = fs::is_regular_file(store);
    // A folder has no bytes to compare; `before` stays empty and the backup comparison at 549 is
    // skipped.
    const std::string before = isFile ? contentsOf(store) : "";

    // The fault report must leave the store in place, because checkCookieStore on the next line
    // still has to find it damaged.
    EXPECT_NE(cookieStoreFault(store), "");
    const CookieStoreCheck check = checkCookieStore(store);
    EXPECT_TRUE(check.persistent);
    // With no earlier backup in the folder, the first one takes the plain ".corrupt" suffix.
    const fs::path backup = root / (std::string(kCookieStoreName) + ".corrupt");
    EXPECT_NE(check.message.find(store.string()), std::string::npos) << check.message;
    EXPECT_NE(check.message.find("kept as " + backup.string()), std::string::npos) << check.message;
    // The store is moved aside, not deleted: its name is gone and the backup exists.
    EXPECT_FALSE(fs::exists(store));
    ASSERT_TRUE(fs::exists(backup));
    if (isFile) {
        EXPECT_EQ(contentsOf(backup), before) << "the backup holds the old bytes";
    }

    // Two cookies written and read back under the old name show the moved store left nothing
    // behind that libsoup would trip over.
    writeWithLibsoup(store, 2);
    EXPECT_EQ(cookiesLibsoupReads(store), 2) << "a new store works under the old name";
    EXPECT_EQ(cookieStoreFault(store), "");
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedStore, ::testing::ValuesIn(kDamaged),
                         [](const auto& row) { return std::string(row.param.name); });

// ---- Stores that serve ----

struct UsableCase {
    const char* name;
    std::function<void(const fs::path&)> make;
    // The count libsoup reads back after the check; it differs from zero only where rows or
    // cookies were written.
    int cookies;  // what libsoup reads from it afterwards
};
void PrintTo(const UsableCase& c, std::ostream* os) { *os << c.name; }

const UsableCase kUsable[] = {
    {"written_by_the_jar", [](const fs::path& p) { writeWithLibsoup(p, 20); }, 20},
    {"jar_store_without_cookies", [](const fs::path& p) { writeWithLibsoup(p, 0); }, 0},
    {"table_made_by_hand", [](const fs::path& p) { execute(p, kJarTable); }, 0},
    {"columns_in_other_case",
     [](const fs::path& p) {
         // SQLite treats table and column names without regard to case, so a check that matched
         // names exactly would wrongly reject this store.
         execute(p, "CREATE TABLE MOZ_COOKIES (ID INTEGER PRIMARY KEY, NAME TEXT, VALUE TEXT, HOST TEXT, PATH TEXT, "
                    "EXPIRY INTEGER, LASTACCESSED INTEGER, ISSECURE INTEGER, ISHTTPONLY INTEGER, SAMESITE INTEGER)");
     },
     0},
    // Stores from before the jar knew SameSite: the jar adds the column.
    {"without_same_site",
     [](const fs::path& p) {
         // Nine columns, without sameSite, and one row that expires an hour from now
         // (`strftime('%s','now')` plus 3600 seconds). The row is still live when libsoup reads
         // it, giving 1.
         execute(p, "CREATE TABLE moz_cookies (id INTEGER PRIMARY KEY, name TEXT, value TEXT, host TEXT, "
                    "path TEXT, expiry INTEGER, lastAccessed INTEGER, isSecure INTEGER, isHttpOnly INTEGER);"
                    "INSERT INTO moz_cookies VALUES (NULL, 'old', 'v', 'www.example.test', '/', "
                    "strftime('%s','now') + 3600, NULL, 0, 0)");
     },
     1},
    // Left by a run that ended before its first cookie.
    {"empty_file", [](const fs::path& p) { writeFile(p, ""); }, 0},
};

class UsableStore : public CookieStore, public ::testing::WithParamInterface<UsableCase> {};

TEST_P(UsableStore, PassesUntouched) {
    GetParam().make(store);
    ASSERT_FALSE(HasFatalFailure());
    const std::string before = contentsOf(store);

    EXPECT_EQ(cookieStoreFault(store), "");
    const CookieStoreCheck check = checkCookieStore(store);
    EXPECT_TRUE(check.persistent);
    EXPECT_EQ(check.message, "");
    // The bytes are compared before libsoup opens the store at 606, since the jar may change the
    // file itself, as in the case without sameSite.
    EXPECT_EQ(contentsOf(store), before);
    EXPECT_FALSE(fs::exists(root / (std::string(kCookieStoreName) + ".corrupt")));
    EXPECT_EQ(cookiesLibsoupReads(store), GetParam().cookies);
}

INSTANTIATE_TEST_SUITE_P(Files, UsableStore, ::testing::ValuesIn(kUsable),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(CookieStore, AMissingStoreIsNoFault) {
    EXPECT_EQ(cookieStoreFault(store), "");
    const CookieStoreCheck check = checkCookieStore(store);
    EXPECT_TRUE(check.persistent);
    EXPECT_EQ(check.message, "");
    // The check on a missing store must not create an empty file in its place.
    EXPECT_FALSE(fs::exists(store)) << "the check makes no file";
}

// With ".corrupt" and ".corrupt.1" taken, the next backup must be ".corrupt.2". The check counts
// upward to the first free name and leaves both older backups byte for byte.
TEST_F(CookieStore, EarlierBackupsAreNeverOverwritten) {
    writeFile(root / (std::string(kCookieStoreName) + ".corrupt"), "first");
    writeFile(root / (std::string(kCookieStoreName) + ".corrupt.1"), "second");
    writeFile(store, "third, no database either");

    const CookieStoreCheck check = checkCookieStore(store);
    const fs::path backup = root / (std::string(kCookieStoreName) + ".corrupt.2");
    EXPECT_NE(check.message.find("kept as " + backup.string()), std::string::npos) << check.message;
    EXPECT_EQ(contentsOf(root / (std::string(kCookieStoreName) + ".corrupt")), "first");
    EXPECT_EQ(contentsOf(root / (std::string(kCookieStoreName) + ".corrupt.1")), "second");
    EXPECT_EQ(contentsOf(backup), "third, no database either");
    EXPECT_FALSE(fs::exists(store));
}

// The files SQLite keeps beside a store belong to it: left behind, SQLite
// would play them back into the new store. (Where SQLite opens the damaged
// file it drops what it cannot use itself; a store that is no file at all
// it never opens.)
TEST_F(CookieStore, NothingOfTheOldStoreStaysUnderItsName) {
    // One round for a damaged regular file and one for a folder. `root` is emptied between rounds,
    // so backups from the first round cannot shift the names checked in the second.
    for (const bool opened : {true, false}) {
        SCOPED_TRACE(opened ? "a damaged file" : "a folder");
        fs::remove_all(root);
        fs::create_directory(root);
        if (opened) {
            writeFile(store, std::string(5000, 'x'));
        } else {
            fs::create_directory(store);
        }
        // Only a journal and a write-ahead log are placed beside the store. The "-shm" name is
        // still checked below, so no shared-memory file may appear either.
        writeFile(root / (std::string(kCookieStoreName) + "-journal"), "journal");
        writeFile(root / (std::string(kCookieStoreName) + "-wal"), "write-ahead log");

        checkCookieStore(store);
        EXPECT_FALSE(fs::exists(store));
        for (const char* suffix : {"-journal", "-wal", "-shm"})
            EXPECT_FALSE(fs::exists(root / (std::string(kCookieStoreName) + suffix))) << suffix;
        // For the folder, which SQLite never opens, the side files must travel with the backup and
        // keep their suffix after ".corrupt".
        if (!opened) {
            EXPECT_EQ(contentsOf(root / (std::string(kCookieStoreName) + ".corrupt-journal")), "journal");
            EXPECT_EQ(contentsOf(root / (std::string(kCookieStoreName) + ".corrupt-wal")), "write-ahead log");
        }
    }
}

// Another copy of the program writing the store at that moment: the store
// is in use, not damaged, and stays where it is.
TEST_F(CookieStore, AStoreBeingWrittenIsLeftAlone) {
    writeWithLibsoup(store, 3);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(store.c_str(), &other), SQLITE_OK);
    // The second connection holds an exclusive lock with an uncommitted delete while the check
    // runs. The lock makes the store unreadable, but it must not be taken for damage.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; DELETE FROM moz_cookies", nullptr, nullptr, nullptr), SQLITE_OK);

    const CookieStoreCheck check = checkCookieStore(store);
    // The rollback comes only after the check, so the check really runs against the locked store.
    // Undoing the delete is why libsoup still reads 3 cookies at 677.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(check.persistent);
    EXPECT_EQ(check.message, "");
    EXPECT_TRUE(fs::exists(store));
    EXPECT_FALSE(fs::exists(root / (std::string(kCookieStoreName) + ".corrupt")));
    EXPECT_EQ(cookiesLibsoupReads(store), 3);
}

}  // namespace
}  // namespace tallpine

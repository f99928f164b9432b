// Start at prepareCookieStore: it finds the engine's data folder, checks the
// store there (cookieStoreFault), moves a damaged one aside (keepBackup) and
// hands the file to the engine.
#include "platform/cookie_store.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/core/product.h"

namespace tallpine {

namespace {

// The columns of libsoup's cookie table, in order. The jar adds rows by
// position, so the order matters; a table of the first nine is a store from
// before the jar knew SameSite, which the jar brings up to date itself.
constexpr std::array<std::string_view, 10> kColumns{"id",           "name",     "value",      "host",
                                                    "path",         "expiry",   "lastAccessed", "isSecure",
                                                    "isHttpOnly",   "sameSite"};

// The files SQLite may keep beside a database; they belong to it and go
// with it (a journal left behind would be played back into the new store).
constexpr std::array<std::string_view, 3> kCompanions{"-journal", "-wal", "-shm"};

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

struct Database {
    sqlite3* db = nullptr;
    ~Database() { sqlite3_close(db); }
};

struct Statement {
    sqlite3_stmt* statement = nullptr;
    ~Statement() { sqlite3_finalize(statement); }
};

bool inUse(int code) { return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED; }

// Runs a statement and collects the text of one column of every row.
// Returns SQLite's result code (SQLITE_DONE when all went well).
int columnOfRows(sqlite3* db, const char* sql, int column, std::vector<std::string>& rows) {
    Statement s;
    int code = sqlite3_prepare_v2(db, sql, -1, &s.statement, nullptr);
    if (code != SQLITE_OK) return code;
    while ((code = sqlite3_step(s.statement)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(s.statement, column);
        rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    return code;
}

std::string sqliteFault(sqlite3* db, int code) {
    const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return message ? message : sqlite3_errstr(code);
}

// The columns the table has, against the jar's.
std::string columnFault(const std::vector<std::string>& columns) {
    const bool withoutSameSite = columns.size() == kColumns.size() - 1;
    if (columns.size() != kColumns.size() && !withoutSameSite)
        return "its cookie table has " + std::to_string(columns.size()) + " columns instead of " +
               std::to_string(kColumns.size());
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (!equalIgnoringCase(columns[i], kColumns[i]))
            return "its cookie table has the column \"" + columns[i] + "\" where \"" + std::string(kColumns[i]) +
                   "\" belongs";
    return {};
}

// Keeps the file under a fresh name beside it and removes it from its own
// name: a hard link first (where links are not supported, a rename to a
// name that is still free). Returns the backup's name, or the empty text
// with the reason in `failure`.
std::string keepBackup(const std::string& path, std::string& failure) {
    constexpr int kMaxBackups = 1000;
    for (int n = 0; n < kMaxBackups; ++n) {
        const std::string backup = path + ".corrupt" + (n == 0 ? "" : "." + std::to_string(n));
        bool kept = ::link(path.c_str(), backup.c_str()) == 0 && ::unlink(path.c_str()) == 0;
        if (!kept && errno == EEXIST) continue;
        if (!kept && (errno == EPERM || errno == EOPNOTSUPP || errno == EXDEV)) {
            std::error_code error;
            if (std::filesystem::exists(backup, error)) continue;
            std::filesystem::rename(path, backup, error);
            kept = !error;
            if (!kept) errno = error.value();
        }
        if (!kept) {
            failure = "it could not be kept as " + backup + ": " + std::strerror(errno);
            return {};
        }
        for (std::string_view suffix : kCompanions) {
            const std::string companion = path + std::string(suffix);
            std::error_code error;
            if (!std::filesystem::exists(companion, error)) continue;
            std::filesystem::rename(companion, backup + std::string(suffix), error);
            if (error) std::filesystem::remove(companion, error);
        }
        return backup;
    }
    failure = "it could not be kept: there are already " + std::to_string(kMaxBackups) + " backups beside it";
    return {};
}

// The folder the engine keeps its site data in; the program's folder in the
// user's data folder unless the engine was told otherwise.
std::string dataFolder(WebKitWebContext* context) {
    WebKitWebsiteDataManager* data = webkit_web_context_get_website_data_manager(context);
    const char* base = data ? webkit_website_data_manager_get_base_data_directory(data) : nullptr;
    if (base && *base) return base;
    return std::string(g_get_user_data_dir()) + "/" + (g_get_prgname() ? g_get_prgname() : "tallpine");
}

}  // namespace

std::string cookieStoreFault(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return errno == ENOENT ? "" : std::strerror(errno);
    if (!S_ISREG(info.st_mode)) return "it is not a file";
    if (info.st_size == 0) return {};

    Database d;
    // Read and write, as the engine opens it: a journal left by a crash is
    // played back first, as the engine would.
    int code = sqlite3_open_v2(path.c_str(), &d.db, SQLITE_OPEN_READWRITE, nullptr);
    if (code != SQLITE_OK) return sqliteFault(d.db, code);
    // Another copy of the program may be writing; wait for it a little.
    sqlite3_busy_timeout(d.db, 2000);

    std::vector<std::string> verdict;
    code = columnOfRows(d.db, "PRAGMA integrity_check", 0, verdict);
    if (inUse(code)) return {};
    if (code != SQLITE_DONE) return sqliteFault(d.db, code);
    if (verdict.size() != 1 || verdict.front() != "ok")
        return "the database is damaged (" + (verdict.empty() ? std::string("no verdict") : verdict.front()) + ")";

    std::vector<std::string> columns;
    code = columnOfRows(d.db, "PRAGMA table_info(moz_cookies)", 1, columns);
    if (inUse(code)) return {};
    if (code != SQLITE_DONE) return sqliteFault(d.db, code);
    if (columns.empty()) return "it holds no cookie table";
    return columnFault(columns);
}

CookieStoreCheck checkCookieStore(const std::string& path) {
    const std::string fault = cookieStoreFault(path);
    if (fault.empty()) return {};
    std::string failure;
    const std::string backup = keepBackup(path, failure);
    if (backup.empty())
        return {false, "The cookie store " + path + " cannot be used (" + fault + ") and " + failure +
                           ". Cookies are kept only until " + product::kTitle + " ends."};
    return {true, "The cookie store " + path + " could not be read (" + fault + "). It was kept as " + backup +
                      " and " + product::kTitle +
                      " starts with an empty one: sites you were signed in to may ask you to sign in again."};
}

std::string prepareCookieStore(WebKitWebContext* context) {
    const std::string folder = dataFolder(context);
    const std::string path = folder + "/" + kCookieStoreName;
    g_mkdir_with_parents(folder.c_str(), 0700);
    const CookieStoreCheck check = checkCookieStore(path);

    WebKitWebsiteDataManager* data = webkit_web_context_get_website_data_manager(context);
    WebKitCookieManager* cookies = webkit_website_data_manager_get_cookie_manager(data);
    if (check.persistent)
        webkit_cookie_manager_set_persistent_storage(cookies, path.c_str(), WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    webkit_cookie_manager_set_accept_policy(cookies, WEBKIT_COOKIE_POLICY_ACCEPT_NO_THIRD_PARTY);
    // Tracking prevention keeps its own account of sites that follow the user
    // across others; with it on the engine reports its policy as "always",
    // yet it still refuses cookies set by a page of another site.
    webkit_website_data_manager_set_itp_enabled(data, TRUE);
    return check.message;
}

}  // namespace tallpine

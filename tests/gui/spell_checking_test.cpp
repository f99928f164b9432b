// Spell checking as the engine reports it once the program has set it up:
// on, in the locale's language where a dictionary for it is installed, and
// in American English where none is.
#include <glib.h>
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine_start.h"
#include "platform/spell_checking.h"
#include "platform/webkit_web_view.h"
#include "tests/support/recording_events.h"
#include "tests/support/wait.h"

namespace tallpine::testing {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> languagesTheEngineChecks(WebKitWebContext* context = webkit_web_context_get_default()) {
    std::vector<std::string> out;
    const char* const* languages = webkit_web_context_get_spell_checking_languages(context);
    for (; languages && *languages; ++languages) out.emplace_back(*languages);
    return out;
}

// Sets one environment variable for the life of the object.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value, 1);
    }
    ~ScopedVariable() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Loading the dictionaries waits for the first page: starting the engine
// leaves it off, the view's first finished page turns it on.
TEST(SpellChecking, TheFirstPageTurnsItOnInALanguageWithADictionary) {
    auto web = createWebKitWebView(startEngine());
    // The program's own context, not the engine's default one.
    WebKitWebContext* context = webkit_web_view_get_context(static_cast<WebKitWebView*>(web->Application()));
    EXPECT_FALSE(webkit_web_context_get_spell_checking_enabled(context)) << "on before the first page";
    web->Navigate("about:blank");
    EXPECT_TRUE(pumpUntil([&] { return webkit_web_context_get_spell_checking_enabled(context) != 0; },
                          std::chrono::seconds(20)))
        << "still off after the first page";
    EXPECT_FALSE(languagesTheEngineChecks(context).empty()) << "the engine checks nothing";
}

// What starting the engine leaves for after the first page runs once that
// page is complete, its title in the caption: run at the load's end, it held
// up a title the engine reports a moment later. A page without a title is
// complete once the short wait for one is over; the work runs once.
TEST(AfterFirstPage, RunsOnceTheFirstPageIsComplete) {
    static RecordingEvents* events = nullptr;
    static std::vector<int> completesWhenRun;
    StartedEngine engine = startEngine();
    engine.afterFirstPage = [] { completesWhenRun.push_back(events ? events->count("DocumentComplete") : -1); };
    auto web = createWebKitWebView(engine);
    RecordingEvents recorded{*web};
    events = &recorded;
    web->setEvents(&recorded);

    web->Navigate("about:blank");
    ASSERT_TRUE(pumpUntil([] { return !completesWhenRun.empty(); }, std::chrono::seconds(20))) << "never ran";
    EXPECT_EQ(completesWhenRun, std::vector<int>{1}) << "ran before the first page was complete";

    web->Navigate("data:text/html,<title>Second</title>");
    ASSERT_TRUE(pumpUntil([&] { return recorded.count("DocumentComplete") == 2; }, std::chrono::seconds(20)));
    EXPECT_EQ(completesWhenRun.size(), 1u) << "ran again for a later page";
    web->setEvents(nullptr);
    events = nullptr;
}

struct LocaleCase {
    const char* name;
    const char* lcAll;
    std::vector<std::string> expected;
};
void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.name; }

// Besides American English (hunspell-en-us), the test installs a "de_DE"
// dictionary of its own for the user; no dictionary exists for "xx_YY".
const LocaleCase kLocales[] = {
    {"american_english", "en_US.UTF-8", {"en_US"}},
    {"german", "de_DE.UTF-8", {"de_DE"}},
    {"german_with_modifier", "de_DE@euro", {"de_DE"}},
    {"no_dictionary_falls_back", "xx_YY.UTF-8", {"en_US"}},
    {"c_locale_falls_back", "C.UTF-8", {"en_US"}},
};

class SpellCheckingLocale : public ::testing::TestWithParam<LocaleCase> {
protected:
    void SetUp() override {
        // Enchant also reads the user's own hunspell dictionaries.
        folder = fs::path(g_get_user_config_dir()) / "enchant" / "hunspell";
        fs::create_directories(folder);
        fs::copy_file("/usr/share/hunspell/en_US.dic", folder / "de_DE.dic", fs::copy_options::overwrite_existing);
        fs::copy_file("/usr/share/hunspell/en_US.aff", folder / "de_DE.aff", fs::copy_options::overwrite_existing);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove(folder / "de_DE.dic", ignored);
        fs::remove(folder / "de_DE.aff", ignored);
    }
    fs::path folder;
};

TEST_P(SpellCheckingLocale, TheEngineChecksTheLocalesLanguage) {
    ScopedVariable lcAll("LC_ALL", GetParam().lcAll);
    enableSpellChecking(webkit_web_context_get_default());
    EXPECT_TRUE(webkit_web_context_get_spell_checking_enabled(webkit_web_context_get_default()));
    EXPECT_EQ(languagesTheEngineChecks(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Locales, SpellCheckingLocale, ::testing::ValuesIn(kLocales),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tallpine::testing

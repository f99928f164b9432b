// Microbenchmarks: the splash wait on its own, a settings read and write on
// this machine's disk, and the surf action with a short and a long address
// list (off screen, and on screen with the list opened once).
#include <benchmark/benchmark.h>
#include <glib.h>
#include <gtkmm.h>

#include "app/frm_splash.h"
#include "browser/shell/frm_browser.h"
#include "platform/keyfile_store.h"
#include "tests/support/fake_dialogs.h"
#include "tests/support/fake_settings_store.h"
#include "tests/support/fake_shell.h"
#include "tests/support/fake_web_view.h"

namespace {

using namespace tallpine;

// On the disk, in the working folder, not in a memory file system.
std::string benchFolder() {
    static const std::string folder = [] {
        char* cwd = g_get_current_dir();
        std::string path = std::string(cwd) + "/bench-settings";
        g_free(cwd);
        return path;
    }();
    return folder;
}

void BM_SettingsRead(benchmark::State& state) {
    KeyFileStore store(benchFolder());
    store.Write("Tallpine", "Home", "Engine", "google");
    for (auto _ : state) benchmark::DoNotOptimize(store.Read("Tallpine", "Home", "Engine", "google"));
}
BENCHMARK(BM_SettingsRead)->Unit(benchmark::kMicrosecond);

void BM_SettingsWrite(benchmark::State& state) {
    KeyFileStore store(benchFolder());
    int i = 0;
    for (auto _ : state) store.Write("Tallpine", "MRURL", "0", "http://www.nba.com/" + std::to_string(i++));
}
BENCHMARK(BM_SettingsWrite)->Unit(benchmark::kMillisecond);

void BM_SplashWait(benchmark::State& state) {
    for (auto _ : state)
        for (int pass = 1; pass <= frmSplash::kWaitPasses; ++pass) frmSplash::DoEvents();
}
BENCHMARK(BM_SplashWait)->Unit(benchmark::kMillisecond);

void pumpEvents() {
    while (Gtk::Main::events_pending()) Gtk::Main::iteration(false);
}

// A loaded main window over fakes whose address list holds `entries`
// entries, the empty one restored at load included.
struct LoadedBrowser {
    testing::FakeSettingsStore settings;
    testing::FakeWebView web;
    testing::FakeDialogs dialogs;
    testing::FakeShell shell;
    frmBrowser window{Services{settings, web, dialogs, shell, {}, {}}};

    explicit LoadedBrowser(int64_t entries) {
        window.Form_Load();
        for (int64_t i = 1; i < entries; ++i) window.Combo1.append("http://www.nba.com/team/" + std::to_string(i));
    }
};

// One surf action with the address list already holding range(0) entries.
void BM_SurfAction(benchmark::State& state) {
    LoadedBrowser b(state.range(0));
    auto& window = b.window;
    auto& web = b.web;
    auto& settings = b.settings;
    window.Combo1.get_entry()->set_text("http://www.nba.com/hawks/");
    for (auto _ : state) {
        window.Combo1_Click();
        state.PauseTiming();
        web.clear();
        settings.writes.clear();
        pumpEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SurfAction)->Arg(1)->Arg(20000)->Unit(benchmark::kMicrosecond);

// The same on screen, after the list has been opened once, and with the
// window's own follow-up work (layout, drawing) counted: what the user waits
// for after a surf in a long session.
void BM_SurfActionOnScreen(benchmark::State& state) {
    LoadedBrowser b(state.range(0));
    auto& window = b.window;
    auto& web = b.web;
    auto& settings = b.settings;
    window.show();
    pumpEvents();
    window.Combo1.popup();
    pumpEvents();
    window.Combo1.popdown();
    window.Combo1.get_entry()->set_text("http://www.nba.com/hawks/");
    for (auto _ : state) {
        window.Combo1_Click();
        pumpEvents();
        state.PauseTiming();
        web.clear();
        settings.writes.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SurfActionOnScreen)->Arg(1)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    Gtk::Main kit(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

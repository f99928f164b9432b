// A page's questions in the real program: a page's confirm shows as a dialog
// of the program's own over the main window and the user's answer reaches
// the page.
#include <string>

#include "tests/e2e/harness.h"
#include "tests/support/home_addresses.h"

namespace tallpine::testing {
namespace {

using EngineDialogsEndToEnd = EndToEnd;

// The dialog takes the focus as it shows and is answered from the keyboard,
// as a user would. A page asks to confirm and reports the answer by asking
// the proxy for an address: Return on the dialog is OK, so "true"; a page
// whose dialog never showed would get "false" at once.
TEST_F(EngineDialogsEndToEnd, APagesConfirmIsAnsweredFromTheKeyboardAndTheAnswerReachesThePage) {
    const std::string asking = "http://www.tallpine.example/asking";
    const std::string answer = "http://www.tallpine.example/answer?";
    proxy.serve(kStartPage, {.body = "<!DOCTYPE html><html><head><title>Confirm</title></head><body><script>"
                                     "setTimeout(() => { new Image().src = '" + asking + "';"
                                     " new Image().src = '" + answer + "' + confirm('Slam dunk?'); }, 300)"
                                     "</script></body></html>"});
    AppUi& ui = start();
    ASSERT_TRUE(proxy.waitFor(kStartPage));
    ASSERT_TRUE(proxy.waitFor(asking));
    // The dialog may take a moment to show and take the focus: Return until
    // the page has its answer.
    const auto answered = [&] {
        for (const std::string& url : proxy.urls())
            if (url.starts_with(answer)) return url.substr(answer.size());
        return std::string();
    };
    EXPECT_TRUE(ui.waitUntil([&] {
        if (answered().empty()) AppUi::pressKey("Return");
        return !answered().empty();
    })) << "the page never had an answer";
    EXPECT_EQ(answered(), "true");
    EXPECT_EQ(closeMainWindow(), 0);
}

}  // namespace
}  // namespace tallpine::testing

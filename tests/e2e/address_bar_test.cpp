// The address bar with the real program: Enter surfs through the engine,
// the page events fill the caption and the status bar, and the last
// address is all the list holds after a restart.
#include "tests/e2e/harness.h"

namespace tallpine::testing {
namespace {

using AddressBar = EndToEnd;

// The entries of the address bar's drop-down list, as a screen reader lists
// them: the list's cells inside the combo box.
std::vector<std::string> addressList(AppUi& ui) {
    std::vector<std::string> list;
    Element combo = ui.find(Role::ComboBox, "Location:");
    if (!combo) return {"<no address bar>"};
    for (const Element& item : combo.findAll(Role::TableCell)) list.push_back(item.name());
    return list;
}

// The start page's own events replace whatever is typed meanwhile, so each
// case types only once the start page is shown.
void waitForStartPage(AppUi& ui) {
    ASSERT_TRUE(ui.waitUntil([&] { return ui.text("Location:") == "http://home.example.test/"; }))
        << ui.text("Location:");
    ASSERT_TRUE(ui.waitUntil([&] { return ui.text("Status 1") == "Got it"; })) << ui.text("Status 1");
}

TEST_F(AddressBar, EnterOpensTheTypedAddressAndTheStatusFollowsThePage) {
    home.seedSetting("Home", "Address", "http://home.example.test/");
    AppUi& ui = start();
    waitForStartPage(ui);
    const std::string address = "http://www.tallpine.example/hoops.htm";
    ASSERT_TRUE(ui.setText("Location:", address));
    ASSERT_TRUE(AppUi::pressKey("Return"));
    ASSERT_TRUE(proxy.waitFor(address));
    EXPECT_TRUE(ui.waitUntil([&] { return ui.caption() == "Tallpine - " + RecordingProxy::titleFor(address); }))
        << ui.caption();
    EXPECT_TRUE(ui.waitUntil([&] { return ui.text("Status 1") == "Got it"; })) << ui.text("Status 1");
    EXPECT_TRUE(ui.waitUntil([&] { return ui.text("Location:") == address; })) << ui.text("Location:");
    EXPECT_EQ(home.setting("MRURL", "0"), address);
    EXPECT_EQ(home.setting("cbocount", "count"), "0");
    EXPECT_EQ(closeMainWindow(), 0);
}

TEST_F(AddressBar, AfterSurfingToAThenBARestartListsOnlyB) {
    home.seedSetting("Home", "Address", "http://home.example.test/");
    AppUi& ui = start();
    waitForStartPage(ui);
    for (const std::string address : {"http://a.example.test/", "http://b.example.test/"}) {
        ASSERT_TRUE(ui.setText("Location:", address));
        ASSERT_TRUE(ui.clickButton("Surf"));
        ASSERT_TRUE(proxy.waitFor(address));
        // The page events set the address bar's text as the load goes on:
        // the next address is typed once this page is in, or that text
        // could replace it before Surf is pressed.
        ASSERT_TRUE(ui.waitUntil([&] { return ui.caption() == "Tallpine - " + RecordingProxy::titleFor(address); }))
            << ui.caption();
    }
    EXPECT_EQ(closeMainWindow(), 0);
    AppUi& again = start();
    EXPECT_TRUE(again.waitUntil([&] { return addressList(again) == std::vector<std::string>{"http://b.example.test/"}; }));
    EXPECT_EQ(addressList(again), (std::vector<std::string>{"http://b.example.test/"}));
    EXPECT_EQ(home.setting("cbocount", "count"), "0");
    EXPECT_EQ(closeMainWindow(), 0);
}

// The list opens from the keyboard, and choosing an entry there opens it
// again and lists it once more.
TEST_F(AddressBar, F4OpensTheListAndEnterChoosesTheHighlightedEntry) {
    home.seedSetting("Home", "Address", "http://home.example.test/");
    home.seedSetting("MRURL", "0", "http://a.example.test/");
    AppUi& ui = start();
    waitForStartPage(ui);
    ASSERT_TRUE(ui.setText("Location:", "http://b.example.test/"));
    ASSERT_TRUE(AppUi::pressKey("Return"));
    ASSERT_TRUE(proxy.waitFor("http://b.example.test/"));
    ASSERT_TRUE(ui.waitUntil([&] {
        return addressList(ui) == std::vector<std::string>{"http://a.example.test/", "http://b.example.test/"};
    })) << addressList(ui).size();
    ASSERT_TRUE(ui.find(Role::Text, "Location:").focus());
    ASSERT_TRUE(AppUi::pressKey("F4"));
    ASSERT_TRUE(AppUi::pressKey("Home"));
    ASSERT_TRUE(AppUi::pressKey("Return"));
    EXPECT_TRUE(proxy.waitFor("http://a.example.test/"));
    EXPECT_TRUE(ui.waitUntil([&] { return addressList(ui).size() == 3; })) << addressList(ui).size();
    EXPECT_EQ(addressList(ui).back(), "http://a.example.test/");
    EXPECT_EQ(home.setting("MRURL", "0"), "http://a.example.test/");
    EXPECT_EQ(closeMainWindow(), 0);
}

}  // namespace
}  // namespace tallpine::testing

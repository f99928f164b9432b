// The words of the question a page's permission request puts to the user,
// and which requests need the user's input first.
#include "platform/core/permissions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tallpine {
namespace {

struct WordsCase {
    const char* name;
    PermissionKind kind;
    std::string words;
    bool onlyAfterInput;
};
void PrintTo(const WordsCase& c, std::ostream* os) { *os << c.name; }

class PermissionWords : public ::testing::TestWithParam<WordsCase> {};

TEST_P(PermissionWords, NameWhatThePageWantsInPlainWords) {
    const WordsCase& c = GetParam();
    EXPECT_EQ(permissionWords(c.kind), c.words);
    EXPECT_EQ(permissionQuestion("http://127.0.0.1:8080/where.html", c.kind),
              "http://127.0.0.1:8080/where.html " + c.words + ".");
    EXPECT_EQ(askedOnlyAfterUserInput(c.kind), c.onlyAfterInput);
}

INSTANTIATE_TEST_SUITE_P(
    , PermissionWords,
    ::testing::ValuesIn(std::vector<WordsCase>{
        // name, kind, words, asked only after the user's input
        {"Location", PermissionKind::Location, "wants to know your location", false},
        {"Notifications", PermissionKind::Notifications, "wants to show notifications", true},
        {"Camera", PermissionKind::Camera, "wants to use your camera", false},
        {"Microphone", PermissionKind::Microphone, "wants to use your microphone", false},
        {"CameraAndMicrophone", PermissionKind::CameraAndMicrophone, "wants to use your camera and microphone",
         false},
        {"Screen", PermissionKind::Screen, "wants to see your screen", false},
    }),
    [](const auto& row) { return std::string(row.param.name); });

TEST(PermissionQuestion, APageWithoutAnAddressIsThisPage) {
    EXPECT_EQ(permissionQuestion("", PermissionKind::Camera), "This page wants to use your camera.");
}

TEST(PermissionQuestion, KeepsTheAddressExactlyAsGiven) {
    // The dialog is a plain label: nothing in the address is escaped or cut.
    EXPECT_EQ(permissionQuestion("http://a.test/?q=<b>&x=1", PermissionKind::Location),
              "http://a.test/?q=<b>&x=1 wants to know your location.");
}

}  // namespace
}  // namespace tallpine

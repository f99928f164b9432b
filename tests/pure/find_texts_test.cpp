/*
 * Checks findResultText, which turns a match count and a limit into the status text shown after a
 * find. Zero gives "Not found" and one the singular form. Counts up to and including the limit are
 * given as a number, and anything above it as "More than <limit> matches". Each row runs as its
 * own named gtest case.
 */
#include "browser/commands/find_texts.h"

#include <gtest/gtest.h>

#include <string>

namespace tallpine {
namespace {

struct TextCase {
    const char* name;
    unsigned matches;
    unsigned limit;
    const char* expected;
};

const TextCase kTextCases[] = {
    {"none", 0, 1000, "Not found"},
    {"one_is_singular", 1, 1000, "1 match"},
    {"two_is_plural", 2, 1000, "2 matches"},
    {"three", 3, 1000, "3 matches"},
    {"exactly_the_limit_is_still_a_count", 1000, 1000, "1000 matches"},
    {"above_the_limit", 1001, 1000, "More than 1000 matches"},
    {"the_engine_s_too_many_marker", 4294967295u, 1000, "More than 1000 matches"},
    {"another_limit", 11, 10, "More than 10 matches"},
};

class FindText : public ::testing::TestWithParam<TextCase> {};

TEST_P(FindText, SaysHowManyMatches) {
    const TextCase& c = GetParam();
    EXPECT_EQ(findResultText(c.matches, c.limit), c.expected);
}

INSTANTIATE_TEST_SUITE_P(FindTexts, FindText, ::testing::ValuesIn(kTextCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tallpine

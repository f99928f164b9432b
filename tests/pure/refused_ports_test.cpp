// The ports browsers never connect to, read from the address a load was
// started for.
#include "platform/core/refused_ports.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace tallpine {
namespace {

struct PortCase {
    const char* name;
    const char* address;
    bool refused;
};
void PrintTo(const PortCase& c, std::ostream* os) { *os << c.name; }

class RefusedPort : public ::testing::TestWithParam<PortCase> {};

TEST_P(RefusedPort, IsFoundInTheAddress) { EXPECT_EQ(onRefusedPort(GetParam().address), GetParam().refused); }

INSTANTIATE_TEST_SUITE_P(
    Addresses, RefusedPort,
    ::testing::ValuesIn(std::vector<PortCase>{
        // name, address, on a refused port
        {"discard", "http://127.0.0.1:9/", true},
        {"discard_without_path", "http://127.0.0.1:9", true},
        {"smtp_with_path", "http://mail.example.test:25/x?y#z", true},
        {"secure_irc", "https://chat.example.test:6697/", true},
        {"first_of_the_list", "http://example.test:1/", true},
        {"last_of_the_list", "http://example.test:10080/", true},
        {"scheme_in_capitals", "HTTP://example.test:21/", true},
        {"websocket", "ws://example.test:22/", true},
        {"user_and_password", "http://fan:secret@example.test:23/", true},
        {"ipv6_host", "http://[::1]:9/", true},
        {"ordinary_port", "http://127.0.0.1:8080/", false},
        {"web_port", "http://example.test:80/", false},
        {"next_to_a_refused_port", "http://example.test:10/", false},
        {"no_port", "http://www.nba.com/", false},
        {"ipv6_without_port", "http://[::9]/", false},
        {"colon_in_the_path", "http://example.test/a:9", false},
        {"colon_in_the_password", "http://fan:9@example.test/", false},
        {"port_out_of_range", "http://example.test:65545/", false},
        {"port_not_a_number", "http://example.test:9x/", false},
        {"empty_port", "http://example.test:/", false},
        {"other_scheme", "ftp://example.test:21/", false},
        {"local_file", "file:///home/me/9", false},
        {"blank_page", "about:blank", false},
        {"empty", "", false},
    }),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tallpine

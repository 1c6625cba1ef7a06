/*
 * Checks the parsers for HTTP response headers and the test for a default network route, all on
 * fixed text without a network. The single-value parsers return an optional that is empty for
 * anything malformed, so a caller never gets a partly read number. HttpResponseHead is fed one raw
 * line at a time and describes the latest answer only.
 */
#include "engine/net/HttpHeaders.h"

#include <gtest/gtest.h>

#include "engine/net/Reachability.h"

namespace {

using engine::ParseContentLength;
using engine::ParseContentRange;
using engine::ParseStatusLine;

TEST(HttpHeaders, StatusLines) {
    EXPECT_EQ(ParseStatusLine("HTTP/1.1 206 Partial Content\r\n"), 206);
    EXPECT_EQ(ParseStatusLine("HTTP/2 200\r\n"), 200);
    EXPECT_EQ(ParseStatusLine("HTTP/1.0 404"), 404);
    // The code must have exactly three digits, which rules out 20 and 2000, and must not be below
    // 100, which rules out 099.
    for (const char* bad : {"", "HTTP/1.1", "HTTP/1.1 20", "HTTP/1.1 2000 x", "HTTP/1.1 abc", "Content-Length: 3",
                            "HTTP/1.1 099 x"})
        EXPECT_FALSE(ParseStatusLine(bad).has_value()) << bad;
}

TEST(HttpHeaders, ContentLengthIsDigitsWithinSixtyFourBits) {
    EXPECT_EQ(ParseContentLength(" 1000\r\n"), 1000u);
    EXPECT_EQ(ParseContentLength("0"), 0u);
    // The largest unsigned 64-bit value. One more, in the list below, must be refused and not wrap
    // around to 0.
    EXPECT_EQ(ParseContentLength("18446744073709551615"), UINT64_MAX);
    for (const char* bad : {"", "-1", "+5", "1e3", "12 34", "0x10", "18446744073709551616"})
        EXPECT_FALSE(ParseContentLength(bad).has_value()) << bad;
}

TEST(HttpHeaders, ContentRange) {
    // Both ends are included, so 300-999 is 700 bytes and the last position must stay below the
    // total: 0-10/10 is refused while 0-9 would fit.
    auto range = ParseContentRange("bytes 300-999/1000");
    ASSERT_TRUE(range);
    EXPECT_EQ(range->first, 300u);
    EXPECT_EQ(range->last, 999u);
    EXPECT_EQ(range->total, 1000u);
    // The unit may be in any case, and a star means the total is not known.
    auto open = ParseContentRange("Bytes 0-9/*");
    ASSERT_TRUE(open);
    EXPECT_FALSE(open->total.has_value());
    // Unsatisfied, reversed, past the total, or not bytes: nothing.
    for (const char* bad : {"bytes */1000", "bytes 9-0/10", "bytes 0-10/10", "items 0-1/2", "bytes 0-1", "bytes -1/2",
                            "bytes 1-2/x", ""})
        EXPECT_FALSE(ParseContentRange(bad).has_value()) << bad;
}

// Reads the form that ParseContentRange refuses, and refuses the one it reads, so a value fits at
// most one of the two.
TEST(HttpHeaders, UnsatisfiedRange) {
    EXPECT_EQ(engine::ParseUnsatisfiedRange("bytes */1000"), 1000u);
    for (const char* bad : {"bytes 0-1/2", "bytes */", "bytes *1000", "*/1000", "bytes */-1"})
        EXPECT_FALSE(engine::ParseUnsatisfiedRange(bad).has_value()) << bad;
}

TEST(HttpHeaders, AStatusLineStartsANewAnswer) {
    engine::HttpResponseHead head;
    head.AddLine("HTTP/1.1 301 Moved\r\n");
    head.AddLine("Location: /b\r\n");
    head.AddLine("Content-Length: 5\r\n");
    head.AddLine("\r\n");
    // Drops what the 301 answer left behind: Location is gone, and the length is 12 instead of 5.
    head.AddLine("HTTP/1.1 200 OK\r\n");
    head.AddLine("content-length:  12 \r\n");
    head.AddLine("X-Odd-Line-Without-Colon\r\n");
    EXPECT_EQ(head.Status(), 200);
    EXPECT_FALSE(head.HasHeader("Location"));
    EXPECT_EQ(head.ContentLength(), 12u);
    EXPECT_EQ(head.Header("CONTENT-LENGTH"), "12");
    // Only the content length counts. The line without a colon is skipped.
    EXPECT_EQ(head.Headers().size(), 1u);
}

TEST(Reachability, NeedsADefaultRouteThroughAnInterfaceThatIsUp) {
    // A default route is a row whose Destination and Mask are both zero. This heading row must not
    // be taken for a route.
    const char* header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    const std::string v4Default = std::string(header) + "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";
    const std::string v4LocalOnly =
        std::string(header) + "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
    const std::string v6Default =
        "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
        "fd000000000000000000000000000001 00000400 00000003 00000000 00000003     eth0\n";
    // The destination is all zeros here as well, but the row belongs to lo, which is not in the
    // list passed below.
    const std::string v6Unreachable =
        "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
        "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200       lo\n";
    using engine::Reachability;
    // The arguments are the interfaces that are up, the IPv4 table and the IPv6 table. A default
    // route in either table is enough, as the next line shows.
    EXPECT_TRUE(Reachability::HasDefaultRoute({"eth0"}, v4Default, ""));
    EXPECT_TRUE(Reachability::HasDefaultRoute({"eth0"}, v4LocalOnly, v6Default));
    EXPECT_FALSE(Reachability::HasDefaultRoute({"eth0"}, v4LocalOnly, ""));
    EXPECT_FALSE(Reachability::HasDefaultRoute({"wlan0"}, v4Default, v6Default));  // the route's interface is down
    EXPECT_FALSE(Reachability::HasDefaultRoute({}, v4Default, v6Default));
    EXPECT_FALSE(Reachability::HasDefaultRoute({"eth0"}, header, v6Unreachable));
}

}  // namespace

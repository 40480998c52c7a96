#include "service/api/ForwardedFor.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace service::testing {
namespace {

TEST(ForwardedFor, OnlyATrustedPeerNamesTheClient)
{
    const ForwardedFor forwarded({ "127.0.0.1", "10.0.0.2", "::1" });
    struct Case {
        const char* peer;
        std::optional<std::string> header;
        const char* client;
    };
    const Case cases[] = {
        { "203.0.113.9", "198.51.100.1", "203.0.113.9" }, // not a proxy: its header is its own word
        { "127.0.0.1", std::nullopt, "127.0.0.1" },
        { "127.0.0.1", "198.51.100.1", "198.51.100.1" },
        { "127.0.0.1", " 198.51.100.1 ", "198.51.100.1" },
        // A client that writes its own header cannot hide behind it: the proxy appended the truth.
        { "127.0.0.1", "192.0.2.66, 198.51.100.1", "198.51.100.1" },
        // Two proxies in a row: the first address no proxy of ours owns.
        { "127.0.0.1", "198.51.100.1, 10.0.0.2", "198.51.100.1" },
        { "::ffff:127.0.0.1", "2001:db8::1", "2001:db8::1" },
        { "::1", "2001:DB8:0:0::1", "2001:db8::1" },
        // What a proxy wrote is an address; anything else means the peer is all we know.
        { "127.0.0.1", "198.51.100.1, not-an-address", "127.0.0.1" },
        { "127.0.0.1", "", "127.0.0.1" },
        { "127.0.0.1", "10.0.0.2", "127.0.0.1" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(forwarded.ClientAddress(c.peer, c.header), c.client)
            << c.peer << " / " << c.header.value_or("(none)");
}

TEST(ForwardedFor, NoProxiesMeansTheHeaderIsNeverRead)
{
    const ForwardedFor none({});
    EXPECT_EQ(none.ClientAddress("127.0.0.1", "198.51.100.1"), "127.0.0.1");
    EXPECT_THROW(ForwardedFor({ "balancer.example" }), std::invalid_argument);
}

} // namespace
} // namespace service::testing

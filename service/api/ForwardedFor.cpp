/*
 * Picks the client's address out of a forwarding list by comparing addresses as strings. That
 * works because the constructor, the peer and the list entries all go through Canonical first, so
 * two spellings of one address compare equal.
 */
#include "service/api/ForwardedFor.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace service {

namespace {

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::optional<std::string> ForwardedFor::Canonical(std::string_view text)
{
    // inet_pton needs a terminated string, which a view into the middle of a list is not.
    const std::string address(Trim(text));
    char buffer[INET6_ADDRSTRLEN] = {};
    in_addr v4 {};
    if (inet_pton(AF_INET, address.c_str(), &v4) == 1)
        return inet_ntop(AF_INET, &v4, buffer, sizeof buffer);
    in6_addr v6 {};
    if (inet_pton(AF_INET6, address.c_str(), &v6) == 1) {
        // An IPv4 peer seen on a dual-stack socket is the same peer.
        if (IN6_IS_ADDR_V4MAPPED(&v6)) {
            // A mapped address carries its IPv4 part in the last four of its 16 bytes, 12 to 15.
            std::memcpy(&v4, &v6.s6_addr[12], sizeof v4);
            return inet_ntop(AF_INET, &v4, buffer, sizeof buffer);
        }
        return inet_ntop(AF_INET6, &v6, buffer, sizeof buffer);
    }
    return std::nullopt;
}

ForwardedFor::ForwardedFor(const std::vector<std::string>& trustedProxies)
{
    for (const auto& proxy : trustedProxies) {
        const auto canonical = Canonical(proxy);
        if (!canonical)
            throw std::invalid_argument("a trusted proxy must be an IP address, not '" + proxy + "'");
        _trusted.push_back(*canonical);
    }
}

// Expects text from Canonical; another spelling of a trusted address would not match.
bool ForwardedFor::Trusted(const std::string& canonical) const
{
    return std::find(_trusted.begin(), _trusted.end(), canonical) != _trusted.end();
}

std::string ForwardedFor::ClientAddress(
    const std::string& peer, const std::optional<std::string>& forwardedFor) const
{
    const auto canonicalPeer = Canonical(peer).value_or(peer);
    if (!forwardedFor || !Trusted(canonicalPeer))
        return peer;
    // Each turn cuts the last entry off. With P trusted and P as the peer, "A, B, P" skips P and
    // returns B; A is never looked at.
    std::string_view list = *forwardedFor;
    while (!list.empty()) {
        const auto comma = list.rfind(',');
        const std::string_view entry = comma == std::string_view::npos ? list : list.substr(comma + 1);
        list = comma == std::string_view::npos ? std::string_view() : list.substr(0, comma);
        const auto address = Canonical(entry);
        // What a trusted proxy wrote is an address; anything else was written before it.
        if (!address)
            return peer;
        if (!Trusted(*address))
            return *address;
    }
    // The list was empty or named trusted proxies only.
    return peer;
}

} // namespace service

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace service {

// The address a request is bound to. Behind a balancer every peer is the balancer, so the
// client's own address comes from the X-Forwarded-For list, but only when the peer is one of
// the configured proxies: from anyone else the header is whatever the sender wished and is
// ignored. The list is read from its right end (each proxy appends the peer it saw), skipping
// trusted proxies, so entries a client wrote itself before the first proxy are never taken.
class ForwardedFor {
public:
    // Throws std::invalid_argument for an entry that is no IPv4 or IPv6 address.
    explicit ForwardedFor(const std::vector<std::string>& trustedProxies);

    // `forwardedFor`: every X-Forwarded-For header of the request, joined by commas.
    std::string ClientAddress(const std::string& peer, const std::optional<std::string>& forwardedFor) const;

    // The address in its canonical text, or nothing when it is no address.
    static std::optional<std::string> Canonical(std::string_view text);

private:
    bool Trusted(const std::string& canonical) const;
    std::vector<std::string> _trusted;
};

} // namespace service

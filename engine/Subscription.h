#pragma once

#include <cstdint>

namespace engine {

// Names one listener of an Event, to remove it later. Zero is no listener.
struct Subscription {
    std::uint64_t id { 0 };

    explicit operator bool() const { return id != 0; }
    friend bool operator==(Subscription, Subscription) = default;
};

} // namespace engine

#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quorin {

class IWebResponseBuilder {
public:
    virtual ~IWebResponseBuilder() = default;
};

// The body of one reply, from the service or from the response cache.
class WebResponseBuilder : public IWebResponseBuilder {
public:
    const std::vector<std::uint8_t>& Build(std::vector<std::uint8_t> bytes)
    {
        mResultBuffer = std::move(bytes);
        return mResultBuffer;
    }

    std::vector<std::uint8_t> mResultBuffer;
    bool isRequestLoadedFromCache { false };
};

} // namespace quorin

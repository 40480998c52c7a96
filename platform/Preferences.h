#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The app's small persistent settings: integers and strings by key. A key
// holds one value of one type; reading it as the other type gives the
// fallback, as does reading a key that is absent. Used from the main thread.
class Preferences {
public:
    virtual ~Preferences() = default;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual int GetInt(std::string_view key, int fallback = 0) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view fallback = {}) const = 0;

    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Every key held, in no promised order.
    virtual std::vector<std::string> Keys() const = 0;
    // One change for the whole batch: a file store writes once, not per key.
    virtual void DeleteKeys(const std::vector<std::string>& keys) = 0;

    // Makes sure everything set so far is on disk before returning.
    virtual void Save() = 0;
};

} // namespace platform

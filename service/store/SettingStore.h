#pragma once

#include <optional>
#include <string>

namespace service {

// The service's own bookkeeping by key, for instance which demo seed and which
// version of the reference data are in.
class SettingStore {
public:
    virtual ~SettingStore() = default;

    virtual std::optional<std::string> Setting(const std::string& key) = 0;
    virtual void PutSetting(const std::string& key, const std::string& value) = 0;
};

} // namespace service

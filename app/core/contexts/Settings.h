#pragma once

#include "app/base/Context.h"

namespace quorin {

class Settings final : public Context {
public:
    Settings()
        : Context("UI/Settings")
    {
    }
};

} // namespace quorin

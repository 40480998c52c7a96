#pragma once

#include "app/base/Context.h"

namespace quorin {

class Profile final : public Context {
public:
    Profile()
        : Context("UI/Profile")
    {
    }
};

} // namespace quorin
